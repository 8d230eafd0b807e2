/*
 * Checks what PluginController::InitialiseAdverts() connects to the advert manager: reward
 * counting with its analytics, the blocker panel, the banner frame and the muting of sound. Each
 * test creates ScriptedServices before that call, then shows an advert or sends a KTAdvertManager
 * notification and looks at the outcome. The blocker panel changes within the call, while the
 * banner frame waits for the next frame.
 */
#include "game/services/PluginController.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "game/services/AudioController.h"
#include "game/services/ScriptedServices.h"
#include "tests/game/ui/UiFixture.h"

namespace {

using namespace jw;

class PluginControllerTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    manager = MakeManager(MakeMenu("Main"));
    manager->advertBlockerPanel = CreateObject("Blocker", &canvas->GetTransform());
    // Both objects start hidden, so a later active state can only come from a notification.
    manager->advertBlockerPanel->SetActive(false);
    manager->bannerAdObject = CreateObject("BannerFrame", &canvas->GetTransform());
    manager->bannerAdObject->SetActive(false);
    StepFrame();
  }
  MenuManager* manager = nullptr;
};

TEST_F(PluginControllerTest, TwiceStillGivesOneRewardEventPerReward) {
  ScriptedServices services;
  PluginController::InitialiseAdverts();
  // If the second call added its handlers again, one reward would raise the watched count to 2 and
  // log two RewardedVideo events.
  PluginController::InitialiseAdverts();
  bool paid = false;
  KTAdvertManager::Rewarded().Show("LevelEnd", [&] { paid = true; }, [] {});
  ASSERT_TRUE(StepUntil([&] { return paid; }));
  EXPECT_EQ(SaveData::RewardedVideosWatched(), 1);
  const auto events = services.EventsNamed("RewardedVideo");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(std::get<std::string>(*events[0].Find("value")), "LevelEnd");
  EXPECT_EQ(std::get<int64_t>(*events[0].Find("count")), 1);
  EXPECT_EQ(services.EventsNamed(KTCloudAnalytics::kPaidAdImpressionEvent).size(), 1u);
}

TEST_F(PluginControllerTest, TheBlockerShowsWhileAnAdvertHoldsTheScreen) {
  ScriptedServices services;
  PluginController::InitialiseAdverts();
  KTAdvertManager::NotifyAdvertBlocker(true);
  EXPECT_TRUE(manager->advertBlockerPanel->ActiveSelf());
  KTAdvertManager::NotifyAdvertBlocker(false);
  EXPECT_FALSE(manager->advertBlockerPanel->ActiveSelf());
}

TEST_F(PluginControllerTest, TheBannerFrameIsSetOnTheMainThread) {
  ScriptedServices services;
  PluginController::InitialiseAdverts();
  // The change goes through the main-thread queue even when the notification comes from the main
  // thread itself.
  KTAdvertManager::NotifyBannerLabel(true);
  EXPECT_FALSE(manager->bannerAdObject->ActiveSelf());  // handed over, not yet run
  StepFrame();
  EXPECT_TRUE(manager->bannerAdObject->ActiveSelf());
}

TEST_F(PluginControllerTest, AFullScreenAdvertWithSoundOffLeavesSilence) {
  ScriptedServices services;
  PluginController::InitialiseAdverts();
  // Closing an advert must return to the player's own setting, not to full volume. With sound off
  // the volume goes 0, 0; with sound on the same two calls give 0, then 1.
  AudioController::SetAudioEnabled(false);
  KTAdvertManager::NotifyAdvertOpening();
  EXPECT_EQ(AudioListener::Volume(), 0.0f);
  KTAdvertManager::NotifyAdvertClosing();
  EXPECT_EQ(AudioListener::Volume(), 0.0f);
  AudioController::SetAudioEnabled(true);
  KTAdvertManager::NotifyAdvertOpening();
  EXPECT_EQ(AudioListener::Volume(), 0.0f);
  KTAdvertManager::NotifyAdvertClosing();
  EXPECT_EQ(AudioListener::Volume(), 1.0f);
}

}  // namespace
