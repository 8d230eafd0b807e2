// The one game loop and start-up (app/Game) as a front-end runs it, headless, in this process:
// every start goes through the preloader, which asks a new player for consent before play
// (answered on the form itself), starts the adverts when the answer comes and applies the saved
// quality; the autoplay answers the form as a player would; the frame's steps run in one order.
#include "app/Game.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/QualityController.h"
#include "game/model/save/PlayerSettings.h"
#include "game/model/save/SaveData.h"
#include "game/model/services/KTAdvertManager.h"
#include "game/model/services/KTConsentManagement.h"
#include "game/model/state/TempData.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameController.h"
#include "game/ui/MenuManager.h"
#include "game/ui/MenuSettings.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/game/ScriptedServices.h"

namespace {

// The headless backend with a finger: taps queued by the test arrive as the device's own
// events, one a frame, and every call the loop makes is written down.
// With `onChange` it stands for a window: unchanged frames may go undrawn.
class FingerPlatform : public jw::HeadlessPlatform {
 public:
  void PumpEvents() override {
    HeadlessPlatform::PumpEvents();
    calls.push_back("events");
    arrived = !pending.empty();
    if (pending.empty()) return;
    jw::Engine::Get().Service<jw::Input>().PushPointer(pending.front());
    pending.pop_front();
  }
  void EndFrame(const jw::FramePlan& plan) override {
    calls.push_back("present");
    plans.push_back(plan);
    HeadlessPlatform::EndFrame(plan);
  }
  bool DrawsOnChange() const override { return onChange; }
  bool EventsArrived() const override { return arrived; }
  std::deque<jw::PointerEvent> pending;
  std::vector<std::string> calls;
  std::vector<jw::FramePlan> plans;
  bool onChange = false;
  bool arrived = false;
};

// Writes "engine" into the calls each engine frame.
class FrameProbe : public jw::Component {
 public:
  std::vector<std::string>* calls = nullptr;

 protected:
  void Update() override { calls->push_back("engine"); }
};

jw::Button* ShownButton(const std::string& name) {
  for (jw::Button* b : jw::Engine::Get().FindObjectsOfType<jw::Button>()) {
    if (b->GetSceneObject()->Name() == name && b->GetSceneObject()->ActiveInHierarchy() && b->IsInteractable()) return b;
  }
  return nullptr;
}

MenuBase* TopMenu() {
  MenuManager* menus = MenuManager::Instance();
  MenuBase* top = menus != nullptr ? menus->Top() : nullptr;
  return top != nullptr && top->IsMenuShowing() ? top : nullptr;
}

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options.headless = true;
    jw::PreferenceStore::Current().Open(folder.Path());
    jw::PreferenceStore::Current().DeleteAll();
    returning = false;
  }
  void TearDown() override {
    game.reset();
    services.reset();
    jw::QualitySettings::SetQualityLevel(2);
    jw::PreferenceStore::Current().Close();
  }

  // A player who has played before and answered the consent form (saved once the game's
  // engine exists, before it starts).
  void ReturningPlayer() { returning = true; }

  // As a front-end starts it: the game's engine, then the scripted advert network on it; the
  // consent follows what the player stored, and the scenes' own form asks.
  void Start() {
    game = std::make_unique<Game>(platform, options);
    if (returning) {
      SaveData::SetFirstOpen(false);
      jw::PreferenceStore::Current().SetString(KTConsentManagement::kChoiceKey, "Consent");
    }
    game->adjustAutoplay = [](AutoplaySession::Settings& autoplay) { autoplay.out = nullptr; };
    services = std::make_unique<ScriptedServices>();
    services->SetConsent(std::nullopt);
    std::string error;
    ASSERT_TRUE(platform.Open(error)) << error;
    game->Init();
  }

  // Frames until `done` holds (checked after each), at most `frames`; false when it never did.
  bool RunUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (!game->Frame()) return false;
      if (done()) return true;
    }
    return false;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) game->Frame();
  }

  // A finger on the button's centre: pressed in the next frame, lifted in the one after.
  bool Tap(const std::string& name) {
    const jw::Button* b = ShownButton(name);
    if (b == nullptr) return false;
    const jw::Rect r = jw::RectOf(const_cast<jw::SceneObject*>(b->GetSceneObject()))->WorldRect();
    const jw::Vector2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    platform.pending.push_back({1, jw::PointerPhase::Press, at});
    platform.pending.push_back({1, jw::PointerPhase::Release, at});
    return true;
  }

  jw::test::TempFolder folder;
  Options options;
  FingerPlatform platform;
  std::unique_ptr<Game> game;
  std::unique_ptr<ScriptedServices> services;
  bool returning = false;
};

