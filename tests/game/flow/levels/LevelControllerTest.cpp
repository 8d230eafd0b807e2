// The level controller alone, without a menu: what it builds in each of ShowLevel's four
// frames and announces on the way, what CloseLevel undoes, and the levels it hands on at start.
#include "game/flow/levels/LevelController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/flow/GameController.h"
#include "game/flow/levels/RoomController.h"
#include "game/flow/player/PlayerMovement.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/save/SaveData.h"
#include "game/model/state/GameEvents.h"
#include "game/model/state/TempData.h"
#include "tests/game/model/cleaning/CleaningTestScene.h"
#include "tests/support/EngineFixture.h"

using namespace jetwash;

namespace {

// Records the announcements of the level's road, each with the frame it came in.
class Announcements {
 public:
  // The log is declared before the subscriptions, so it is built before the first callback can
  // arrive and destroyed after the last subscription is gone.
  explicit Announcements(GameEvents& events)
      : loading(events.levelLoading, [this](bool on) { Add(on ? "loading" : "loaded"); }),
        built(events.levelBuilt, [this] { Add("built"); }),
        started(events.gameStarted, [this] { Add("started"); }),
        closed(events.levelClosed, [this] { Add("closed"); }),
        ended(events.gameEnded, [this] { Add("ended"); }) {}
  std::vector<std::string> log;

 private:
  void Add(const std::string& what) { log.push_back(what + "@" + std::to_string(jw::Engine::Get().Clock().frameCount)); }
  jw::Subscription loading, built, started, closed, ended;
};

// Starts the level's sequence, as the level list does with its own component.
class SequenceOwner : public jw::Component {};

// A small scene with three levels: 0 in the garage, 1 in the yard and 2 on the driveway, all of
// size 2. The tests drive the controller through Show and CloseLevel and look at what it did to
// these objects.
class LevelControllerTest : public jw::test::EngineFixture {
 protected:
  void SetUp() override {
    owner = jw::CreateObject("List")->AddComponent<SequenceOwner>();
    auto levels = std::make_shared<LevelContainer>();
    for (int i = 0; i < 3; ++i) {
      LevelData data;
      data.levelName = "Level " + std::to_string(i);
      // Level 2 is outdoor as well as on the driveway, so the outdoor flag alone must not bring up
      // the yard.
      data.outdoor = i >= 1;
      if (i == 2) data.place = LevelPlace::Driveway;
      data.size = 2.0f;
      data.speedMultiplier = 1.5f;
      data.playerStartPosition = {1.0f, 0.0f, -3.0f};
      data.playerStartRotation = {0.0f, 90.0f, 0.0f};
      // Each showing of a level builds a fresh object from this template: a LevelItem with one
      // part under it, which gives the level dirt to clean.
      data.levelItemTemplate = jw::TemplateOf<LevelItem>(jw::Template("Object", [](jw::Transform* parent) {
        jw::SceneObject* root = jw::CreateObject("Object", parent);
        root->AddComponent<LevelItem>();
        cleaningtest::AddPart(&root->GetTransform(), cleaningtest::PartSetup{"Panel", cleaningtest::Mask(4, 4, 1.0f)});
        return root;
      }));
      levels->levelList.push_back(std::move(data));
    }
    jw::SceneObject* holder = jw::CreateObject("Levels");
    controller = holder->AddComponent<LevelController>();
    controller->levelDataContainer = levels;
    controller->levelContainer = jw::CreateObject("LevelContainer");
    // The places and the cover start hidden, so one found active was switched on by the
    // controller.
    controller->indoorEnvironment = Hidden("Garage");
    controller->outdoorEnvironment = Hidden("Yard");
    controller->drivewayEnvironment = Hidden("Driveway");
    controller->loadingScreen = Hidden("Cover");

    room = jw::CreateObject("Room")->AddComponent<RoomController>();
    // Only the left wall is given; the room skips missing walls, and one is enough to see the
    // scaling.
    room->leftWallTransform = jw::CreateObject("Wall");
    room->leftWallTransform->GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    body = jw::CreateObject("Player");
    auto* player = body->AddComponent<PlayerMovement>();
    player->playerTransform = body;
    spray = Hidden("Spray");
    hose = jw::CreateObject("Hose")->AddComponent<Cleaning>();
    hose->waterSpray = spray;
    jw::CreateObject("Game")->AddComponent<GameController>();
    // This frame also uses up the controller's own start, so a test that wants to hear the start
    // announcement needs another controller.
    StepFrame();  // every Start
  }
  static jw::SceneObject* Hidden(const char* name) {
    jw::SceneObject* o = jw::CreateObject(name);
    o->SetActive(false);
    return o;
  }
  // Destruction is only requested at first and the object lives on for a while, so an object
  // already marked for it counts as no level.
  LevelItem* Level() const {
    LevelItem* level = controller->createdLevel.Get();
    return level != nullptr && !level->GetSceneObject()->IsDestroyRequested() ? level : nullptr;
  }
  // The sequence runs on the owner's component, not on the controller. Its first part runs inside
  // this call, before any frame is stepped.
  void Show(int index) { owner->StartCoroutine(controller->ShowLevel(index)); }
  jw::Vector3 LeftWall() const { return room->leftWallTransform->GetTransform().Position(); }
  // Builds the log entry expected a number of frames after `start`, so the test has to set `start`
  // right before the action it times.
  std::string At(const char* what, long long framesAfter) const {
    return std::string(what) + "@" + std::to_string(start + framesAfter);
  }

