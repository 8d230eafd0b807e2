// Settings a desktop or phone player expects beyond the sound and vibration switches: field of
// view, look sensitivity, inverted look, the reveal highlight's style, full screen, master
// volume and the frame rate the 3D view's resolution holds (30 or 60; the quality level is
// QualityController's). Saved with the other preferences and
// flushed on every change; values outside their range are clamped when written and when read,
// so a hand-edited file cannot make the view unusable. `changed` is raised after every write,
// for the parts of the game that apply a setting (SettingsApplier). The cached values and the
// broadcast are the current engine's (its GameContext). Main thread only.
#pragma once

#include <string>

#include "game/model/GameContext.h"
#include "game/model/save/KTSaveEnum.h"

enum class HighlightStyle : int32_t { Stripes = 0, Tint = 1 };

template <>
struct KTSaveEnumTraits<HighlightStyle> {
  static constexpr KTSaveEnumMember<HighlightStyle> members[] = {
      {HighlightStyle::Stripes, "Stripes"},
      {HighlightStyle::Tint, "Tint"},
  };
};

class PlayerSettings {
 public:
  static const jetwash::GameContext::Event<> changed;

  static constexpr float kDefaultFieldOfView = 60.0f;
  static constexpr float kMinFieldOfView = 50.0f;
  static constexpr float kMaxFieldOfView = 100.0f;
  static constexpr float kDefaultLookSensitivity = 1.0f;
  static constexpr float kMinLookSensitivity = 0.25f;
  static constexpr float kMaxLookSensitivity = 3.0f;

  static float FieldOfView();
  static void SetFieldOfView(float degrees);
  // A multiplier on the look pad's turning speed.
  static float LookSensitivity();
  static void SetLookSensitivity(float multiplier);
  static bool InvertLook();
  static void SetInvertLook(bool invert);
  static HighlightStyle RevealHighlightStyle();
  static void SetRevealHighlightStyle(HighlightStyle style);
  static bool FullScreen();
  static void SetFullScreen(bool fullScreen);
  // 0 to 1; multiplies the sound switch's volume.
  static float MasterVolume();
  static void SetMasterVolume(float volume);
  // 30 or 60: the frame rate the dynamic render scale holds (sharper at 30, smoother at 60).
  static constexpr int kDefaultTargetFrameRate = 60;
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);

  // The store keys, also reserved from tool ids.
  static constexpr const char* kKeys[] = {"FieldOfView", "LookSensitivity", "InvertLook",
                                          "HighlightStyle", "FullScreen", "MasterVolume",
                                          "TargetFrameRate"};
};