TEST_F(GameTest, ANewPlayerIsAskedForConsentBeforePlayAndTheAnswerStartsTheAdverts) {
  Start();
  ASSERT_TRUE(RunUntil([] { return ShownButton("ConsentDecline") != nullptr; }, 600));
  EXPECT_EQ(MenuManager::Instance(), nullptr) << "the main scene came before the consent form";
  EXPECT_FALSE(KTAdvertManager::IsCreated());
  // Unanswered, the form holds the game back.
  Run(300);
  EXPECT_EQ(MenuManager::Instance(), nullptr);
  ASSERT_TRUE(Tap("ConsentDecline"));
  ASSERT_TRUE(RunUntil([] { return TopMenu() != nullptr; }, 30));
  EXPECT_EQ(TopMenu(), MenuManager::Instance()->toolSelectionMenu.Get()) << "a new player's first screen";
  EXPECT_TRUE(KTConsentManagement::HasChoice());
  EXPECT_EQ(KTConsentManagement::Choice(), KTConsentChoice::DoNotConsent);
  EXPECT_TRUE(KTAdvertManager::IsCreated()) << "the answer did not start the adverts";
}

// The quality the renderer uses is the one saved, and the settings show that one.
TEST_F(GameTest, TheSavedQualityIsAppliedAndTheSettingsShowIt) {
  struct Case {
    const char* saved;  // nullptr: a first start
    int option;         // --quality, -1: none
    int applied;
    const char* shown;
  } cases[] = {
      {nullptr, -1, 2, "High"},   // the desktop's first choice
      {"Low", -1, 0, "Low"},
      {"Medium", -1, 1, "Medium"},
      {"Low", 2, 2, "High"},      // --quality is kept as the setting
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.saved != nullptr ? c.saved : "first start") + ", option " + std::to_string(c.option));
    TearDown();
    SetUp();
    ReturningPlayer();
    if (c.saved != nullptr) jw::PreferenceStore::Current().SetString(QualityController::kKey, c.saved);
    jw::QualitySettings::SetQualityLevel(c.applied == 0 ? 2 : 0);  // anything but the answer
    options.qualityLevel = c.option;
    Start();
    // Consent answered before: no form, no wait.
    ASSERT_TRUE(RunUntil([] { return MainMenuInteractive(); }, 60));
    EXPECT_TRUE(KTAdvertManager::IsCreated());
    EXPECT_EQ(jw::QualitySettings::GetQualityLevel(), c.applied);
    ASSERT_TRUE(Tap("SettingsButton"));
    ASSERT_TRUE(RunUntil([] { return TopMenu() == MenuManager::Instance()->settingsMenu.Get(); }, 10));
    const auto* settings = dynamic_cast<const MenuSettings*>(TopMenu());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->qualityStepper->valueText->GetText(), c.shown);
  }
}

TEST_F(GameTest, TheAutoplayAnswersTheConsentFormOnTheFormAndGoesOnToPlay) {
  options.autoplay = true;
  Start();
  bool formShown = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        formShown = formShown || ShownButton("ConsentDecline") != nullptr;
        return TopMenu() != nullptr && TopMenu() == MenuManager::Instance()->inGameMenu.Get();
      },
      3000));
  EXPECT_TRUE(formShown);
  EXPECT_TRUE(KTConsentManagement::HasChoice());
  EXPECT_EQ(KTConsentManagement::Choice(), KTConsentChoice::DoNotConsent);
  EXPECT_TRUE(KTAdvertManager::IsCreated());
}