  LevelController* controller = nullptr;
  RoomController* room = nullptr;
  jw::SceneObject* body = nullptr;
  jw::SceneObject* spray = nullptr;
  Cleaning* hose = nullptr;
  SequenceOwner* owner = nullptr;
  long long start = 0;
};

TEST_F(LevelControllerTest, StartHandsOnTheLevelsAndSetsSixtyFramesASecond) {
  // Set to another rate first, so the value read at the end must come from the controller's start.
  jw::Application::SetTargetFrameRate(120);
  std::shared_ptr<const LevelContainer> handed;
  jw::Subscription s(GameEvents::Current().levelsLoaded, [&](const std::shared_ptr<const LevelContainer>& l) { handed = l; });
  // The fixture's controller announced its levels before this subscription existed, so a second
  // one is made. Its list is set after the component is added but before the frame that starts it.
  jw::CreateObject("Second")->AddComponent<LevelController>()->levelDataContainer = controller->levelDataContainer;
  StepFrame();
  EXPECT_EQ(handed, controller->levelDataContainer);
  EXPECT_EQ(jw::Application::TargetFrameRate(), LevelController::kTargetFrameRate);
}

TEST_F(LevelControllerTest, ShowLevelBuildsOverFourFramesAndAnnouncesEachStep) {
  Announcements heard(GameEvents::Current());
  // Taken before the call, so the part that runs at once counts as frame 0 and the last one as
  // frame 3.
  start = engine.Clock().frameCount;
  Show(1);  // outdoor, size 2
  EXPECT_TRUE(controller->loadingScreen->ActiveSelf());
  EXPECT_EQ(Level(), nullptr);
  StepFrame();  // the object, the environment, the hose
  ASSERT_NE(Level(), nullptr);
  EXPECT_EQ(Level()->GetTransform().Parent(), &controller->levelContainer->GetTransform());
  EXPECT_EQ(controller->currentLevelIndex, 1);
  EXPECT_TRUE(controller->outdoorEnvironment->ActiveSelf());
  EXPECT_FALSE(controller->indoorEnvironment->ActiveSelf());
  EXPECT_EQ(hose->CurrentLevelItem(), Level());
  // The level object is there but play has not begun; the state changes only with the last frame.
  EXPECT_EQ(TempData::currentGameState, GameState::Menus);
  StepFrame();  // nothing
  EXPECT_EQ(LeftWall(), (jw::Vector3{5.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(controller->loadingScreen->ActiveSelf());
  StepFrame();  // the walls, the game state, the player, the cover
  // The wall at 5 times the level's size of 2.
  EXPECT_EQ(LeftWall(), (jw::Vector3{10.0f, 0.0f, 0.0f}));
  EXPECT_EQ(TempData::currentGameState, GameState::Playing);
  EXPECT_EQ(body->GetTransform().Position(), (jw::Vector3{1.0f, 0.0f, -3.0f}));
  EXPECT_NEAR(body->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_FALSE(controller->loadingScreen->ActiveSelf());
  // Entries from the same frame keep their order too: the game is announced as started before
  // loading is announced as over.
  EXPECT_EQ(heard.log, (std::vector<std::string>{At("loading", 0), At("built", 1), At("started", 3), At("loaded", 3)}));
}

TEST_F(LevelControllerTest, AnIndexOutsideTheListBuildsAndAnnouncesNothing) {
  Announcements heard(GameEvents::Current());
  // The nearest indices on either side of the valid 0 to 2. Three frames are stepped because a
  // valid index would have finished its sequence by then.
  for (const int index : {-1, 3}) {
    Show(index);
    StepFrame();
    StepFrame();
    StepFrame();
    EXPECT_EQ(Level(), nullptr) << index;
    EXPECT_FALSE(controller->loadingScreen->ActiveSelf()) << index;
  }
  EXPECT_TRUE(heard.log.empty());
  EXPECT_EQ(TempData::currentGameState, GameState::Menus);
}

TEST_F(LevelControllerTest, CloseLevelTurnsTheWaterOffAndUndoesTheLevelThenEndsTheGame) {
  Show(0);
  StepFrame();
  StepFrame();
  StepFrame();
  ASSERT_NE(Level(), nullptr);
  // Kept as a plain pointer because Level() answers null once destruction is requested. It may be
  // used only until the next frame is stepped.
  LevelItem* level = Level();
  hose->ToggleCleaning(true);
  ASSERT_TRUE(spray->ActiveSelf());
  Announcements heard(GameEvents::Current());
  start = engine.Clock().frameCount;
  bool waterOffWhenClosed = false;
  // Reads the hose inside the announcement, because checking after CloseLevel could not show that
  // the water went off before listeners heard of the closing.
  jw::Subscription s(GameEvents::Current().levelClosed, [&] { waterOffWhenClosed = !hose->IsWaterOn(); });
  controller->CloseLevel();
  EXPECT_FALSE(hose->IsWaterOn());
  EXPECT_FALSE(spray->ActiveSelf());
  EXPECT_TRUE(waterOffWhenClosed);
  EXPECT_TRUE(level->GetSceneObject()->IsDestroyRequested());
  EXPECT_FALSE(controller->indoorEnvironment->ActiveSelf());
  EXPECT_FALSE(controller->outdoorEnvironment->ActiveSelf());
  EXPECT_FALSE(controller->drivewayEnvironment->ActiveSelf());
  EXPECT_EQ(LeftWall(), (jw::Vector3{5.0f, 0.0f, 0.0f}));
  EXPECT_EQ(TempData::currentGameState, GameState::Menus);
  EXPECT_EQ(heard.log, (std::vector<std::string>{At("closed", 0), At("ended", 0)}));

  // Closing again, with no level object left: everything else still resets.
  StepFrame();
  // Drops the first closing's entries, so the second has to announce both events by itself.
  heard.log.clear();
  start = engine.Clock().frameCount;
  controller->CloseLevel();
  EXPECT_EQ(heard.log, (std::vector<std::string>{At("closed", 0), At("ended", 0)}));
  // A second reset must not move the wall again; it stays at 5.
  EXPECT_EQ(LeftWall(), (jw::Vector3{5.0f, 0.0f, 0.0f}));
}

// The first win of each level pays its gems, saved with the unlock; a replay pays none.
TEST_F(LevelControllerTest, TheFirstWinOfALevelPaysGemsOnceAndSavesThem) {
  jw::test::TempFolder folder;
  ASSERT_TRUE(jw::PreferenceStore::Current().Open(folder.Path()));
  jw::PreferenceStore::Current().DeleteAll();
  const int g = LevelController::kGemsForFirstCompletion;
  const int s = SaveData::kStartingGems;
  // Of the six wins only the first of 0, of 1 and of 5 pay, so the total ends at s + 3g. Level 5
  // lies past the list of three and is still paid, since a win is not checked against the list's
  // length.
  const struct {
    int won;
    int gems;
  } wins[] = {{0, s + g}, {0, s + g}, {1, s + 2 * g}, {0, s + 2 * g}, {5, s + 3 * g}, {1, s + 3 * g}};
  for (const auto& w : wins) {
    // Sets the index directly in place of playing the level; UnlockNextLevel takes the level just
    // won from it.
    controller->currentLevelIndex = w.won;
    controller->UnlockNextLevel();
    EXPECT_EQ(SaveData::Gems(), w.gems) << w.won;
    EXPECT_TRUE(SaveData::HasCompletedLevel(w.won));
    EXPECT_FALSE(jw::PreferenceStore::Current().HasUnsavedChanges()) << w.won;
  }
  // Level 2 was unlocked by winning level 1, but unlocked does not mean completed.
  EXPECT_FALSE(SaveData::HasCompletedLevel(2));
  EXPECT_FALSE(SaveData::HasCompletedLevel(-1));
}

// Each level shows its own place and only that one: the garage, the yard or the driveway.
TEST_F(LevelControllerTest, EachLevelShowsItsPlaceAlone) {
  struct Case {
    int level;
    bool garage, yard, driveway;
  };
  // Starts with the driveway and goes back to the lower levels, so a place left on by the level
  // before would show up as a second active one.
  for (const Case c : {Case{2, false, false, true}, Case{0, true, false, false}, Case{1, false, true, false}}) {
    Show(c.level);
    StepFrames(3);
    EXPECT_EQ(controller->indoorEnvironment->ActiveSelf(), c.garage) << c.level;
    EXPECT_EQ(controller->outdoorEnvironment->ActiveSelf(), c.yard) << c.level;
    EXPECT_EQ(controller->drivewayEnvironment->ActiveSelf(), c.driveway) << c.level;
    controller->CloseLevel();
    StepFrame();
  }
}

// The job's clock runs while the game is played and dirt is left, holds while the hose is
// held under a menu, and stops once the object is clean; a win keeps the time when it beats
// the level's best.
TEST_F(LevelControllerTest, TheClockTimesThePlayAndAWinKeepsTheBestTime) {
  jw::test::TempFolder folder;
  ASSERT_TRUE(jw::PreferenceStore::Current().Open(folder.Path()));
  jw::PreferenceStore::Current().DeleteAll();
  Show(0);
  StepFrames(3);  // playing from the fourth frame
  ASSERT_NE(Level(), nullptr);
  // Exactly 0: the frames spent building the level are not timed.
  EXPECT_EQ(controller->levelPlaySeconds, 0.0f);
  // The default step is a sixtieth of a second, so 60 frames make 1 second.
  StepFrames(60);
  EXPECT_NEAR(controller->levelPlaySeconds, 1.0f, 1e-3f);
  hose->SetPaused(true);
  // These two seconds would bring the clock to 3 if it did not hold.
  StepFrames(120);
  EXPECT_NEAR(controller->levelPlaySeconds, 1.0f, 1e-3f);
  hose->SetPaused(false);
  StepFrames(30);
  EXPECT_NEAR(controller->levelPlaySeconds, 1.5f, 1e-3f);
  Level()->CleanAll();
  // Half a second more after the object is clean; a clock still running would read 2.
  StepFrames(30);
  EXPECT_NEAR(controller->levelPlaySeconds, 1.5f, 1e-3f);
  controller->UnlockNextLevel();
  EXPECT_NEAR(SaveData::LevelBestTime(0), 1.5f, 1e-3f);
  EXPECT_FALSE(jw::PreferenceStore::Current().HasUnsavedChanges());  // saved with the unlock
  controller->CloseLevel();
  StepFrame();

  // A slower replay keeps the best; a faster one replaces it. A new level starts at 0.
  Show(0);
  StepFrames(3);
  EXPECT_EQ(controller->levelPlaySeconds, 0.0f);
  // Two seconds, slower than the best of 1.5, so this win must leave the best alone.
  StepFrames(120);
  controller->UnlockNextLevel();
  EXPECT_NEAR(SaveData::LevelBestTime(0), 1.5f, 1e-3f);
  // Writes the clock directly in place of playing a faster round.
  controller->levelPlaySeconds = 0.75f;
  controller->UnlockNextLevel();
  EXPECT_NEAR(SaveData::LevelBestTime(0), 0.75f, 1e-6f);
  // A level without a win reads as 0, so 0 stands for no time yet and not for an unbeatable best.
  EXPECT_EQ(SaveData::LevelBestTime(1), 0.0f);
  jw::PreferenceStore::Current().Close();
}

TEST_F(LevelControllerTest, AWinUnlocksTheNextLevelOnceAndNeverMovesTheLastUnlockedBack) {
  jw::test::TempFolder folder;
  ASSERT_TRUE(jw::PreferenceStore::Current().Open(folder.Path()));
  jw::PreferenceStore::Current().DeleteAll();
  // Level 3 is already open and is the last unlocked, as if the player had come back to replay
  // level 2.
  SaveData::UnlockLevel(3);
  SaveData::SetLastUnlockedLevel(3);
  // Winning 2 points at level 3, which is open, so the last unlocked stays 3. Winning 3 opens 4
  // and moves it on to 4; winning 7 moves it to 8.
  struct Case {
    int won;
    int lastUnlocked;
  };
  // Level 3 was unlocked already (a replay of 2); 4 was locked; past the list there is no bound.
  for (const Case c : {Case{2, 3}, Case{3, 4}, Case{7, 8}}) {
    // Leaves an unsaved change in every case, so the check below shows that the win saves even
    // when it unlocks nothing new.
    SaveData::SetGameOpens(SaveData::GameOpens() + 1);  // something waiting to be saved
    controller->currentLevelIndex = c.won;
    controller->UnlockNextLevel();
    EXPECT_FALSE(SaveData::IsLevelLocked(c.won + 1)) << c.won;
    EXPECT_EQ(SaveData::LastUnlockedLevel(), c.lastUnlocked) << c.won;
    EXPECT_FALSE(jw::PreferenceStore::Current().HasUnsavedChanges()) << c.won;
  }
  jw::PreferenceStore::Current().Close();
}

}  // namespace
