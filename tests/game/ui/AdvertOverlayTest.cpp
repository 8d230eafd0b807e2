/*
 * Drives the full-screen advert overlay through its countdown and checks which outcome its
 * callback receives. Most tests show an advert with a recording callback, step frames to move the
 * countdown, close it by a simulated press or a direct call, and compare the recorded outcomes.
 * The last two install the overlay and reach it through the advert manager, where it presents
 * rewarded adverts and draws the strip behind the banner.
 */
#include "game/ui/AdvertOverlay.h"

#include <gtest/gtest.h>

#include "tests/game/ui/UiFixture.h"

using namespace jetwash;

namespace jw {
namespace {

class AdvertOverlayTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    overlay = AdvertOverlay::Build();
    StepFrame();
  }
  void PressClose() {
    // The press goes through the input feed at the button's centre instead of calling the handler,
    // so anything drawn above the button would catch it and the test would notice.
    const Vector2 at = overlay->closeButton->GetComponent<RectTransform>()->WorldRect().Center();
    feed.Press(0, at).Release(0, at);
    feed.Frame();
  }
  AdvertOverlay* overlay = nullptr;
  std::vector<KTAdvertOutcome> outcomes;
  // Outcomes are appended in the order they arrive, so the vector shows how often a callback ran
  // as well as what it got.
  std::function<void(KTAdvertOutcome)> Record() {
    return [this](KTAdvertOutcome o) { outcomes.push_back(o); };
  }
};

TEST_F(AdvertOverlayTest, RewardedPaysOnlyAfterTheCountdown) {
  overlay->ShowFullScreenAdvert(KTAdFormat::Rewarded, "LevelEndVideoCoins", Record());
  EXPECT_TRUE(overlay->panel->ActiveSelf());
  EXPECT_EQ(overlay->titleText->GetText(), "Double coins");
  EXPECT_EQ(overlay->countdownText->GetText(), "Reward in 5");
  // 60 frames of 0.05 s take 3 s off the 5 s countdown, which leaves 2. Closing at this point
  // gives Closed and no reward.
  StepFrames(60, 0.05);  // 3 s
  EXPECT_EQ(overlay->countdownText->GetText(), "Reward in 2");
  PressClose();
  EXPECT_EQ(outcomes, std::vector<KTAdvertOutcome>{KTAdvertOutcome::Closed});
  EXPECT_FALSE(overlay->panel->ActiveSelf());

  overlay->ShowFullScreenAdvert(KTAdFormat::Rewarded, "MainMenuVideoCoins", Record());
  // 110 frames of 0.05 s make 5.5 s, safely past the 5 s countdown, so closing now counts as
  // Completed.
  StepFrames(110, 0.05);
  PressClose();
  EXPECT_EQ(outcomes.back(), KTAdvertOutcome::Completed);
}

// The player reads what the advert brings, never the name the game asked for it under.
TEST_F(AdvertOverlayTest, TitleSaysWhatWatchingBringsNotThePlacement) {
  // Two rewarded placements have titles of their own. An unlisted or empty placement falls back to
  // the general title for its format.
  const struct {
    KTAdFormat format;
    const char* placement;
    const char* title;
  } cases[] = {{KTAdFormat::Rewarded, "MainMenuVideoCoins", "Free coins"},
               {KTAdFormat::Rewarded, "LevelEndVideoCoins", "Double coins"},
               {KTAdFormat::Rewarded, "LevelSelectionUnlock", "Reward video"},
               {KTAdFormat::Rewarded, "", "Reward video"},
               {KTAdFormat::Interstitial, "", "Advertisement"}};
  for (const auto& c : cases) {
    overlay->ShowFullScreenAdvert(c.format, c.placement, Record());
    EXPECT_EQ(overlay->titleText->GetText(), c.title) << c.placement;
    // Each advert has to be closed before the next case, because a request made while one is
    // showing fails.
    overlay->CloseOnClick();
  }
}

