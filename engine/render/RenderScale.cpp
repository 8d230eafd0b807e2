/*
 * Turns frame intervals into a view scale, and scales into a pixel size. Update gathers a full
 * window of intervals, takes one decision from their median and starts the next window empty. The
 * scale is derived from stepsDown, a whole number of steps below the ceiling, and probing
 * remembers whether the last step was an upward try.
 */
#include "engine/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace jw {

RenderScaleController::RenderScaleController() : RenderScaleController(Settings{}) {}

RenderScaleController::RenderScaleController(Settings s) : settings(s), scale(s.ceiling), probeWait(s.probeSeconds) {
  frames.reserve(static_cast<size_t>(std::max(1, settings.window)));
}

void RenderScaleController::SetTargetFrameRate(int target) {
  if (target == fps) return;
  fps = target;
  Reset();
}

void RenderScaleController::Reset() {
  scale = settings.ceiling;
  stepsDown = 0;
  probeWait = settings.probeSeconds;
  probing = false;
  Clear();
}

void RenderScaleController::Clear() {
  frames.clear();
  onTimeSeconds = 0.0;
}

float RenderScaleController::Update(double seconds) {
  // Written as a negation so that NaN is refused along with zero and negative intervals.
  if (!Enabled() || !(seconds > 0.0) || seconds > settings.stallSeconds) return scale;
  frames.push_back(seconds);
  if (static_cast<int>(frames.size()) < std::max(1, settings.window)) return scale;
  double spent = 0.0;
  for (double f : frames) spent += f;
  // Only the middle element needs its sorted place; for 24 frames that is index 12, the upper of
  // the two middle ones.
  std::nth_element(frames.begin(), frames.begin() + static_cast<long>(frames.size() / 2), frames.end());
  const double median = frames[frames.size() / 2];
  frames.clear();
  const double target = 1.0 / fps;
  const auto stepBy = [&](int steps) {
    // Whole steps from the ceiling, so repeated steps land on the same scales.
    const int maxDown = static_cast<int>(std::ceil((settings.ceiling - settings.floor) / settings.step - 1e-4f));
    const int next = std::clamp(stepsDown - steps, 0, std::max(0, maxDown));
    if (next == stepsDown) return false;
    stepsDown = next;
    scale = std::max(settings.floor, settings.ceiling - settings.step * static_cast<float>(stepsDown));
    ++changes;
    onTimeSeconds = 0.0;
    return true;
  };
  // At 60 fps the target is 16.7 ms, so by default a median above 20 ms is late and one below 13.3
  // ms is early.
  if (median > target * settings.lateFactor) {
    // Failed tries stretch the wait from 3 s to 6, 12, 24 and at most 48.
    if (probing) probeWait = std::min(settings.maxProbeSeconds, probeWait * 2.0);
    probing = false;
    stepBy(-1);
    onTimeSeconds = 0.0;
    return scale;
  }
  if (median < target * settings.earlyFactor) {
    probing = false;
    stepBy(1);
    return scale;
  }
  if (probing) {
    // The try held a whole window: the next one waits the usual time again.
    probing = false;
    probeWait = settings.probeSeconds;
  }
  onTimeSeconds += spent;
  // At the ceiling stepBy returns false, so no try is recorded.
  if (onTimeSeconds >= probeWait && stepBy(1)) probing = true;
  return scale;
}

TargetSize SceneTargetSize(int width, int height, float qualityScale, float dynamicScale, long long maxPixels) {
  const double s = static_cast<double>(qualityScale) * static_cast<double>(dynamicScale);
  double w = std::max(1.0, std::round(std::max(0, width) * s));
  double h = std::max(1.0, std::round(std::max(0, height) * s));
  if (maxPixels > 0 && w * h > static_cast<double>(maxPixels)) {
    // Area goes with the square of the factor, hence the root: 2000 x 1000 under a 500000 budget
    // gives 0.5, so 1000 x 500.
    const double f = std::sqrt(static_cast<double>(maxPixels) / (w * h));
    w = std::max(1.0, std::floor(w * f));
    h = std::max(1.0, std::floor(h * f));
  }
  return {static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace jw
