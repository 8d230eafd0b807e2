/*
 * Turns unscaled frame times into frame-rate figures and writes them to the overlay's texts.
 * Update runs the measurement each frame: it smooths the frame time, derives the current rate from
 * it, tracks the extremes, and counts frames towards a one-second and a one-minute interval. When
 * a minute closes, MinuteStep records it as a split and closes the set after the fifth.
 * ResetOnClick puts the counters, interval starts and texts back together, and Start and
 * ToggleActiveState both go through it.
 */
#include "game/ui/FPS.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/NumberFormat.h"

namespace {

// Keeps one decimal, so 59.96 becomes 60 and 59.94 becomes 59.9. The extremes are compared on
// these rounded values.
float RoundOne(float v) { return static_cast<float>(std::round(static_cast<double>(v) * 10.0) / 10.0); }

std::string N0(float v) { return jw::Format("{0:N0}", static_cast<double>(v)); }

}  // namespace

void FPS::Awake() {
  // An instance already marked for destruction does not count as live, so a new overlay can take
  // its place in the same frame. A duplicate returns before touching the shared handle.
  if (FPS* live = instance.Get(); live != nullptr && live != this && !live->IsDestroyRequested()) {
    jw::Destroy(GetSceneObject());
    return;
  }
  instance = this;
  jw::DontDestroyOnLoad(GetSceneObject());
}

void FPS::OnDestroy() {
  // The check matters for a duplicate: its destruction must not clear the handle of the instance
  // that stays.
  if (instance.Get() == this) instance.Reset();
}

void FPS::Start() {
  ResetOnClick();
  if (jw::Button* b = resetButton.Get()) b->AddListener([this] { ResetOnClick(); });
  cachedGoodFPSTextColour = ColourTag(goodFPSColour);
  cachedAverageFPSTextColour = ColourTag(averageFPSColour);
  cachedPoorTextColour = ColourTag(poorFPSColour);
}

std::string FPS::ColourTag(jw::Color c) {
  const auto byte = [](float v) {
    const float clamped = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    // Clamping keeps each channel to two hex digits, so the tag has 15 characters and fits the
    // buffer. The average colour (1, 0.5, 0) gives 255, 128, 0 and so "<color=#FF8000>".
    return static_cast<int>(std::lround(clamped * 255.0f));
  };
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "<color=#%02X%02X%02X>", byte(c.r), byte(c.g), byte(c.b));
  return buffer;
}

const std::string& FPS::ColourFor(float rate) const {
  if (rate >= 45.0f) return cachedGoodFPSTextColour;
  if (rate > 30.0f) return cachedAverageFPSTextColour;
  return cachedPoorTextColour;
}

std::string FPS::OneDecimal(float value) {
  const double r = std::round(static_cast<double>(value) * 10.0) / 10.0;
  char buffer[32];
  // Tests the rounded value, not the input: 59.96 rounds to 60 and prints "60", while 59.94 prints
  // "59.9".
  if (r == std::floor(r)) std::snprintf(buffer, sizeof buffer, "%.0f", r);
  else std::snprintf(buffer, sizeof buffer, "%.1f", r);
  return buffer;
}

void FPS::Write(const jw::Handle<jw::Text>& text, const std::string& value) {
  if (jw::Text* t = text.Get()) t->SetText(value);
}

// Index 4 falls to the default; MinuteStep keeps the index between 0 and 4.
jw::Handle<jw::Text>& FPS::SplitText(int index) {
  switch (index) {
    case 0: return minutesSplitOneText;
    case 1: return minutesSplitTwoText;
    case 2: return minutesSplitThreeText;
    case 3: return minutesSplitFourText;
    default: return minutesSplitFiveText;
  }
}

void FPS::ToggleActiveState() {
  if (jw::SceneObject* p = panel.Get()) p->SetActive(!p->ActiveSelf());
  // Frames are counted only while the panel is active, but the intervals use the real-time clock.
  // Without the restart, the hidden time would be divided into the next averages and pull them
  // down.
  ResetOnClick();
}

