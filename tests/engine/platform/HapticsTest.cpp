/*
 * Checks that a pulse goes through the current engine's Haptics to the installed device only while
 * the switch is on. A recording device keeps what arrives, to compare with the count Haptics keeps
 * itself.
 */
#include "engine/platform/Haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

class RecordingDevice : public HapticDevice {
 public:
  void Pulse(HapticImpact impact) override { pulses.push_back(impact); }
  std::vector<HapticImpact> pulses;
};

class HapticsTest : public test::EngineFixture {};

TEST_F(HapticsTest, PulsesReachTheDeviceOnlyWhileSwitchedOn) {
  auto device = std::make_shared<RecordingDevice>();
  Haptics& h = Haptics::Get();
  EXPECT_TRUE(h.Enabled());
  h.SetDevice(device);
  Haptics::MediumImpact();
  h.SetEnabled(false);
  Haptics::MediumImpact();
  h.Pulse(HapticImpact::Heavy);
  h.SetEnabled(true);
  h.Pulse(HapticImpact::Light);
  EXPECT_EQ(device->pulses, (std::vector<HapticImpact>{HapticImpact::Medium, HapticImpact::Light}));
  // Four pulses were sent and the two made while switched off are neither delivered nor counted,
  // which leaves 2.
  EXPECT_EQ(h.PulseCount(), 2);
}

TEST_F(HapticsTest, WithoutADevicePulsesAreStillCounted) {
  Haptics::MediumImpact();
  Haptics::MediumImpact();
  EXPECT_EQ(Haptics::Get().PulseCount(), 2);
  EXPECT_EQ(Haptics::Get().Device(), nullptr);
}

TEST(HapticsPerEngineTest, EachEngineHasItsOwnSwitch) {
  Engine first;
  Haptics::Get().SetEnabled(false);
  {
    // The inner block matters: Get() answers for second while it lives, and for first again once
    // it is destroyed.
    Engine second;
    EXPECT_TRUE(Haptics::Get().Enabled());
  }
  EXPECT_FALSE(Haptics::Get().Enabled());
}

}  // namespace
}  // namespace jw
