/*
 * Checks how advert requests are answered, by comparing the exact order of listener notifications
 * and request callbacks. A request goes from the manager to a replaceable network, and its answer
 * is handled when the engine steps a frame, so tests call Show, step, then compare the log. Three
 * networks are used: a silent one for the timeout, a scripted one with fixed outcomes, and a local
 * one that answers from a worker thread. Where a test chooses its network or timeout, it does so
 * before Create.
 */
#include "game/model/services/KTAdvertManager.h"

#include <string>
#include <thread>
#include <vector>

#include "game/model/services/LocalAdvertNetwork.h"
#include "tests/support/game/ScriptedServices.h"
#include "tests/game/model/services/ServicesFixture.h"

using namespace jetwash;

namespace {

// Records every notification and callback in order.
class KTAdvertManagerTest : public jw::test::ServicesFixture {
 protected:
  // The base fixture is set up first, then the listeners are added, so the log already records
  // when a test creates its adverts.
  void SetUp() override {
    ServicesFixture::SetUp();
    Listen();
  }
  // The listeners write into this fixture's log through the captured pointer. Each kind has its
  // own text, which lets one vector comparison check both what was sent and in which order.
  void Listen() {
    KTAdvertManager::AddListenerAdvertBlocker([this](bool b) { log.push_back(b ? "block" : "unblock"); });
    KTAdvertManager::AddListenerBannerLabel([this](bool b) { log.push_back(b ? "label on" : "label off"); });
    KTAdvertManager::AddListenerAdvertOpening([this] { log.push_back("opening"); });
    KTAdvertManager::AddListenerAdvertClosing([this] { log.push_back("closing"); });
    KTAdvertManager::AddListenerRewardedEarnedReward([this](const std::string& p) { log.push_back("earned " + p); });
    KTAdvertManager::AddListenerOnPaidAdImpression(
        [this](const KTPaidAdImpressionData& d) { log.push_back("paid " + d.adUnitId); });
  }
  // The two callbacks count separately, so a test can tell a request answered twice from one
  // answered once. The thread id is kept to prove that callbacks arrive on the test's own thread
  // even when the network answers from another.
  void ShowRewarded(const std::string& placement = "MainMenuVideoCoins") {
    KTAdvertManager::Rewarded().Show(
        placement,
        [this] {
          ++completed;
          callbackThread = std::this_thread::get_id();
          log.push_back("complete");
        },
        [this] {
          ++failed;
          callbackThread = std::this_thread::get_id();
          log.push_back("fail");
        });
  }
  void Create() { KTAdvertManager::Create({std::make_shared<PartnerAdsMediation>()}); }
  // True from the first answer onwards and not reset by a new request, so a test with several
  // requests has to reset the counts or compare them.
  bool Settled() const { return completed + failed > 0; }

