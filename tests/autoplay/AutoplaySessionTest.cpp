// The autoplay session: over the sandbox (levels in order with one bot, a bar per level, the
// table at the end, exit 0 only when every level ended with its end screen) and over the real
// game's menus.
#include "tests/support/ShippedContent.h"
#include "autoplay/AutoplaySession.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/core/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/model/state/TempData.h"
#include "game/model/save/SaveData.h"
#include "tests/support/game/ScriptedServices.h"
#include "game/ui/tools/MenuToolSelection.h"
#include "game/ui/MenuInGame.h"
#include "game/ui/MenuLevelEnd.h"
#include "autoplay/AutoplayBot.h"
#include "tests/scenes/MainGameDriver.h"
#include "tests/support/EngineFixture.h"

using namespace jetwash;

namespace {

std::string ReadAll(std::FILE* f) {
  std::rewind(f);
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  return text;
}

class AutoplaySessionTest : public jw::test::EngineFixture {
 protected:
  void SetUp() override {
    jw::PreferenceStore::Current().DeleteAll();
    engine.Service<jw::Input>().SetScreenSize(1280, 720);
  }
  // Runs until the session is done or `cap` frames have passed.
  int Run(AutoplaySession& session, int cap) {
    int frames = 0;
    for (; frames < cap && !session.Done(); ++frames) {
      session.BeforeFrame();
      StepFrame(1.0 / 60.0);
      session.AfterFrame();
    }
    return frames;
  }
};

TEST_F(AutoplaySessionTest, PlaysTwoLevelsInOrderToTheirEndScreens) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  AutoplaySession::Settings settings;
  settings.firstLevel = 0;
  settings.levelCount = 2;
  settings.seed = 4;
  settings.out = out;
  AutoplaySession session(engine, SandboxOptions{}, settings);
  session.Start();
  Run(session, 60 * 1200);
  ASSERT_TRUE(session.Done());
  EXPECT_EQ(session.ExitCode(), 0);
  ASSERT_EQ(session.Results().size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const AutoplayLevelResult& r = session.Results()[static_cast<size_t>(i)];
    EXPECT_EQ(r.level, i);
    EXPECT_TRUE(r.ended);
    EXPECT_GT(r.gameSeconds, 60.0);
    EXPECT_NEAR(r.frames / 60.0, r.gameSeconds, 0.1);
    EXPECT_GT(r.pixelsCleaned, 100000);
  }
  EXPECT_EQ(session.Results()[0].name, "Car Cleaning");
  EXPECT_EQ(session.Results()[1].name, "Garden Bench");
  const std::string text = ReadAll(out);
  std::fclose(out);
  EXPECT_NE(text.find("Level 0 Car Cleaning"), std::string::npos);
  EXPECT_NE(text.find("Level 1 Garden Bench         [##############################] 100% clean, 8/8 parts"),
            std::string::npos);
  EXPECT_NE(text.find("2 of 2 levels ended with the level-end screen"), std::string::npos) << text;
}

TEST_F(AutoplaySessionTest, ALevelThatDoesNotEndInTimeIsGivenUpAndFailsTheRun) {
  AutoplaySession::Settings settings;
  settings.levelCount = 1;
  settings.maxLevelSeconds = 5.0;
  AutoplaySession session(engine, SandboxOptions{}, settings);
  session.Start();
  const int frames = Run(session, 60 * 60);
  ASSERT_TRUE(session.Done());
  EXPECT_LT(frames, 60 * 10);
  ASSERT_EQ(session.Results().size(), 1u);
  EXPECT_FALSE(session.Results()[0].ended);
  EXPECT_EQ(session.ExitCode(), 1);
}

}  // namespace

