// The haptic pulse on desktop: a short gamepad rumble per pulse (light, medium, heavy differ in
// strength and length). Installed into the engine's Haptics service, which drops pulses while
// the vibration switch is off, so this class never sees them then. The rumble call is injected
// (SdlPlatform::Rumble in the game) so the mapping is testable without a device.
#pragma once

#include <functional>

#include "engine/platform/Haptics.h"

namespace jw {

struct RumblePattern {
  float strength = 0.0f;  // 0..1 of both motors
  int milliseconds = 0;
};

class SdlHaptics : public HapticDevice {
 public:
  using RumbleFn = std::function<bool(float strength, int milliseconds)>;
  explicit SdlHaptics(RumbleFn rumble) : rumbleFn(std::move(rumble)) {}

  void Pulse(HapticImpact impact) override;
  static RumblePattern PatternFor(HapticImpact impact);
  int Rumbles() const { return rumbles; }

 private:
  RumbleFn rumbleFn;
  int rumbles = 0;
};

}  // namespace jw
