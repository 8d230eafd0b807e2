// The game controller alone, without a menu: the game state its three operations set and what
// they announce, the per-frame clock, and the advert start one second after the scene starts.
#include "game/flow/GameController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/model/services/KTAdvertManager.h"
#include "game/model/state/GameEvents.h"
#include "game/model/state/TempData.h"
#include "tests/game/model/services/ServicesFixture.h"
#include "tests/support/game/ScriptedServices.h"

using namespace jetwash;

namespace {

// The scripted services are created after the base fixture is set up and before the controller
// exists, and are released before the base is torn down, so they live wholly inside it.
class GameControllerTest : public jw::test::ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    services = std::make_unique<ScriptedServices>();
    game = jw::CreateObject("GameController")->AddComponent<GameController>();
  }
  void TearDown() override {
    services.reset();
    ServicesFixture::TearDown();
  }
  std::unique_ptr<ScriptedServices> services;
  GameController* game = nullptr;
};

TEST_F(GameControllerTest, TheThreeOperationsSetTheStateAndStartAndEndAnnounce) {
  // One list for both events, so it records their order as well as their number. It is declared
  // before the subscriptions, whose callbacks hold it by reference, and is therefore destroyed
  // after them.
  std::vector<std::string> heard;
  jw::Subscription started(GameEvents::Current().gameStarted, [&] { heard.push_back("started"); });
  jw::Subscription ended(GameEvents::Current().gameEnded, [&] { heard.push_back("ended"); });
  EXPECT_EQ(GameController::Instance(), game);
  EXPECT_EQ(TempData::currentGameState, GameState::Menus);
  game->StartGame();
  EXPECT_EQ(TempData::currentGameState, GameState::Playing);
  game->PauseGame();
  EXPECT_EQ(TempData::currentGameState, GameState::Paused);
  EXPECT_EQ(heard, (std::vector<std::string>{"started"}));  // pausing announces nothing
  game->EndGame();
  EXPECT_EQ(TempData::currentGameState, GameState::Menus);
  EXPECT_EQ(heard, (std::vector<std::string>{"started", "ended"}));
}

TEST_F(GameControllerTest, EndGameShowsADueConsentFormBeforeTheScreensHearTheEnd) {
  struct Case {
    KTConsentStatus status;
    int formsBeforeTheEnd;
  };
  for (const Case c : {Case{KTConsentStatus::Required, 1}, Case{KTConsentStatus::Obtained, 0}}) {
    // Both cases share the presenter, so the count starts again from zero.
    services->ConsentPresenter().timesShown = 0;
    services->SetConsent(c.status);
    // If the end is never announced, -1 remains and matches neither expected count.
    int formsSeen = -1;
    // The count is taken inside the listener. Read after EndGame returned, it could not tell
    // whether the form came before or after the announcement.
    jw::Subscription ended(GameEvents::Current().gameEnded, [&] { formsSeen = services->ConsentPresenter().timesShown; });
    game->StartGame();
    game->EndGame();
    EXPECT_EQ(formsSeen, c.formsBeforeTheEnd) << static_cast<int>(c.status);
  }
}

TEST_F(GameControllerTest, EveryFrameMarksTheClockStaleAndCopiesTheFrameTime) {
  StepFrame();  // Start
  // Reading the clock clears the stale mark. Without this call the flag could still be set from
  // the frame before, and the check below would prove nothing.
  TempData::DateTimeNow();
  ASSERT_FALSE(TempData::dateTimeNowDirty);
  StepFrame(0.05);
  EXPECT_TRUE(TempData::dateTimeNowDirty);
  EXPECT_FLOAT_EQ(TempData::deltaTime, 0.05f);
}

TEST_F(GameControllerTest, AdvertsStartOneSecondAfterTheSceneOnlyWhenConsentAllows) {
  struct Case {
    KTConsentStatus status;
    bool started;
  };
  for (const Case c : {Case{KTConsentStatus::Obtained, true}, Case{KTConsentStatus::Pending, false}}) {
    SCOPED_TRACE(static_cast<int>(c.status));
    // Declared before the services and the controller of the case, so the engine is there when
    // they are made and is destroyed after the services.
    jw::Engine fresh;  // each case a game of its own: no adverts started yet
    ScriptedServices scripted;
    scripted.SetConsent(c.status);
    jw::CreateObject("GameController")->AddComponent<GameController>();
    const auto step = [&fresh](int frames) {
      for (int i = 0; i < frames; ++i) fresh.RunFrame(0.02);
    };
    // The first of the 50 frames runs Start; the other 49 x 0.02 s make 0.98 s, just short of the
    // second.
    step(50);  // Start, then 0.98 s
    EXPECT_FALSE(KTAdvertManager::IsCreated());
    // Two more frames bring it to 1.02 s, just past the second.
    step(2);
    EXPECT_EQ(KTAdvertManager::IsCreated(), c.started);
    // Two seconds more, enough for a repeated request to show itself in the Pending case.
    step(100);
    EXPECT_EQ(KTAdvertManager::IsCreated(), c.started);  // asked once, not again
  }
}

}  // namespace
