// The haptic pulse on desktop: a short gamepad rumble per pulse (light, medium, heavy differ in
// strength and length). Installed into the engine's Haptics service, which drops pulses while
// the vibration switch is off, so this class never sees them then. The rumble call is injected
// (SdlPlatform::Rumble in the game) so the mapping is testable without a device.
#pragma once

#include "engine/platform/Haptics.h"

namespace jw {

class SdlHaptics : public PatternHaptics {
 public:
  using PatternHaptics::PatternHaptics;
  int Rumbles() const { return Played(); }
};

}  // namespace jw
