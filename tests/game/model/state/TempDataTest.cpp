/*
 * Checks two values that TempData computes once and then keeps: the current time, held until it is
 * marked dirty, and the low-memory verdict, held for the life of an engine. It also checks that a
 * platform override lasts only for its scope.
 */
#include "game/model/state/TempData.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "game/model/state/GameConstants.h"
#include "tests/support/EngineFixture.h"

namespace {

class TempDataTest : public jw::test::EngineFixture {
 protected:
  // The clock lambda refers to a local of the test body. TearDown also runs after a failed
  // assertion, so the override does not outlive the test.
  void TearDown() override { jw::DateTime::OverrideClock(nullptr); }
};

TEST_F(TempDataTest, DateTimeNowIsStableUntilMarkedDirty) {
  int64_t clock = jw::DateTime::FromParts(2024, 3, 5, 7, 8, 9, 0, jw::DateTimeKind::Utc).Ticks();
  jw::DateTime::OverrideClock([&] { return clock; });
  const jw::DateTime first = TempData::DateTimeNow();
  clock += 5 * jw::DateTime::TicksPerSecond;
  EXPECT_EQ(TempData::DateTimeNow(), first);
  TempData::dateTimeNowDirty = true;  // what the game controller does every frame
  // Marking it dirty makes the next read take the clock again, now five seconds on. The result is
  // local time although the clock was set from UTC.
  EXPECT_NEAR(TempData::DateTimeNow().SecondsSince(first), 5.0, 1e-9);
  EXPECT_EQ(TempData::DateTimeNow().Kind(), jw::DateTimeKind::Local);
}

TEST_F(TempDataTest, IsPotatoOnlyOnLowMemoryAndroidAndComputedOnce) {
  struct Case {
    bool android;
    int memoryMb;
    bool expected;
  };
  // The limit is inclusive: 2200 MB still counts as low and 2201 does not. Other platforms never
  // qualify here, even with 512 MB.
  const Case cases[] = {{true, 2200, true}, {true, 2201, false}, {false, 512, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "android " << c.android << ", " << c.memoryMb << " MB");
    jw::Engine run;  // a fresh run computes it afresh
    GameConstants::ScopedPlatformOverride platform(c.android ? GameConstants::Android()
                                                             : GameConstants::PlatformFlags{});
    jw::SystemInfo::SetSystemMemorySize(c.memoryMb);
    EXPECT_EQ(TempData::IsPotato(), c.expected);
    // Moves the memory to the other side of the limit, so on the Android rows a fresh computation
    // would flip the answer.
    jw::SystemInfo::SetSystemMemorySize(c.memoryMb == 2200 ? 8000 : 1000);
    EXPECT_EQ(TempData::IsPotato(), c.expected);  // cached
  }
}

TEST(GameConstantsTest, DesktopBuildIsNoPhoneAndNoEditor) {
  EXPECT_FALSE(GameConstants::IsAndroid());
  EXPECT_FALSE(GameConstants::IsIos());
  EXPECT_FALSE(GameConstants::IsEditor());
  {
    GameConstants::ScopedPlatformOverride android(GameConstants::Android());
    EXPECT_TRUE(GameConstants::IsAndroid());
  }
  EXPECT_FALSE(GameConstants::IsAndroid());
}

}  // namespace