void FPS::ResetOnClick() {
  const double t = jw::Time::RealtimeSinceStartup();
  framesCountedSeconds = framesCountedMinutes = 0;
  highestFPS = 0.0f;
  // Starts far above real rates so that the first measured one replaces it, as 0 does for the
  // highest.
  lowestFPS = 1000000.0f;
  totalSplitsFPS = 0.0f;
  minuteSplitIndex = 0;
  lastIntervalSeconds = lastIntervalMinutes = t;
  // The smoothing starts again too, from the first frame measured (see Update), and that
  // frame writes the current rate.
  deltaTime = 0.0f;
  dontUpdateTextEveryFrame = 0;
  const std::string w = preTextColour;
  Write(currentText, w + "CUR: --");
  Write(averageSecondsText, w + "AVG 1SEC: --");
  Write(lowestText, w + "LOW: --");
  Write(highestText, w + "HIGH: --");
  Write(averageMinutesText, w + "AVG LAST 1MIN: --");
  for (int i = 0; i < 5; ++i) Write(SplitText(i), w + "SPLIT" + std::to_string(i + 1) + ": --");
  Write(averageMinutesSplitsText, w + "AVG 5MINS: --");
}

void FPS::Update() {
  const jw::SceneObject* p = panel.Get();
  if (p == nullptr || !p->ActiveSelf()) return;
  const float frame = jw::Time::UnscaledDeltaTime();
  // Smoothing from 0 would read ten times the rate on the first frame: start at the frame's time.
  if (deltaTime <= 0.0f) {
    deltaTime = frame;
  } else {
    // Moves a tenth of the way to the new frame time: from 0.020 s, a 0.030 s frame gives 0.021 s,
    // which reads as 47.6 rather than 33.3.
    deltaTime += (frame - deltaTime) * 0.1f;
  }
  currentFPS = deltaTime > 0.0f ? RoundOne(1.0f / deltaTime) : 0.0f;
  // Written on one frame, then skipped for the five that count down from 5 to 0, so the text
  // changes every sixth frame and stays readable.
  if (dontUpdateTextEveryFrame <= 0) {
    Write(currentText, ColourFor(currentFPS) + "CUR: " + N0(currentFPS));
    dontUpdateTextEveryFrame = 5;
  } else {
    --dontUpdateTextEveryFrame;
  }
  if (currentFPS > highestFPS) {
    highestFPS = currentFPS;
    Write(highestText, ColourFor(highestFPS) + "HIGH: " + N0(highestFPS));
  }
  if (currentFPS < lowestFPS) {
    lowestFPS = currentFPS;
    Write(lowestText, ColourFor(lowestFPS) + "LOW: " + N0(lowestFPS));
  }
  ++framesCountedSeconds;
  ++framesCountedMinutes;
  timeNow = static_cast<float>(jw::Time::RealtimeSinceStartup());
  // Divides by the time that really passed, not by a nominal second: 61 frames in 1.02 s give
  // 59.8.
  if (lastIntervalSeconds + 1.0 < timeNow) {
    avgSeconds = static_cast<float>(framesCountedSeconds / (timeNow - lastIntervalSeconds));
    framesCountedSeconds = 0;
    lastIntervalSeconds = timeNow;
    Write(averageSecondsText, ColourFor(avgSeconds) + "AVG 1SEC: " + OneDecimal(avgSeconds));
  }
  if (timeNow > lastIntervalMinutes + 60.0) {
    avgMinutes = static_cast<float>(framesCountedMinutes / (timeNow - lastIntervalMinutes));
    framesCountedMinutes = 0;
    lastIntervalMinutes = timeNow;
    MinuteStep();
  }
}

void FPS::MinuteStep() {
  roundedMinuteFPS = RoundOne(avgMinutes);
  Write(averageMinutesText, ColourFor(roundedMinuteFPS) + "AVG LAST 1MIN: " + N0(roundedMinuteFPS));
  // Sums the unrounded minute averages, so rounding for display does not build up in the
  // five-minute figure.
  totalSplitsFPS += avgMinutes;
  const int i = minuteSplitIndex;
  minuteSplitIndex = i + 1;
  Write(SplitText(i), ColourFor(roundedMinuteFPS) + "SPLIT" + std::to_string(i + 1) + ": " + N0(roundedMinuteFPS));
  // Index 4 is the fifth split: 60, 58, 62, 60 and 55 add up to 295 and average 59. The sum and
  // index then restart, and the next minute overwrites split one while the other split texts stay
  // until their turn.
  if (i >= 4) {
    const float average = totalSplitsFPS / 5.0f;
    Write(averageMinutesSplitsText, ColourFor(average) + "AVG 5MINS: " + OneDecimal(average));
    totalSplitsFPS = 0.0f;
    minuteSplitIndex = 0;
  }
}
