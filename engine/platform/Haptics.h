// Haptic pulses. The game asks for a pulse; the per-engine Haptics service forwards it to the
// installed device backend (the window backend rumbles a gamepad; headless has none) while the
// global switch is on. Every pulse asked for while on is counted, with or without a device, so
// headless runs and tests can see them.
#pragma once

#include <functional>
#include <memory>

namespace jw {

enum class HapticImpact { Light, Medium, Heavy };

class HapticDevice {
 public:
  virtual ~HapticDevice() = default;
  virtual void Pulse(HapticImpact impact) = 0;
};

struct RumblePattern {
  float strength = 0.0f;  // 0..1 of both motors
  int milliseconds = 0;
};

// A device that plays each pulse as a pattern through the function it is given (a gamepad's
// rumble on desktop, the browser's vibration on the web), so the mapping is testable without one.
class PatternHaptics : public HapticDevice {
 public:
  // True when the pattern was played (false: no device can, which is not an error).
  using PlayFn = std::function<bool(float strength, int milliseconds)>;
  explicit PatternHaptics(PlayFn play) : playFn(std::move(play)) {}

  void Pulse(HapticImpact impact) override;
  static RumblePattern PatternFor(HapticImpact impact);
  int Played() const { return played; }

 private:
  PlayFn playFn;
  int played = 0;
};

class Haptics {
 public:
  // The current engine's service.
  static Haptics& Get();

  // The global switch (the settings menu's vibration toggle); on by default.
  void SetEnabled(bool on) { enabled = on; }
  bool Enabled() const { return enabled; }
  // None removes the device.
  void SetDevice(std::shared_ptr<HapticDevice> d) { device = std::move(d); }
  HapticDevice* Device() const { return device.get(); }

  // A pulse, dropped while the switch is off.
  void Pulse(HapticImpact impact);
  // Shorthands for the game's one kind of pulse.
  static void MediumImpact() { Get().Pulse(HapticImpact::Medium); }

  long long PulseCount() const { return pulses; }

 private:
  bool enabled = true;
  std::shared_ptr<HapticDevice> device;
  long long pulses = 0;
};

}  // namespace jw