  std::vector<std::string> log;
  int completed = 0;
  int failed = 0;
  std::thread::id callbackThread;
};

using Log = std::vector<std::string>;

// A network that takes every request and never answers (a stalled SDK); it answers only when
// told to, late.
class SilentNetwork : public IAdvertNetwork {
 public:
  void Start(const std::vector<std::shared_ptr<KTMediationUnit>>&) override {}
  // Keeps the answer function instead of calling it, so the test can deliver it after the timeout.
  // The size of the list is also the number of requests made.
  void RequestAdvert(KTAdFormat, std::function<void(bool)> answer) override { answers.push_back(std::move(answer)); }
  void Consume(KTAdFormat) override {}
  KTPaidAdImpressionData Impression(KTAdFormat) const override { return {}; }
  void Stop() override {}
  std::vector<std::function<void(bool)>> answers;
};

TEST_F(KTAdvertManagerTest, ANetworkThatNeverAnswersFailsTheRewardedAfterTheTimeout) {
  auto network = std::make_shared<SilentNetwork>();
  KTAdvertManager::SetNetwork(network);
  KTAdvertManager::SetAnswerTimeout(1.0);
  Create();
  ShowRewarded();
  // The timeout runs on the engine's unscaled time: a paused game waits it out too.
  engine.Clock().timeScale = 0.0f;
  // Two frames of 0.45 make 0.9, just under the timeout of 1.0; the 0.2 that follows brings it to
  // 1.1.
  StepFrames(2, 0.45);
  EXPECT_FALSE(Settled()) << "0.9 s is not yet the timeout";
  StepFrame(0.2);
  ASSERT_TRUE(Settled()) << "the blocker would stay up for good";
  EXPECT_EQ(failed, 1);
  // Nothing was shown, so there is no opening or closing, but the blocker must still be lifted,
  // and before the failure callback runs.
  EXPECT_EQ(log, (Log{"block", "unblock", "fail"}));
  EXPECT_FALSE(KTAdvertManager::Rewarded().IsBusy());
  // The late answer changes nothing; the next request is asked afresh.
  ASSERT_EQ(network->answers.size(), 1u);
  // A late success must not complete a request that has already failed. The two frames after it
  // give a queued answer time to surface.
  network->answers[0](true);
  StepFrame();
  StepFrame();
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(log.size(), 3u);
  // The timed-out request must not leave the manager busy: a second entry in the network's list
  // shows that this one was really passed on.
  ShowRewarded();
  EXPECT_EQ(network->answers.size(), 2u);
}

TEST_F(KTAdvertManagerTest, RewardedSuccessRunsOnlyTheCompletionOnTheMainThread) {
  ScriptedServices services;
  Create();
  ShowRewarded();
  EXPECT_EQ(log, (Log{"block"}));  // nothing else inside Show
  StepFrame();
  // The reward and the removal of the blocker both come after the advert has closed, and the
  // completion comes last, so game code in it runs with the screen already unblocked.
  EXPECT_EQ(log, (Log{"block", "opening", "closing", "paid scripted-rewarded", "earned MainMenuVideoCoins",
                      "unblock", "complete"}));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(callbackThread, std::this_thread::get_id());
  // Further frames would reveal a callback that is delivered a second time.
  StepFrames(3);
  EXPECT_EQ(completed + failed, 1);
}

TEST_F(KTAdvertManagerTest, ScriptedFailureRunsOnlyTheFailure) {
  ScriptedServices services;
  Create();
  services.SetNextRewardedResult(false);
  ShowRewarded();
  StepFrame();
  EXPECT_EQ(log, (Log{"block", "unblock", "fail"}));
  ShowRewarded();  // the script was for one advert only
  StepFrame();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(failed, 1);
}

TEST_F(KTAdvertManagerTest, ClosingEarlyEarnsNothing) {
  ScriptedServices services;
  Create();
  // The advert does open here, so the impression is still reported as paid; only the earned
  // notification is absent, and the request ends in the failure callback.
  services.SetNextRewardedOutcome(KTAdvertOutcome::Closed);
  ShowRewarded();
  StepFrame();
  EXPECT_EQ(log, (Log{"block", "opening", "closing", "paid scripted-rewarded", "unblock", "fail"}));
}

TEST_F(KTAdvertManagerTest, BeforeCreateEveryRewardedFails) {
  ShowRewarded();
  // Even a request that cannot succeed is not failed inside Show; the callback waits for the next
  // frame, so callers can rely on it coming later.
  EXPECT_EQ(failed, 0);
  StepFrame();
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(completed, 0);
}

TEST_F(KTAdvertManagerTest, ASecondRequestWhileOneIsUnderWayFailsAlone) {
  ScriptedServices services;
  Create();
  ShowRewarded("LevelEndVideoCoins");
  // The refused request must not disturb the first: one advert is shown, and its placement proves
  // that it is the earlier one.
  ShowRewarded("LevelSelectionUnlock");
  StepFrame();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(services.AdvertPresenter().shown.size(), 1u);
  EXPECT_EQ(services.AdvertPresenter().shown[0].second, "LevelEndVideoCoins");
}

TEST_F(KTAdvertManagerTest, ClearAllListenersSilencesEveryKind) {
  ScriptedServices services;
  Create();
  // Only the listeners are removed. The callbacks passed to Show belong to the request and still
  // run, which is why the log holds just the completion.
  KTAdvertManager::ClearAllListeners();
  ShowRewarded();
  KTAdvertManager::Banner().Show();
  StepFrame();
  EXPECT_EQ(log, (Log{"complete"}));
}

TEST_F(KTAdvertManagerTest, InterstitialShowsWhenReadyAndIsSkippedOtherwise) {
  ScriptedServices services;
  Create();
  KTAdvertManager::Interstitial().Show();
  StepFrame();
  EXPECT_EQ(log, (Log{"opening", "closing", "paid scripted-other"}));
  log.clear();
  // The refusal is queued ahead of the request it should meet. The interstitial is then skipped
  // without any notification, rather than shown later.
  services.Network().QueueAnswer(KTAdFormat::Interstitial, false);
  KTAdvertManager::Interstitial().Show();
  StepFrame();
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(KTAdvertManager::Interstitial().IsShowing());
}

TEST_F(KTAdvertManagerTest, BannerShowsOnceLoadedAndHides) {
  ScriptedServices services;
  Create();
  KTBanner& banner = KTAdvertManager::Banner();
  banner.Show();
  // Asking again while the first load is under way must not send a second request, as the count of
  // 1 below confirms.
  banner.Show();
  EXPECT_FALSE(banner.IsBannerShowing());
  StepFrame();
  EXPECT_TRUE(banner.IsBannerShowing());
  EXPECT_TRUE(services.AdvertPresenter().bannerVisible);
  EXPECT_EQ(services.Network().RequestCount(KTAdFormat::Banner), 1);
  // Hiding takes effect at once, with no frame needed, unlike showing, which waits for the load.
  banner.Hide();
  EXPECT_FALSE(banner.IsBannerShowing());
  EXPECT_EQ(log, (Log{"label on", "paid scripted-other", "label off"}));

  const jw::Vector2 canvas{1080.0f, 1920.0f};
  // The height follows the canvas height alone: the share of 1920. The padded height adds the y
  // value of the second argument, here 20.
  EXPECT_FLOAT_EQ(banner.GetNonPaddedHeight(canvas), 1920.0f * KTBanner::kHeightShareOfCanvas);
  EXPECT_FLOAT_EQ(banner.GetPaddedHeight(canvas, {1080.0f, 20.0f}), 1920.0f * KTBanner::kHeightShareOfCanvas + 20.0f);
}

TEST_F(KTAdvertManagerTest, ABannerHiddenWhileLoadingNeverAppears) {
  ScriptedServices services;
  Create();
  KTAdvertManager::Banner().Show();
  // Hide has to cancel the pending show, since the load still finishes in the next frame and would
  // otherwise put the banner up.
  KTAdvertManager::Banner().Hide();
  StepFrame();
  EXPECT_FALSE(KTAdvertManager::Banner().IsBannerShowing());
  EXPECT_TRUE(log.empty());
}

// The local network answers from its worker thread in real time.
class LocalNetworkTest : public KTAdvertManagerTest {
 protected:
  // The second setting is how long an advert takes to load and the third is how long a request
  // waits for it. The network goes in before Create.
  void Use(LocalAdvertNetwork::Settings settings) {
    KTAdvertManager::SetNetwork(std::make_shared<LocalAdvertNetwork>(settings));
    // The frames stepped while waiting for the worker must not count as the network's silence.
    KTAdvertManager::SetAnswerTimeout(1e9);
    Create();
  }
};

TEST_F(LocalNetworkTest, RewardedWaitsForTheLoadingAdvert) {
  Use({LocalAdvertNetwork::Fill::Normal, 0.05, 4.0});
  ShowRewarded();
  // The worker answers in real time, so frames are stepped until the callback has run; the thread
  // check below then proves the answer was handed over to this thread.
  ASSERT_TRUE(StepUntil([this] { return Settled(); }));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(callbackThread, std::this_thread::get_id());
  EXPECT_EQ(log.back(), "complete");
}

TEST_F(LocalNetworkTest, RewardedFailsWhenTheAdvertLoadsTooLate) {
  // Loading takes 30.0 while the request waits only 0.05, so the wait runs out first.
  Use({LocalAdvertNetwork::Fill::Normal, 30.0, 0.05});
  ShowRewarded();
  ASSERT_TRUE(StepUntil([this] { return Settled(); }));
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(completed, 0);
}

TEST_F(LocalNetworkTest, FailingAndUnavailableNetworksFailEveryRewarded) {
  for (const auto fill : {LocalAdvertNetwork::Fill::AlwaysFail, LocalAdvertNetwork::Fill::Unavailable}) {
    // Without this reset the second round would count as settled straight away from the first
    // round's failure.
    completed = failed = 0;
    Use({fill, 0.0, 0.05});
    ShowRewarded();
    ASSERT_TRUE(StepUntil([this] { return Settled(); }));
    EXPECT_EQ(failed, 1) << static_cast<int>(fill);
    EXPECT_EQ(completed, 0) << static_cast<int>(fill);
  }
}

TEST_F(LocalNetworkTest, EveryRequestOfARunGetsExactlyOneAnswer) {
  Use({LocalAdvertNetwork::Fill::Normal, 0.001, 0.5});
  for (int i = 0; i < 20; ++i) {
    // Settled() stays true after the first request, so each round waits for the total to rise
    // instead.
    const int before = completed + failed;
    ShowRewarded();
    ASSERT_TRUE(StepUntil([&] { return completed + failed > before; }));
  }
  // Extra frames catch a duplicate answer to the last request, which would lift the total above
  // 20.
  StepFrames(3);
  EXPECT_EQ(completed + failed, 20);
  EXPECT_EQ(completed, 20);
}

TEST_F(LocalNetworkTest, BannerAppearsAfterItsLoad) {
  Use({LocalAdvertNetwork::Fill::Normal, 0.05, 4.0});
  KTAdvertManager::Banner().Show();
  ASSERT_TRUE(StepUntil([] { return KTAdvertManager::Banner().IsBannerShowing(); }));
  // Only the first entry is checked, since other notifications may follow the label.
  EXPECT_EQ(log.front(), "label on");
}

}  // namespace