namespace {

// The real game from a first run: the bot taps its way from the main menu through the tool
// menu and the tutorial into level 0, takes the standard payout, picks level 1 from the list
// and plays it too.
using AutoplayMainSceneTest = maintest::MainSceneFixture;

// Frames of 1/30 s until the session is done (at most 50 minutes of game time); `each` runs
// before every frame.
void PlayToTheEnd(jw::Engine& engine, AutoplaySession& session, const std::function<void()>& each = {}) {
  for (int frame = 0; frame < 60 * 1500 && !session.Done(); ++frame) {
    if (each) each();
    session.BeforeFrame();
    engine.RunFrame(1.0 / 30.0);
    session.AfterFrame();
  }
}

TEST_F(AutoplayMainSceneTest, PlaysTheFirstTwoLevelsThroughTheMenusAndIsPaidForBoth) {
  const auto content = jw::test::SharedShippedContent();
  ASSERT_NE(content, nullptr);
  driver.Load(std::make_shared<LevelContainer>(LevelObjectFactory::WithTemplates(content->Levels())));
  AutoplaySession::Settings settings;
  settings.levelCount = 2;
  settings.mainScene = true;
  AutoplaySession session(engine, SandboxOptions{}, settings);
  const int startCoins = SaveData::Coins();
  session.Start();
  PlayToTheEnd(engine, session);
  ASSERT_TRUE(session.Done());
  EXPECT_EQ(session.ExitCode(), 0);
  ASSERT_EQ(session.Results().size(), 2u);
  // The first run paid for the starter gun and nozzle; each level the standard payout. Two
  // payouts buy no dearer gun, so nothing else was spent.
  const auto& catalogue = MenuToolSelection::Instance()->ToolDataContainer()->toolCategoryDataList;
  const int starterKit = catalogue[0].toolList[0].price + catalogue[1].toolList[0].price;
  ASSERT_LT(startCoins - starterKit + 2 * MenuLevelEnd::kStandardPayout, catalogue[0].toolList[1].price);
  EXPECT_TRUE(SaveData::GetToolOwnship(catalogue[0].toolList[0].id).Value());
  EXPECT_TRUE(SaveData::GetToolOwnship(catalogue[1].toolList[0].id).Value());
  EXPECT_EQ(session.Results()[0].coinsAfter, startCoins - starterKit + MenuLevelEnd::kStandardPayout);
  EXPECT_EQ(session.Results()[1].coinsAfter, startCoins - starterKit + 2 * MenuLevelEnd::kStandardPayout);
  EXPECT_TRUE(SaveData::HasCompletedTutorial());  // the stick, the look pad and the eye were used
  EXPECT_FALSE(SaveData::IsLevelLocked(2));
  EXPECT_EQ(maintest::MainGameDriver::Top(), maintest::MainGameDriver::Menus()->levelSelectionMenu.Get());
}

// Coins enough for the second gun once the starter kit is paid: after level 0 the bot goes
// back from the level list to the tool menu, buys that gun (which equips it) and plays level 1
// with it.
TEST_F(AutoplayMainSceneTest, BuysTheNextGunBetweenLevelsWhenItCanAffordIt) {
  const auto content = jw::test::SharedShippedContent();
  ASSERT_NE(content, nullptr);
  driver.Load(std::make_shared<LevelContainer>(LevelObjectFactory::WithTemplates(content->Levels())));
  const auto& catalogue = MenuToolSelection::Instance()->ToolDataContainer()->toolCategoryDataList;
  const ToolData& second = catalogue[0].toolList[1];
  const int starterKit = catalogue[0].toolList[0].price + catalogue[1].toolList[0].price;
  SaveData::SetCoins(SaveData::Coins() + second.price);
  const int startCoins = SaveData::Coins();
  // Only the second gun comes in reach, not the third.
  ASSERT_LT(startCoins - starterKit + MenuLevelEnd::kStandardPayout, catalogue[0].toolList[2].price);
  AutoplaySession::Settings settings;
  settings.levelCount = 2;
  settings.mainScene = true;
  AutoplaySession session(engine, SandboxOptions{}, settings);
  session.Start();
  PlayToTheEnd(engine, session);
  ASSERT_TRUE(session.Done());
  EXPECT_EQ(session.ExitCode(), 0);
  ASSERT_EQ(session.Results().size(), 2u);
  EXPECT_TRUE(SaveData::GetToolOwnship(second.id).Value());
  EXPECT_EQ(SaveData::LastEquippedGunIndex(), 1);
  EXPECT_EQ(session.Results()[0].coinsAfter, startCoins - starterKit + MenuLevelEnd::kStandardPayout);
  EXPECT_EQ(session.Results()[1].coinsAfter, startCoins - starterKit - second.price + 2 * MenuLevelEnd::kStandardPayout);
}

// Rich enough after level 0 for the third gun (an oblong jet) and then a nozzle: the bot buys
// the gun first, then the next nozzle with what is left (the gun after it is far off), both
// through the tool menu's tabs, rows and buy button, and on level 1 taps the HUD's rotate
// button where the turned jet clears more.
TEST_F(AutoplayMainSceneTest, BuysTheBestAffordableGunThenANozzleAndTurnsAnOblongJet) {
  const auto content = jw::test::SharedShippedContent();
  ASSERT_NE(content, nullptr);
  driver.Load(std::make_shared<LevelContainer>(LevelObjectFactory::WithTemplates(content->Levels())));
  const auto& catalogue = MenuToolSelection::Instance()->ToolDataContainer()->toolCategoryDataList;
  const ToolData& oblong = catalogue[0].toolList[2];
  const ToolData& pricier = catalogue[0].toolList[3];
  const ToolData& nozzle = catalogue[1].toolList[1];
  ASSERT_NE(oblong.sizeX, oblong.sizeY);
  const int starterKit = catalogue[0].toolList[0].price + catalogue[1].toolList[0].price;
  // After level 0: the oblong gun and the second nozzle in reach, the fourth gun not.
  const int afterLevel0 = oblong.price + nozzle.price + 50;
  ASSERT_LT(afterLevel0, pricier.price);
  ASSERT_GT(pricier.price, afterLevel0 - oblong.price + 2 * MenuLevelEnd::kStandardPayout);
  SaveData::SetCoins(afterLevel0 + starterKit - MenuLevelEnd::kStandardPayout);
  AutoplaySession::Settings settings;
  settings.levelCount = 2;
  settings.mainScene = true;
  AutoplaySession session(engine, SandboxOptions{}, settings);
  session.Start();
  int rotateClicks = 0;
  bool subscribed = false;
  PlayToTheEnd(engine, session, [&] {
    if (!subscribed && MenuInGame::Instance() != nullptr && MenuInGame::Instance()->hoseRotationButton.Get() != nullptr) {
      MenuInGame::Instance()->hoseRotationButton->AddListener([&rotateClicks] { ++rotateClicks; });
      subscribed = true;
    }
  });
  ASSERT_TRUE(session.Done());
  EXPECT_EQ(session.ExitCode(), 0);
  ASSERT_EQ(session.Results().size(), 2u);
  EXPECT_TRUE(SaveData::GetToolOwnship(oblong.id).Value());
  EXPECT_FALSE(SaveData::GetToolOwnship(catalogue[0].toolList[1].id).Value());  // skipped, not bought on the way
  EXPECT_TRUE(SaveData::GetToolOwnship(nozzle.id).Value());
  EXPECT_EQ(SaveData::LastEquippedGunIndex(), 2);
  EXPECT_EQ(SaveData::LastEquippedNozzleIndex(), 1);
  EXPECT_EQ(session.Results()[1].coinsAfter, afterLevel0 - oblong.price - nozzle.price + MenuLevelEnd::kStandardPayout);
  ASSERT_NE(session.Bot(), nullptr);
  std::printf("level 1 with the oblong jet: %d turns of the hose, %d rotate clicks\n", session.Bot()->HoseRotations(),
              rotateClicks);
  EXPECT_GT(rotateClicks, 0);
  EXPECT_LE(session.Bot()->HoseRotations() - rotateClicks, 1);  // the last tap may still be on its way
  EXPECT_GT(session.Bot()->LookDrags(), 1000);
}

}  // namespace
