// Chooses the graphics quality level once (Low on Android, Medium on a low-memory device, the
// front-end's pick for the device where it made one (the web page), otherwise High), remembers
// it under "QualityLevel" and applies it by name to the engine's quality levels (the first name
// equal ignoring case). A stored name the engine does not know leaves the engine as it is. Created on first use on its own object that survives scene
// changes; the saved value it reads is the current engine's (its GameContext). Main thread
// only.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/model/save/KTSaveEnum.h"

enum class QualityLevel : int32_t { Unknown = 0, Low = 1, Medium = 2, High = 3 };

template <>
struct KTSaveEnumTraits<QualityLevel> {
  static constexpr KTSaveEnumMember<QualityLevel> members[] = {
      {QualityLevel::Unknown, "Unknown"},
      {QualityLevel::Low, "Low"},
      {QualityLevel::Medium, "Medium"},
      {QualityLevel::High, "High"},
  };
};

class QualityController : public jw::Component {
 public:
  static QualityController* Instance();

  static constexpr const char* kKey = "QualityLevel";

  ::QualityLevel QualityLevel() const;
  void SetQualityLevel(::QualityLevel level);

  void InitialiseQualitySettings();
  void OverrideQualityLevel(::QualityLevel _newQuality);

  // The quality-level name looked up for a level ("Low" for Unknown).
  static const char* NameFor(::QualityLevel level);

 private:
  static KTSaveEnum<::QualityLevel>& Saved();
  static inline jw::Handle<QualityController> _instance;
};
