// The frame-rate overlay: current, lowest and highest rate, the average over the last second
// and the last minute, and five one-minute splits with their average. Texts are rich text,
// each value prefixed with a colour tag: good at 45 and above, average above 30, poor below.
// Measures only while its panel is shown; every toggle and the reset button restart the
// measurements, the smoothed frame time included: it starts at the first measured frame's
// time, so the figures are right from that frame on. One live instance, kept across scene
// loads; a second one removes itself.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class FPS : public jw::Component {
 public:
  static FPS* Instance() { return instance.Get(); }

  jw::Handle<jw::SceneObject> panel;
  jw::Handle<jw::Text> currentText;
  jw::Handle<jw::Text> averageSecondsText;
  jw::Handle<jw::Text> lowestText;
  jw::Handle<jw::Text> highestText;
  jw::Handle<jw::Text> averageMinutesText;
  jw::Handle<jw::Text> minutesSplitOneText;
  jw::Handle<jw::Text> minutesSplitTwoText;
  jw::Handle<jw::Text> minutesSplitThreeText;
  jw::Handle<jw::Text> minutesSplitFourText;
  jw::Handle<jw::Text> minutesSplitFiveText;
  jw::Handle<jw::Text> averageMinutesSplitsText;
  jw::Handle<jw::Button> resetButton;

  int framesCountedSeconds = 0;
  int framesCountedMinutes = 0;
  int dontUpdateTextEveryFrame = 0;
  int minuteSplitIndex = 0;
  float deltaTime = 0.0f;
  float avgSeconds = 0.0f;
  float avgMinutes = 0.0f;
  float timeNow = 0.0f;
  float currentFPS = 0.0f;
  float highestFPS = 0.0f;
  float lowestFPS = 1000000.0f;
  float totalSplitsFPS = 0.0f;
  float roundedMinuteFPS = 0.0f;
  double lastIntervalSeconds = 0.0;
  double lastIntervalMinutes = 0.0;

  static constexpr const char* preTextColour = "<color=#FFFFFFFF>";
  std::string cachedGoodFPSTextColour;
  std::string cachedAverageFPSTextColour;
  std::string cachedPoorTextColour;
  jw::Color goodFPSColour{0.0f, 1.0f, 0.0f, 1.0f};
  jw::Color averageFPSColour{1.0f, 0.5f, 0.0f, 1.0f};
  jw::Color poorFPSColour{1.0f, 0.0f, 0.0f, 1.0f};

  void ToggleActiveState();
  void ResetOnClick();

  // "<color=#RRGGBB>" of a colour.
  static std::string ColourTag(jw::Color c);
  // The tag for a rate: good at 45 and above, average above 30, else poor.
  const std::string& ColourFor(float rate) const;
  // A value rounded to one decimal, written without a trailing ".0".
  static std::string OneDecimal(float value);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void MinuteStep();
  static void Write(const jw::Handle<jw::Text>& text, const std::string& value);
  jw::Handle<jw::Text>& SplitText(int index);

  static inline jw::Handle<FPS> instance;
};