TEST_F(AdvertOverlayTest, CountdownRunsOnRealTime) {
  Time::SetTimeScale(0.0f);
  overlay->ShowFullScreenAdvert(KTAdFormat::Interstitial, "", Record());
  // This is 3.5 s of frame time at a time scale of zero. A countdown on scaled time would not have
  // moved at all.
  StepFrames(70, 0.05);
  EXPECT_EQ(overlay->SecondsLeft(), 0.0f);
  EXPECT_EQ(overlay->countdownText->GetText(), "Close to continue");
  Time::SetTimeScale(1.0f);
  overlay->CloseOnClick();
  EXPECT_EQ(outcomes, std::vector<KTAdvertOutcome>{KTAdvertOutcome::Completed});
}

TEST_F(AdvertOverlayTest, OverlayIsAboveAFullScreenBlocker) {
  // Centred at 960, 540 and sized 1920 by 1080, the blocker covers the whole canvas, the close
  // button included. The press reaches the button only if the overlay is above it.
  SceneObject* blocker = test::MakeElement("Blocker", canvas->GetTransform(), {960, 540}, {1920, 1080});
  blocker->AddComponent<Image>();
  overlay->ShowFullScreenAdvert(KTAdFormat::Interstitial, "", Record());
  StepFrames(70, 0.05);
  PressClose();
  EXPECT_EQ(outcomes, std::vector<KTAdvertOutcome>{KTAdvertOutcome::Completed});
}

TEST_F(AdvertOverlayTest, SecondAdvertWhileShowingFailsAndDestroyAnswersTheFirst) {
  overlay->ShowFullScreenAdvert(KTAdFormat::Rewarded, "a", Record());
  overlay->ShowFullScreenAdvert(KTAdFormat::Rewarded, "b", Record());
  // The one outcome so far belongs to the second request, which is refused at once. The first
  // advert stays up and has not been answered yet.
  EXPECT_EQ(outcomes, std::vector<KTAdvertOutcome>{KTAdvertOutcome::Failed});
  Destroy(overlay->GetSceneObject());
  StepFrame();
  EXPECT_EQ(outcomes.size(), 1u);  // not from inside the teardown
  // The first advert's answer is held back until the frame after the teardown, so its callback
  // does not run while objects are being destroyed.
  StepFrame();
  EXPECT_EQ(outcomes, (std::vector<KTAdvertOutcome>{KTAdvertOutcome::Failed, KTAdvertOutcome::Failed}));
}

TEST_F(AdvertOverlayTest, InstalledOverlayPresentsTheRewardedAdvert) {
  overlay->Install();
  KTAdvertManager::SetNetwork(std::make_shared<test::ReadyNetwork>());
  KTAdvertManager::Create({});
  bool paid = false;
  bool failed = false;
  KTAdvertManager::Rewarded().Show("MainMenuVideoCoins", [&] { paid = true; }, [&] { failed = true; });
  // The overlay is checked one frame after the manager was asked, not straight after the call.
  StepFrame();
  ASSERT_TRUE(overlay->IsShowing());
  StepFrames(110, 0.05);
  PressClose();
  EXPECT_TRUE(paid);
  EXPECT_FALSE(failed);
  // Without the overlay the presenter answers Failed at once.
  Destroy(overlay->GetSceneObject());
  StepFrame();
  // The callbacks now write the opposite values, so a reward paid by mistake would clear the flag
  // while a failure sets the other one.
  KTAdvertManager::Rewarded().Show("MainMenuVideoCoins", [&] { paid = false; }, [&] { failed = true; });
  StepFrames(2);
  EXPECT_TRUE(failed);
}

TEST_F(AdvertOverlayTest, BannerStripFollowsTheBanner) {
  overlay->Install();
  ShowBannerNow();
  EXPECT_TRUE(overlay->bannerStrip->ActiveSelf());
  // The strip sits on the bottom edge, at y 0, and its height is the banner's share of the 1080
  // units of canvas height.
  const Rect strip = RectOf(overlay->bannerStrip.Get())->WorldRect();
  EXPECT_NEAR(strip.height, 1080.0f * KTBanner::kHeightShareOfCanvas, 1e-2f);
  EXPECT_NEAR(strip.y, 0.0f, 1e-3f);
  KTAdvertManager::Banner().Hide();
  EXPECT_FALSE(overlay->bannerStrip->ActiveSelf());
}

}  // namespace
}  // namespace jw
