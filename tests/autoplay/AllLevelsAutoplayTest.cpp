// The whole game through its menus from a first run: the bot plays every shipped level in order
// to its end screen (as `jetwash --headless --autoplay --levels all` does), each win keeps its
// time as the level's best, and the level list then shows every job's stars and best time.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/ShippedContent.h"
#include "engine/ui/RichText.h"
#include "game/ui/levels/LevelUIItem.h"
#include "autoplay/AutoplaySession.h"
#include "tests/scenes/MainGameDriver.h"

using namespace jetwash;

namespace {

using AllLevelsAutoplayTest = maintest::MainSceneFixture;

TEST_F(AllLevelsAutoplayTest, EveryLevelEndsThroughTheMenusAndTheListShowsEachRecord) {
  const auto content = jw::test::SharedShippedContent();
  ASSERT_NE(content, nullptr);
  auto levels = std::make_shared<LevelContainer>(LevelObjectFactory::WithTemplates(content->Levels()));
  const int count = static_cast<int>(levels->levelList.size());
  ASSERT_GE(count, 16);
  driver.Load(levels);
  AutoplaySession::Settings settings;
  settings.levelCount = count;
  settings.mainScene = true;
  AutoplaySession session(engine, SandboxOptions{}, settings);
  session.Start();
  // Frames of 0.05 s, as the headless autoplay's --frame-step 0.05; at most two hours of game time.
  for (int frame = 0; frame < 20 * 7200 && !session.Done(); ++frame) {
    session.BeforeFrame();
    engine.RunFrame(0.05);
    session.AfterFrame();
  }
  ASSERT_TRUE(session.Done());
  EXPECT_EQ(session.ExitCode(), 0);
  ASSERT_EQ(static_cast<int>(session.Results().size()), count);
  for (int i = 0; i < count; ++i) {
    const AutoplayLevelResult& result = session.Results()[static_cast<size_t>(i)];
    EXPECT_TRUE(result.ended) << i;
    // Timed from the start of play to the last clean part: within the level's game time.
    const float best = SaveData::LevelBestTime(i);
    EXPECT_GT(best, 0.0f) << i;
    EXPECT_LE(best, result.gameSeconds) << i;
  }
  // The run ends on the level list: every row shows its job's record.
  MenuLevelSelection* list = MenuLevelSelection::Instance();
  ASSERT_EQ(maintest::MainGameDriver::Top(), maintest::MainGameDriver::Menus()->levelSelectionMenu.Get());
  ASSERT_EQ(static_cast<int>(list->levelUIItemList.size()), count);
  for (int i = 0; i < count; ++i) {
    const LevelUIItem* row = list->levelUIItemList[static_cast<size_t>(i)].Get();
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->recordText.Get(), nullptr);
    EXPECT_TRUE(row->recordText->GetSceneObject()->ActiveSelf()) << i;
    const LevelData& level = levels->levelList[static_cast<size_t>(i)];
    const float best = SaveData::LevelBestTime(i);
    EXPECT_EQ(row->recordText->GetText(), LevelUIItem::RecordText(level.StarsFor(best), best)) << i;
  }
}

}  // namespace
