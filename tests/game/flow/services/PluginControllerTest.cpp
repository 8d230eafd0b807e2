// The advert start-up: the service starts, and however often it runs each notification has one
// handler: rewards are counted and reported once, the blocker and the banner frame follow.
#include "game/flow/services/PluginController.h"

#include <gtest/gtest.h>

#include <variant>

#include "game/model/save/SaveData.h"
#include "game/model/services/KTAdvertManager.h"
#include "tests/support/game/ScriptedServices.h"
#include "game/ui/MenuManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/game/model/services/ServicesFixture.h"

namespace {

class PluginControllerTest : public jw::test::ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    services = std::make_unique<ScriptedServices>();
  }
  // Releases the services first and runs the base teardown last, the reverse of SetUp, so the
  // object made on top of the base fixture does not outlive it.
  void TearDown() override {
    services.reset();
    ServicesFixture::TearDown();
  }
  std::unique_ptr<ScriptedServices> services;
};

// One reward is sent after two start-ups. Had the second start-up added another handler, the same
// reward would be counted twice and give 2 videos watched and two events instead of one of each.
TEST_F(PluginControllerTest, TwoStartsLeaveOneHandlerForEachNotification) {
  PluginController::InitialiseAdverts();
  PluginController::InitialiseAdverts();
  EXPECT_TRUE(KTAdvertManager::IsCreated());
  KTAdvertManager::NotifyRewardedEarnedReward("LevelEndVideoCoins");
  EXPECT_EQ(SaveData::RewardedVideosWatched(), 1);
  const auto events = services->EventsNamed("RewardedVideo");
  ASSERT_EQ(events.size(), 1u);
  const auto* count = events[0].Find("count");
  ASSERT_NE(count, nullptr);
  // std::get throws when the variant holds another type, so the count has to be stored as int64_t
  // and not as a plain int or a double.
  EXPECT_EQ(std::get<int64_t>(*count), 1);
  const auto* placement = events[0].Find("value");
  ASSERT_NE(placement, nullptr);
  EXPECT_EQ(std::get<std::string>(*placement), "LevelEndVideoCoins");
}

TEST_F(PluginControllerTest, BlockerAndBannerFrameFollowTheService) {
  auto* menus = jw::CreateObject("Menus")->AddComponent<MenuManager>();
  jw::SceneObject* blocker = jw::CreateObject("Blocker");
  jw::SceneObject* banner = jw::CreateObject("Banner");
  // Both objects start inactive, so an active state seen later comes from a notification. The
  // blocker is checked right after each call, while the banner needs one frame step first.
  blocker->SetActive(false);
  banner->SetActive(false);
  menus->advertBlockerPanel = blocker;
  menus->bannerAdObject = banner;
  PluginController::InitialiseAdverts();
  KTAdvertManager::NotifyAdvertBlocker(true);
  EXPECT_TRUE(blocker->ActiveSelf());
  KTAdvertManager::NotifyAdvertBlocker(false);
  EXPECT_FALSE(blocker->ActiveSelf());
  KTAdvertManager::NotifyBannerLabel(true);
  EXPECT_FALSE(banner->ActiveSelf());  // handed to the main thread's queue
  StepFrame();
  EXPECT_TRUE(banner->ActiveSelf());
}

}  // namespace
