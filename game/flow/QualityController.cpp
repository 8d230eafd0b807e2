/*
 * Keeps one graphics level in the saved state and carries it to the engine. Reading and writing
 * both go through Saved(), so the component holds no copy of its own. InitialiseQualitySettings
 * fills in a level only when none is stored, then goes from level to name to engine index;
 * OverrideQualityLevel stores first and takes the same path.
 */
#include "game/flow/QualityController.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "game/model/GameContext.h"
#include "game/model/state/GameConstants.h"
#include "game/model/state/TempData.h"

using namespace jetwash;

namespace {

struct SavedQuality {
  KTSaveEnum<QualityLevel> level{QualityController::kKey, QualityLevel::Unknown};
};

// Folds only A to Z, so the result does not depend on the locale; the length check keeps other[i]
// in range.
bool EqualsIgnoringCase(const std::string& a, const char* b) {
  const std::string other(b);
  if (a.size() != other.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(other[i])) return false;
  }
  return true;
}

}  // namespace

KTSaveEnum<QualityLevel>& QualityController::Saved() { return GameContext::Current().State<SavedQuality>().level; }

QualityController* QualityController::Instance() {
  // An instance already marked for destruction counts as gone, so a fresh one replaces it in the
  // handle.
  if (QualityController* live = _instance.Get(); live != nullptr && !live->IsDestroyRequested()) return live;
  jw::SceneObject* object = jw::CreateObject("QualityController");
  jw::DontDestroyOnLoad(object);
  QualityController* created = object->AddComponent<QualityController>();
  _instance = created;
  return created;
}

::QualityLevel QualityController::QualityLevel() const { return Saved().Value(); }
void QualityController::SetQualityLevel(::QualityLevel level) { Saved().SetValue(level); }

const char* QualityController::NameFor(::QualityLevel level) {
  switch (level) {
    case ::QualityLevel::Medium: return "Medium";
    case ::QualityLevel::High: return "High";
    default: return "Low";
  }
}

void QualityController::InitialiseQualitySettings() {
  // A level already stored is left alone, so the device is judged only while the value is Unknown.
  if (QualityLevel() == ::QualityLevel::Unknown) {
    ::QualityLevel first = ::QualityLevel::High;
    // Used only after the Android and low-memory checks. Unknown takes 0 in the enum, hence the +
    // 1: 0 becomes Low (1) and 2 becomes High (3), while a value outside 0 to 2 leaves High.
    const int device = jw::QualitySettings::DeviceLevel();
    if (GameConstants::IsAndroid()) first = ::QualityLevel::Low;
    else if (TempData::IsPotato()) first = ::QualityLevel::Medium;
    // A browser's phone or weak GPU: the front-end's pick for the device (its index in the
    // engine's levels, Low first).
    else if (device >= 0 && device <= 2) first = static_cast<::QualityLevel>(device + 1);
    SetQualityLevel(first);
  }
  const char* name = NameFor(QualityLevel());
  const std::vector<std::string>& names = jw::QualitySettings::Names();
  for (size_t i = 0; i < names.size(); ++i) {
    if (EqualsIgnoringCase(names[i], name)) {
      jw::QualitySettings::SetQualityLevel(static_cast<int>(i), true);
      return;
    }
  }
}

// Passing Unknown clears the stored choice, so the call below picks a level for the device again.
void QualityController::OverrideQualityLevel(::QualityLevel _newQuality) {
  SetQualityLevel(_newQuality);
  InitialiseQualitySettings();
}
