/*
 * Gates and counts pulses before handing them to the optional device, and maps an impact to a
 * fixed strength and duration.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Engine.h"

namespace jw {

Haptics& Haptics::Get() { return Engine::Get().Service<Haptics>(); }

void Haptics::Pulse(HapticImpact impact) {
  if (!enabled) return;
  ++pulses;
  if (device) device->Pulse(impact);
}

RumblePattern PatternHaptics::PatternFor(HapticImpact impact) {
  switch (impact) {
    case HapticImpact::Light: return {0.25f, 35};
    case HapticImpact::Medium: return {0.55f, 60};
    case HapticImpact::Heavy: return {1.0f, 90};
  }
  // Reached only by a value outside the three cases; gives zero strength and duration.
  return {};
}

void PatternHaptics::Pulse(HapticImpact impact) {
  const RumblePattern pattern = PatternFor(impact);
  if (playFn && playFn(pattern.strength, pattern.milliseconds)) ++played;
}

}  // namespace jw