// The same steps in the same order every frame, and the run ends where the options say.
TEST_F(GameTest, EveryFrameRunsItsStepsInOneOrderUntilTheRunIsOver) {
  options.scene = "gallery";
  options.frames = 2;
  Start();
  auto* probe = jw::CreateObject("Probe")->AddComponent<FrameProbe>();
  probe->calls = &platform.calls;
  game->draw = [this] { platform.calls.push_back("draw"); };
  game->afterFrame = [this] { platform.calls.push_back(game->Over() ? "after (last)" : "after"); };
  game->presented = [this] { platform.calls.push_back("presented"); };
  platform.calls.clear();
  platform.RunFrames([this] { return game->Frame(); });
  const std::vector<std::string> frame = {"events", "engine", "draw", "after", "present", "presented"};
  std::vector<std::string> expected = frame;
  expected.insert(expected.end(), frame.begin(), frame.end());
  expected[9] = "after (last)";
  EXPECT_EQ(platform.calls, expected);
  EXPECT_EQ(game->FrameCount(), 2);
  // A quit asked for ends the run before another frame.
  jw::Application::Quit();
  EXPECT_FALSE(game->Frame());
  jw::Application::ClearQuitRequest();
  EXPECT_EQ(game->FrameCount(), 2);
}

// The loop as a window runs it: an idle main menu draws nothing and waits, the player's tap
// draws at once, the menu's animation after it at the menu's pace, a level every frame at the
// display's rate; headless every frame is drawn (the tests above).
TEST_F(GameTest, AWindowsIdleMenuDrawsNothingTillATapAndALevelDrawsEveryFrame) {
  platform.onChange = true;
  ReturningPlayer();
  Start();
  int drawn = 0;
  game->draw = [&drawn] { ++drawn; };
  ASSERT_TRUE(RunUntil([] { return MainMenuInteractive(); }, 600));
  EXPECT_GT(drawn, 0);
  ASSERT_TRUE(RunUntil([this] { return game->LastPlan().pace == jw::FramePace::Idle; }, 600)) << "the menu never settled";
  const int settled = drawn;
  Run(20);
  EXPECT_EQ(drawn, settled);
  for (size_t i = platform.plans.size() - 20; i < platform.plans.size(); ++i) {
    EXPECT_FALSE(platform.plans[i].draw);
    EXPECT_EQ(platform.plans[i].pace, jw::FramePace::Idle);
  }

  // A tap on the settings button: its frames are drawn at once, the menu opens, the loop idles.
  ASSERT_TRUE(Tap("SettingsButton"));
  Run(2);
  EXPECT_TRUE(platform.plans[platform.plans.size() - 2].draw);
  EXPECT_TRUE(platform.plans.back().draw);
  EXPECT_NE(game->LastPlan().pace, jw::FramePace::Idle);
  ASSERT_TRUE(RunUntil([this] { return game->LastPlan().pace == jw::FramePace::Idle; }, 600));
  ASSERT_NE(TopMenu(), nullptr);
  EXPECT_EQ(TopMenu(), MenuManager::Instance()->settingsMenu.Get());

  // A tween on what shows: every frame it moves is drawn, at the menu's pace, then idle again.
  jw::Tweens::Scale(TopMenu()->GetTransform(), 1.1f, 0.2f);
  const size_t tweened = platform.plans.size();
  ASSERT_TRUE(RunUntil([this] { return game->LastPlan().pace == jw::FramePace::Idle; }, 600));
  int animated = 0;
  for (size_t i = tweened; i < platform.plans.size(); ++i) {
    if (!platform.plans[i].draw) continue;
    ++animated;
    EXPECT_EQ(platform.plans[i].pace, jw::FramePace::Animation);
  }
  EXPECT_GE(animated, 11);  // 0.2 s of 1/60 s frames

  // A level: every frame drawn, at the display's rate.
  auto* controller = jw::Engine::Get().FindObjectOfType<GameController>();
  ASSERT_NE(controller, nullptr);
  controller->StartGame();
  const size_t playing = platform.plans.size();
  Run(10);
  for (size_t i = playing; i < platform.plans.size(); ++i) {
    EXPECT_TRUE(platform.plans[i].draw);
    EXPECT_EQ(platform.plans[i].pace, jw::FramePace::Display);
  }
  // Back in the menus the level's last picture is replaced.
  controller->EndGame();
  Run(1);
  EXPECT_TRUE(game->LastFrameDrawn());
}

}  // namespace
