/*
 * Turns an impact into a rumble strength and a length in milliseconds, and counts a pulse only
 * when the injected call reports success.
 */
#include "engine/platform/sdl/SdlHaptics.h"

namespace jw {

RumblePattern SdlHaptics::PatternFor(HapticImpact impact) {
  switch (impact) {
    case HapticImpact::Light: return {0.25f, 35};
    case HapticImpact::Medium: return {0.55f, 60};
    case HapticImpact::Heavy: return {1.0f, 90};
  }
  return {};
}

void SdlHaptics::Pulse(HapticImpact impact) {
  const RumblePattern pattern = PatternFor(impact);
  if (rumbleFn && rumbleFn(pattern.strength, pattern.milliseconds)) ++rumbles;
}

}  // namespace jw
