// The autoplay bot headless: it cleans a small level to the end screen, walking round the
// object, makes steady progress on the shipped car and cleans the car to the end screen.
#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/math/Quaternion.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/LevelItemPart.h"
#include "game/model/levels/ContentDatabase.h"
#include "game/model/levels/LevelData.h"
#include "game/model/levels/LevelObjectFactory.h"
#include "game/ui/controls/Joystick.h"
#include "game/ui/controls/LookPad.h"
#include "game/flow/player/PlayerMovement.h"
#include "game/ui/MenuInGame.h"
#include "game/ui/MenuLevelEnd.h"
#include "game/ui/MenuManager.h"
#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/core/SceneManager.h"
#include "scenes/Sandbox.h"
#include "tests/game/model/cleaning/CleaningTestScene.h"
#include "tests/scenes/MainGameDriver.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ShippedContent.h"

using namespace jetwash;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A stand with three fully dirty 1 x 1 panels: one facing the start, one facing away (the bot
// must walk round) and one lying face up at table height between them; optionally a small
// fourth one lying face down on the floor, which nobody can reach.
LevelData StandLevel(bool hiddenPanel = false) {
  LevelData data;
  data.playerStartPosition = {0.0f, 1.0f, -4.5f};
  data.playerStartRotation = {10.0f, 0.0f, 0.0f};
  data.levelItemTemplate = jw::TemplateOf<LevelItem>(jw::Template("Stand", [hiddenPanel](jw::Transform* parent) {
    jw::SceneObject* root = jw::CreateObject("Stand", parent);
    root->AddComponent<LevelItem>();
    using cleaningtest::PartSetup;
    PartSetup front{"Front", cleaningtest::Mask(36, 36, 1.0f)};
    front.position = {-0.5f, 0.3f, -1.0f};
    PartSetup back{"Back", cleaningtest::Mask(36, 36, 1.0f)};
    back.position = {0.5f, 0.3f, 1.0f};
    back.rotation = jw::Quaternion::Euler({0.0f, 180.0f, 0.0f});
    PartSetup top{"Top", cleaningtest::Mask(36, 36, 1.0f)};
    top.position = {-0.5f, 0.8f, -0.5f};
    top.rotation = jw::Quaternion::Euler({90.0f, 0.0f, 0.0f});
    PartSetup under{"Under", cleaningtest::Mask(8, 8, 1.0f)};
    under.position = {-0.5f, 0.02f, 0.5f};
    under.rotation = jw::Quaternion::Euler({-90.0f, 0.0f, 0.0f});
    for (const PartSetup& s : {front, back, top}) cleaningtest::AddPart(&root->GetTransform(), s);
    if (hiddenPanel) cleaningtest::AddPart(&root->GetTransform(), under);
    return root;
  }));
  return data;
}

int EndScreensShown() {
  MenuManager* menus = MenuManager::Instance();
  if (menus == nullptr) return 0;
  const auto& stack = menus->GetMenuStack();
  return static_cast<int>(std::count_if(stack.begin(), stack.end(), [](const jw::Handle<MenuBase>& m) {
    return m.Get() != nullptr && m.Get() == MenuLevelEnd::Instance();
  }));
}

class AutoplayBotTest : public jw::test::EngineFixture {
 protected:
  void SetUp() override {
    jw::PreferenceStore::Current().DeleteAll();
  }

  // Steps up to `maxFrames`, recording the level's progress once per simulated second and
  // checking every frame that the body stays on the floor and outside the object.
  struct Run {
    std::vector<float> progressPerSecond;
    int frames = 0;
    bool enteredObject = false;
    bool leftFloor = false;
  };
  Run Play(LevelItem* item, AutoplayBot* bot, int maxFrames, float minX, float maxX, float minZ, float maxZ) {
    Run run;
    const jw::Transform* body = PlayerMovement::Instance()->Body();
    for (; run.frames < maxFrames; ++run.frames) {
      StepFrame(kFrame);
      const jw::Vector3 p = body->Position();
      run.enteredObject = run.enteredObject || (p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ);
      run.leftFloor = run.leftFloor || std::fabs(p.y - 1.0f) > 0.01f;
      if (run.frames % 60 == 0) run.progressPerSecond.push_back(item->GetTotalCleanedPercentile());
      if (bot->GetState() == AutoplayBot::State::Finished && EndScreensShown() > 0) break;
    }
    run.progressPerSecond.push_back(item->GetTotalCleanedPercentile());
    return run;
  }

  // The first shipped level, the car, built for the bot; none (and a failure) without it.
  LevelItem* BuildShippedCar() {
    const ContentDatabase& content = jw::test::ShippedContent();
    if (!content.Loaded()) {
      ADD_FAILURE() << "the shipped content did not load: " << content.ErrorText();
      return nullptr;
    }
    shipped = LevelObjectFactory::WithTemplates(content.Levels());
    if (shipped.levelList.empty()) {
      ADD_FAILURE() << "the shipped content has no levels";
      return nullptr;
    }
    return BuildAutoplayLevel(shipped.levelList[0], std::make_shared<const ToolDataContainer>(content.Tools()));
  }
  LevelContainer shipped;  // the records the built levels point at
};

TEST_F(AutoplayBotTest, CleansASmallLevelToTheEndScreenWalkingRoundTheObject) {
  const LevelData level = StandLevel();
  LevelItem* item = BuildAutoplayLevel(level, cleaningtest::Catalogue({{12, 12}}));
  ASSERT_NE(item, nullptr);
  AutoplayBot* bot = AttachAutoplay(nullptr, 7);
  const Run run = Play(item, bot, 60 * 120, -0.5f, 0.5f, -1.0f, 1.0f);

  EXPECT_EQ(bot->GetState(), AutoplayBot::State::Finished);
  EXPECT_FLOAT_EQ(item->GetTotalCleanedPercentile(), 1.0f);
  for (const auto& part : item->levelItemParts) EXPECT_TRUE(part->Cleaned()) << part->PartName();
  EXPECT_EQ(EndScreensShown(), 1);
  EXPECT_FALSE(MenuInGame::Instance()->IsWaterOn());  // the completion check turned it off
  EXPECT_FALSE(Cleaning::Instance()->IsWaterOn());
  EXPECT_FALSE(run.enteredObject);
  EXPECT_FALSE(run.leftFloor);
  EXPECT_GE(bot->StandsChosen(), 2);  // the back panel needs a second standing point
  // Never loses ground, and gains every few seconds until done.
  for (size_t i = 1; i < run.progressPerSecond.size(); ++i) {
    EXPECT_GE(run.progressPerSecond[i], run.progressPerSecond[i - 1]);
  }
  for (size_t i = 4; i < run.progressPerSecond.size(); ++i) {
    if (run.progressPerSecond[i - 4] < 1.0f) {
      EXPECT_GT(run.progressPerSecond[i], run.progressPerSecond[i - 4]) << i;
    }
  }
  EXPECT_LT(run.frames, 60 * 120);
}

// The bot turns only by dragging the look pad: each of its drags reaches the pad, and the
// camera follows. A game that turns more per pixel than the bot first guesses (here the pad
// feeds the controls a second time, doubled) is measured from the first drags and still
// aimed at exactly.
TEST_F(AutoplayBotTest, AimsByDraggingTheLookPadWhateverItsScaling) {
  struct Case {
    const char* name;
    float extraGain;  // added drag on top of the controls' own, in multiples of it
  };
  for (const Case c : {Case{"as the game scales", 0.0f}, Case{"three times as much", 2.0f}}) {
    SCOPED_TRACE(c.name);
    jw::Engine own;
    jw::PreferenceStore::Current().DeleteAll();
    const LevelData level = StandLevel();
    LevelItem* item = BuildAutoplayLevel(level, cleaningtest::Catalogue({{12, 12}}));
    ASSERT_NE(item, nullptr);
    LookPad* pad = jw::FindObjectOfType<LookPad>();
    ASSERT_NE(pad, nullptr);
    int drags = 0;
    pad->onDrag.Subscribe([&drags, c](jw::Vector2 v) {
      ++drags;
      if (c.extraGain > 0.0f) PlayerMovement::Instance()->RotateCamera({v.x * c.extraGain, v.y * c.extraGain, 0.0f});
    });
    AutoplayBot* bot = AttachAutoplay(nullptr, 7);
    const float guess = PlayerMovement::Instance()->rotationSensivity * static_cast<float>(kFrame);
    int frames = 0;
    for (; frames < 60 * 120 && EndScreensShown() == 0; ++frames) own.RunFrame(kFrame);
    EXPECT_EQ(EndScreensShown(), 1);
    EXPECT_FLOAT_EQ(item->GetTotalCleanedPercentile(), 1.0f);
    EXPECT_GT(bot->LookDrags(), 100);
    EXPECT_EQ(drags, bot->LookDrags());
    EXPECT_NEAR(bot->YawPerPixel(), guess * (1.0f + c.extraGain), guess * 0.01f);
  }
}

// The bot walks only by pushing the movement stick with a second finger while the first one
// is on the look pad: the stick hears every push, both fingers are held at once, and the push
// for a step is measured from the body's movement. On a smaller screen the ring is drawn
// smaller than the push that saturates it (a third of it at 360 lines); the bot still finds
// the stick's full push.
TEST_F(AutoplayBotTest, WalksByPushingTheStickWithASecondFingerWhateverTheScreen) {
  for (const int height : {1080, 720, 360}) {
    SCOPED_TRACE(height);
    jw::Engine own;
    own.Service<jw::Input>().SetScreenSize(height * 16 / 9, height);
    jw::PreferenceStore::Current().DeleteAll();
    const LevelData level = StandLevel();
    LevelItem* item = BuildAutoplayLevel(level, cleaningtest::Catalogue({{12, 12}}));
    ASSERT_NE(item, nullptr);
    Joystick* stick = jw::FindObjectOfType<Joystick>();
    LookPad* pad = jw::FindObjectOfType<LookPad>();
    ASSERT_NE(stick, nullptr);
    ASSERT_NE(pad, nullptr);
    int pushes = 0;
    stick->onDrag.Subscribe([&pushes](jw::Vector2 v) { pushes += v.Magnitude() > 0.0f ? 1 : 0; });
    AutoplayBot* bot = AttachAutoplay(nullptr, 7);
    const jw::EventSystem& events = jw::UiSystem::Get().Events();
    const jw::Transform* body = PlayerMovement::Instance()->Body();
    bool bothHeld = false;
    float walked = 0.0f;
    jw::Vector3 last = body->Position();
    for (int frame = 0; frame < 60 * 120 && EndScreensShown() == 0; ++frame) {
      own.RunFrame(kFrame);
      bothHeld = bothHeld || (events.IsPointerDown(AutoplayBot::kWalkFinger) && events.IsPointerDown(AutoplayBot::kLookFinger) &&
                              stick->dragID == AutoplayBot::kWalkFinger && pad->dragID == AutoplayBot::kLookFinger);
      walked += (body->Position() - last).Magnitude();
      last = body->Position();
    }
    EXPECT_EQ(EndScreensShown(), 1);
    EXPECT_GT(walked, 2.0f);  // round to the back panel
    EXPECT_TRUE(bothHeld);
    EXPECT_GT(bot->StickDrags(), 30);
    EXPECT_GE(pushes, bot->StickDrags() - 1);  // all but a last one that was still centred
    EXPECT_LE(pushes, bot->StickDrags());
    // The controls walk 5 m/s at full push; the ring saturates at 130 pixels of drag.
    EXPECT_NEAR(bot->SpeedPerPixel(), 5.0f / 130.0f, 0.001f);
    EXPECT_NEAR(bot->StickReachSeen(), 130.0f, 1.0f);
  }
}

// With the stick hidden there is nothing to walk with: the bot stays where it is.
TEST_F(AutoplayBotTest, NeverMovesTheBodyWithoutTheStick) {
  const LevelData level = StandLevel();
  LevelItem* item = BuildAutoplayLevel(level, cleaningtest::Catalogue({{12, 12}}));
  ASSERT_NE(item, nullptr);
  jw::FindObjectOfType<Joystick>()->GetSceneObject()->SetActive(false);
  AutoplayBot* bot = AttachAutoplay(nullptr, 7);
  const jw::Vector3 start = PlayerMovement::Instance()->Body()->Position();
  StepFrames(60 * 10, kFrame);
  EXPECT_EQ(bot->StickDrags(), 0);
  EXPECT_LT((PlayerMovement::Instance()->Body()->Position() - start).Magnitude(), 1e-4f);
  EXPECT_EQ(bot->GetState(), AutoplayBot::State::Walking);  // still waiting for a stick to walk with
}

// An oblong jet: where the turned hose covers clearly more of the dirt round the spot, the bot
// taps the rotate button, and the level is done sooner than without it. A square jet is never
// turned.
TEST_F(AutoplayBotTest, TurnsAnOblongHoseWhereItClearsMoreAndNeverASquareOne) {
  struct Case {
    cleaningtest::GunSize gun;
    bool rotate;
  };
  const auto play = [](Case c, int& rotations) {
    jw::Engine own;
    jw::PreferenceStore::Current().DeleteAll();
    const LevelData level = StandLevel();
    LevelItem* item = BuildAutoplayLevel(level, cleaningtest::Catalogue({c.gun}));
    if (item == nullptr) return -1;
    AutoplayBot* bot = AttachAutoplay(nullptr, 7);
    bot->useRotateButton = c.rotate;
    int frames = 0;
    for (; frames < 60 * 200 && EndScreensShown() == 0; ++frames) own.RunFrame(kFrame);
    rotations = bot->HoseRotations();
    return EndScreensShown() == 1 ? frames : -1;
  };
  int turnsSquare = 0, turnsOblong = 0, turnsOff = 0;
  EXPECT_GT(play({{12, 12}, true}, turnsSquare), 0);
  EXPECT_EQ(turnsSquare, 0);
  const int with = play({{20, 6}, true}, turnsOblong);
  const int without = play({{20, 6}, false}, turnsOff);
  ASSERT_GT(with, 0);
  ASSERT_GT(without, 0);
  std::printf("oblong jet: %d frames with %d turns of the hose, %d frames without\n", with, turnsOblong, without);
  EXPECT_GT(turnsOblong, 0);
  EXPECT_EQ(turnsOff, 0);
  EXPECT_LT(with, without) << "with the rotate button " << with << " frames, without " << without;
}

TEST_F(AutoplayBotTest, UnreachableDirtIsGivenUpAndTheOfferedAutoCompleteFinishesTheLevel) {
  const LevelData level = StandLevel(true);
  LevelItem* item = BuildAutoplayLevel(level, cleaningtest::Catalogue({{12, 12}}));
  ASSERT_NE(item, nullptr);
  AutoplayBot* bot = AttachAutoplay(nullptr, 5);
  bool wasOutOfReach = false;
  for (int frame = 0; frame < 60 * 120 && EndScreensShown() == 0; ++frame) {
    StepFrame(kFrame);
    wasOutOfReach = wasOutOfReach || bot->GetState() == AutoplayBot::State::OutOfReach;
  }
  EXPECT_TRUE(wasOutOfReach);
  EXPECT_EQ(bot->GetState(), AutoplayBot::State::Finished);
  EXPECT_FLOAT_EQ(item->GetTotalCleanedPercentile(), 1.0f);
  EXPECT_EQ(EndScreensShown(), 1);
  EXPECT_GT(bot->SpotsGivenUp(), 0);
}

TEST_F(AutoplayBotTest, SameSeedPlaysTheSameGame) {
  std::vector<float> runs[2];
  for (auto& progress : runs) {
    jw::Engine own;  // a fresh clock, so both runs see the same physics steps
    const LevelData level = StandLevel();
    LevelItem* item = BuildAutoplayLevel(level, cleaningtest::Catalogue({{12, 12}}));
    ASSERT_NE(item, nullptr);
    AutoplayBot* bot = AttachAutoplay(nullptr, 3);
    for (int i = 0; i < 400; ++i) {
      own.RunFrame(kFrame);
      if (i % 20 == 0) progress.push_back(item->GetTotalCleanedPercentile());
    }
    EXPECT_NE(bot->GetState(), AutoplayBot::State::Waiting);
  }
  EXPECT_GT(runs[0].back(), 0.0f);
  EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(AutoplayBotTest, WaitsForALevelAndCreatesNothingMeanwhile) {
  AutoplayBot* bot = AttachAutoplay(nullptr);
  StepFrames(5);
  EXPECT_EQ(bot->GetState(), AutoplayBot::State::Waiting);
  EXPECT_EQ(jw::FindObjectOfType<Cleaning>(), nullptr);
  EXPECT_EQ(jw::FindObjectOfType<PlayerMovement>(), nullptr);
}

TEST_F(AutoplayBotTest, CarFromContentGetsSteadilyCleanerAndIsNeverWalkedThrough) {
  LevelItem* car = BuildShippedCar();
  ASSERT_NE(car, nullptr);
  AutoplayBot* bot = AttachAutoplay(nullptr, 1);
  // The car's footprint (x -1.04 .. 1.04, z -2.11 .. 2.11).
  const Run run = Play(car, bot, 60 * 80, -1.03f, 1.03f, -2.1f, 2.1f);
  EXPECT_FALSE(run.enteredObject);
  EXPECT_FALSE(run.leftFloor);
  EXPECT_GT(bot->StandsChosen(), 1);
  EXPECT_GT(bot->SpotsCleaned(), 100);
  for (size_t i = 1; i < run.progressPerSecond.size(); ++i) {
    EXPECT_GE(run.progressPerSecond[i], run.progressPerSecond[i - 1]);
  }
  // Every five seconds it has cleaned more.
  for (size_t i = 5; i < run.progressPerSecond.size(); i += 5) {
    EXPECT_GT(run.progressPerSecond[i], run.progressPerSecond[i - 5]) << i;
  }
  EXPECT_GT(car->GetTotalCleanedPercentile(), 0.05f);
}

// The shipped car can be finished by spraying alone: the loader keeps dirt only where a
// player's spray can reach, so the bot cleans every part without the auto-complete button.
TEST_F(AutoplayBotTest, CarFromContentIsCleanedToTheEndScreen) {
  LevelItem* car = BuildShippedCar();
  ASSERT_NE(car, nullptr);
  AutoplayBot* bot = AttachAutoplay(nullptr, 1);
  constexpr int kCap = 60 * 400;  // the bot needs about 230 simulated seconds
  bool wasOutOfReach = false;
  int frames = 0;
  for (; frames < kCap && EndScreensShown() == 0; ++frames) {
    StepFrame(kFrame);
    wasOutOfReach = wasOutOfReach || bot->GetState() == AutoplayBot::State::OutOfReach;
  }
  EXPECT_LT(frames, kCap);
  EXPECT_FALSE(wasOutOfReach);
  EXPECT_EQ(bot->GetState(), AutoplayBot::State::Finished);
  EXPECT_FLOAT_EQ(car->GetTotalCleanedPercentile(), 1.0f);
  for (const auto& part : car->levelItemParts) {
    EXPECT_TRUE(part->Cleaned()) << part->PartName();
    EXPECT_EQ(part->DirtAmountLeft(), 0.0f) << part->PartName();
  }
  EXPECT_EQ(EndScreensShown(), 1);
}

// As the app's --autoplay runs it: the bot attached to the windowed sandbox once it is loaded.
TEST_F(AutoplayBotTest, PlaysTheSandboxThroughItsHud) {
  engine.Service<jw::Input>().SetScreenSize(1280, 720);
  RegisterSandboxScene(engine.Scenes(), SandboxOptions{});
  engine.Scenes().LoadSceneNow(kSandboxSceneIndex);
  AutoplayBot* bot = AttachAutoplay(nullptr, 1);
  bool sawWater = false, entered = false;
  float last = 0.0f;
  bool steady = true;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    StepFrame(kFrame);
    const SandboxStatus status = GetSandboxStatus();
    sawWater = sawWater || status.waterOn;
    entered = entered || (std::fabs(status.playerX) < 1.03f && std::fabs(status.playerZ) < 2.1f);
    steady = steady && status.progress >= last;
    last = status.progress;
  }
  EXPECT_TRUE(sawWater);  // the HUD's water button, so the HUD shows it
  EXPECT_FALSE(entered);
  EXPECT_TRUE(steady);
  EXPECT_GT(last, 0.02f);
  EXPECT_GT(bot->SpotsCleaned(), 50);

  // A fresh sandbox: the same bot finds the new hose, player and car and starts again.
  const jw::Handle<AutoplayBot> kept = bot;
  engine.Scenes().LoadSceneNow(kSandboxSceneIndex);
  StepFrame(kFrame);
  EXPECT_FLOAT_EQ(GetSandboxStatus().progress, 0.0f);
  StepFrames(60 * 5, kFrame);
  ASSERT_NE(kept.Get(), nullptr);
  EXPECT_GT(GetSandboxStatus().progress, 0.0f);
}

}  // namespace

namespace {

using AutoplayBotMainSceneTest = maintest::MainSceneFixture;

// In the game the hose gets the level two frames before the player stands at its start: the
// bot waits for play to begin, then cleans the level to the end screen.
TEST_F(AutoplayBotMainSceneTest, PlaysALevelOfTheMainSceneOnceThePlayerIsPlaced) {
  auto levels = std::make_shared<LevelContainer>(*maintest::QuickLevels());
  for (LevelData& level : levels->levelList) level.cleanRadiusMultiplier = 20.0f;
  driver.Load(levels);
  AutoplayBot* bot = AttachAutoplay(nullptr, 1);
  driver.Step(70);
  MenuManager* menus = MenuManager::Instance();
  menus->PushMenu(menus->levelSelectionMenu.Get());
  ASSERT_TRUE(driver.Click("PlayButton"));
  driver.Step(2);
  EXPECT_EQ(bot->GetState(), AutoplayBot::State::Waiting);  // the level is not placed yet
  int frames = 0;
  for (; frames < 60 * 60 && EndScreensShown() == 0; ++frames) driver.Step();
  EXPECT_EQ(EndScreensShown(), 1);
  EXPECT_EQ(bot->GetState(), AutoplayBot::State::Finished);
}

}  // namespace
