// Every shipped level played to its end screen by the autoplay bot, headless at 60 frames a
// second of game time: the first gun takes three to ten minutes of game time, and the best gun
// clearly less, within the level's par time (three stars) where the first gun is not. The times
// printed here are the ones the README quotes.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/LevelItemPart.h"
#include "game/model/levels/ContentDatabase.h"
#include "game/model/levels/LevelObjectFactory.h"
#include "game/model/save/SaveData.h"
#include "game/model/state/TempData.h"
#include "game/ui/MenuLevelEnd.h"
#include "game/ui/MenuManager.h"
#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayLevel.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ShippedContent.h"

using namespace jetwash;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kMinSeconds = 180.0;
constexpr double kMaxSeconds = 600.0;

bool EndScreenShown() {
  MenuManager* menus = MenuManager::Instance();
  if (menus == nullptr) return false;
  for (const auto& m : menus->GetMenuStack()) {
    if (m.Get() != nullptr && m.Get() == MenuLevelEnd::Instance()) return true;
  }
  return false;
}

class ShippedLevelsPlayTest : public jw::test::EngineFixture, public ::testing::WithParamInterface<int> {
 protected:
  // Game seconds until the end screen with gun `gun` equipped, or a negative number when the
  // level did not end within the longest allowed time (and then some).
  double Play(int level, int gun) {
    const ContentDatabase& content = jw::test::ShippedContent();
    if (!content.Loaded()) return -1.0;
    jw::Engine own;  // a fresh scene and clock for each run
    jw::PreferenceStore::Current().DeleteAll();
    SaveData::SetLastEquippedGunIndex(gun);
    const LevelContainer levels = LevelObjectFactory::WithTemplates(content.Levels());
    LevelItem* item = BuildAutoplayLevel(levels.levelList.at(static_cast<size_t>(level)),
                                         std::make_shared<const ToolDataContainer>(content.Tools()));
    if (item == nullptr) return -1.0;
    AttachAutoplay(nullptr, 1);
    const int cap = static_cast<int>((kMaxSeconds + 120.0) / kFrame);
    for (int frame = 0; frame < cap; ++frame) {
      own.RunFrame(kFrame);
      if (EndScreenShown()) {
        for (const auto& part : item->levelItemParts) {
          EXPECT_TRUE(part->Cleaned()) << part->PartName();
        }
        return (frame + 1) * kFrame;
      }
    }
    return -1.0;
  }
};

TEST_P(ShippedLevelsPlayTest, TheFirstGunTakesThreeToTenMinutesAndTheBestGunClearlyLess) {
  const ContentDatabase& content = jw::test::ShippedContent();
  ASSERT_TRUE(content.Loaded()) << content.ErrorText();
  const int level = GetParam();
  if (level >= static_cast<int>(content.Levels().levelList.size())) GTEST_SKIP() << "no level " << level;
  const int bestGun = static_cast<int>(content.Tools().toolCategoryDataList[0].toolList.size()) - 1;
  const double first = Play(level, 0);
  const double best = Play(level, bestGun);
  std::printf("level %d %-20s first gun %6.1f s, best gun %6.1f s\n", level,
              content.Levels().levelList[static_cast<size_t>(level)].levelName.c_str(), first, best);
  ASSERT_GT(first, 0.0) << "the level never ended with the first gun";
  EXPECT_GE(first, kMinSeconds);
  EXPECT_LE(first, kMaxSeconds);
  ASSERT_GT(best, 0.0) << "the level never ended with the best gun";
  EXPECT_LT(best, first * 0.6);
  // Better tools earn the stars.
  const LevelData& record = content.Levels().levelList[static_cast<size_t>(level)];
  EXPECT_EQ(record.StarsFor(static_cast<float>(best)), 3);
  EXPECT_LT(record.StarsFor(static_cast<float>(first)), 3);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ShippedLevelsPlayTest, ::testing::Range(0, 16));

}  // namespace
