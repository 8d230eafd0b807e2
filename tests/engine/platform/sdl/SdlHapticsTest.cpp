// The haptic pulse becomes a gamepad rumble only while the vibration switch is on.
#if __has_include(<SDL.h>)

#include "engine/platform/sdl/SdlHaptics.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

// One rumble request as the device made it, kept so that strength and duration can be checked
// without a gamepad.
struct Call {
  float strength;
  int ms;
};

class SdlHapticsTest : public test::EngineFixture {
 protected:
  std::vector<Call> calls;
  // The callback stands in for the gamepad and returns true for a rumble that worked. It captures
  // this and writes to calls, so the device must not be pulsed after the fixture is gone.
  std::shared_ptr<SdlHaptics> device = std::make_shared<SdlHaptics>([this](float s, int ms) {
    calls.push_back({s, ms});
    return true;
  });
};

TEST_F(SdlHapticsTest, PulseRumblesWhileTheSwitchIsOn) {
  Haptics::Get().SetDevice(device);
  Haptics::MediumImpact();
  ASSERT_EQ(calls.size(), 1u);
  // Compared with the pattern table and not a fixed number, so retuning the strengths does not
  // break this test.
  EXPECT_FLOAT_EQ(calls[0].strength, SdlHaptics::PatternFor(HapticImpact::Medium).strength);
  EXPECT_GT(calls[0].ms, 0);
  Haptics::Get().SetEnabled(false);
  Haptics::MediumImpact();
  EXPECT_EQ(calls.size(), 1u);
  Haptics::Get().SetEnabled(true);
  Haptics::MediumImpact();
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(device->Rumbles(), 2);
}

TEST_F(SdlHapticsTest, StrongerImpactsRumbleHarderAndLonger) {
  const RumblePattern light = SdlHaptics::PatternFor(HapticImpact::Light);
  const RumblePattern medium = SdlHaptics::PatternFor(HapticImpact::Medium);
  const RumblePattern heavy = SdlHaptics::PatternFor(HapticImpact::Heavy);
  EXPECT_LT(light.strength, medium.strength);
  EXPECT_LT(medium.strength, heavy.strength);
  EXPECT_LE(heavy.strength, 1.0f);
  EXPECT_LT(light.milliseconds, heavy.milliseconds);
}

TEST_F(SdlHapticsTest, NoGamepadIsNotAnError) {
  int tries = 0;
  SdlHaptics none([&](float, int) {
    ++tries;
    return false;  // no pad can rumble
  });
  // Pulsed directly, without Haptics and its switch. The callback is tried once, and its false
  // keeps Rumbles() at 0.
  none.Pulse(HapticImpact::Medium);
  EXPECT_EQ(tries, 1);
  EXPECT_EQ(none.Rumbles(), 0);
}

}  // namespace
}  // namespace jw

#endif
