/*
 * Turns an advert request from a banner, interstitial or rewarded format into something on screen
 * and into events for listeners. A format calls Request, which asks the network, moves the answer
 * to the main-thread queue and settles it once, either by that answer or by the deadline. The
 * format's handler then drives the presenter and raises the Notify events. The network, presenter,
 * formats and listeners share one State held by the current GameContext. Until Create has run,
 * Network() gives null and requests are answered with false.
 */
#include "game/model/services/KTAdvertManager.h"

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/model/GameContext.h"
#include "game/model/services/LocalAdvertNetwork.h"
#include "game/model/services/RuntimeUtility.h"

using namespace jetwash;

namespace {

struct State {
  // The game is over: its network stops (and so answers nothing more) even if someone else
  // still holds it.
  ~State() {
    if (network) network->Stop();
  }

  // Null until SetNetwork or Create fills it; read through Network(), which also looks at
  // `created`.
  std::shared_ptr<IAdvertNetwork> network;
  std::shared_ptr<IAdvertPresenter> presenter;
  bool created = false;
  double answerTimeout = 10.0;
  KTBanner banner;
  KTInterstitial interstitial;
  KTRewarded rewarded;
  jw::Event<bool> advertBlocker;
  jw::Event<bool> bannerLabel;
  jw::Event<> advertOpening;
  jw::Event<> advertClosing;
  jw::Event<const std::string&> rewardedEarnedReward;
  jw::Event<const KTPaidAdImpressionData&> paidAdImpression;
};

// Looked up anew on each call, so these static functions serve whichever game's context is
// current.
State& S() { return GameContext::Current().State<State>(); }

// One request's answer, settled once on the main thread: by the network or by the deadline.
struct PendingAnswer {
  std::function<void(bool)> onMain;
  double deadline = 0.0;  // the engine's unscaled time
  const char* format = "";
  bool settled = false;

  // The flag is set before onMain runs, so an answer and a deadline that both arrive, or a nested
  // call, still run onMain once.
  void Settle(bool ready) {
    if (settled) return;
    settled = true;
    onMain(ready);
  }
};

// Checks the deadline once a frame (main thread) until the answer is in.
void WatchDeadline(const std::shared_ptr<PendingAnswer>& pending) {
  RuntimeUtility::AddThreadSafeAction([pending] {
    if (pending->settled) return;
    // Queues itself again while time is left. With the default 10 s, a request made at 100 has
    // deadline 110: a check at 109.9 queues another, a check at 110 settles with false.
    if (jw::Time::UnscaledTime() < pending->deadline) {
      WatchDeadline(pending);
      return;
    }
    jw::Log::Error(std::string("Adverts: the network did not answer a ") + pending->format + " request in time; no advert");
    pending->Settle(false);
  });
}

const char* FormatName(KTAdFormat format) {
  switch (format) {
    case KTAdFormat::Banner: return "banner";
    case KTAdFormat::Interstitial: return "interstitial";
    case KTAdFormat::Rewarded: return "rewarded";
  }
  // Reached only by a value outside the three cases.
  return "advert";
}

// Asks the network and runs `onMain(ready)` on the main thread with the answer, or with false
// when none came within the answer timeout.
void Request(KTAdFormat format, std::function<void(bool)> onMain) {
  IAdvertNetwork* network = KTAdvertManager::Network();
  auto pending = std::make_shared<PendingAnswer>();
  pending->onMain = std::move(onMain);
  pending->format = FormatName(format);
  // The timeout is read once here, so a later SetAnswerTimeout affects new requests only.
  pending->deadline = jw::Time::UnscaledTime() + S().answerTimeout;
  // The network may answer on its own thread: the answer goes to this game's queue.
  auto deliver = [pending, queue = RuntimeUtility::CurrentQueue()](bool ready) {
    // The queue was captured on the calling thread; the shared PendingAnswer keeps onMain alive
    // until the queued action has run, even after the deadline has settled it.
    queue->Add([pending, ready] { pending->Settle(ready); });
  };
  // No network: the refusal takes the same queue as a real answer, so callers see one order of
  // events. No deadline watch is needed, as the answer is already queued.
  if (network == nullptr) {
    deliver(false);
    return;
  }
  network->RequestAdvert(format, std::move(deliver));
  WatchDeadline(pending);
}

void ReportImpression(KTAdFormat format) {
  if (IAdvertNetwork* network = KTAdvertManager::Network()) KTAdvertManager::NotifyPaidAdImpression(network->Impression(format));
}

}  // namespace

// ---- manager ----

void KTAdvertManager::Create(const std::vector<std::shared_ptr<KTMediationUnit>>& _units) {
  State& s = S();
  // A network installed through SetNetwork before Create is kept.
  if (!s.network) s.network = std::make_shared<LocalAdvertNetwork>();
  s.network->Start(_units);
  if (!s.created) {
    std::string names;
    for (const auto& unit : _units) {
      // Null units are skipped and the names joined with commas; a single PartnerAdsMediation logs
      // as "adverts started (PartnerAds)".
      if (unit) names += (names.empty() ? "" : ", ") + unit->NetworkName();
    }
    jw::Log::Info("KTAdvertManager: adverts started (" + (names.empty() ? std::string("no partner") : names) + ")");
  }
  // Set after Start, so during the first Create Network() still gives null while the network is
  // starting.
  s.created = true;
}

bool KTAdvertManager::IsCreated() { return S().created; }
KTBanner& KTAdvertManager::Banner() { return S().banner; }
KTInterstitial& KTAdvertManager::Interstitial() { return S().interstitial; }
KTRewarded& KTAdvertManager::Rewarded() { return S().rewarded; }

void KTAdvertManager::AddListenerAdvertBlocker(std::function<void(bool)> l) { S().advertBlocker.Subscribe(std::move(l)); }
void KTAdvertManager::AddListenerBannerLabel(std::function<void(bool)> l) { S().bannerLabel.Subscribe(std::move(l)); }
void KTAdvertManager::AddListenerAdvertOpening(std::function<void()> l) { S().advertOpening.Subscribe(std::move(l)); }
void KTAdvertManager::AddListenerAdvertClosing(std::function<void()> l) { S().advertClosing.Subscribe(std::move(l)); }
void KTAdvertManager::AddListenerRewardedEarnedReward(std::function<void(const std::string&)> l) {
  S().rewardedEarnedReward.Subscribe(std::move(l));
}
void KTAdvertManager::AddListenerOnPaidAdImpression(std::function<void(const KTPaidAdImpressionData&)> l) {
  S().paidAdImpression.Subscribe(std::move(l));
}

// Drops the listeners only: a pending request or an advert on screen carries on, and its later
// events reach whoever subscribes afterwards.
void KTAdvertManager::ClearAllListeners() {
  State& s = S();
  s.advertBlocker.Clear();
  s.bannerLabel.Clear();
  s.advertOpening.Clear();
  s.advertClosing.Clear();
  s.rewardedEarnedReward.Clear();
  s.paidAdImpression.Clear();
}

void KTAdvertManager::NotifyAdvertBlocker(bool block) { S().advertBlocker.Invoke(block); }
void KTAdvertManager::NotifyBannerLabel(bool visible) { S().bannerLabel.Invoke(visible); }
void KTAdvertManager::NotifyAdvertOpening() { S().advertOpening.Invoke(); }
void KTAdvertManager::NotifyAdvertClosing() { S().advertClosing.Invoke(); }
void KTAdvertManager::NotifyRewardedEarnedReward(const std::string& placement) { S().rewardedEarnedReward.Invoke(placement); }
void KTAdvertManager::NotifyPaidAdImpression(const KTPaidAdImpressionData& data) { S().paidAdImpression.Invoke(data); }

void KTAdvertManager::SetNetwork(std::shared_ptr<IAdvertNetwork> network) {
  State& s = S();
  // Passing the network already in place must not stop it.
  if (s.network && s.network != network) s.network->Stop();
  s.network = std::move(network);
  // The units given to Create are not kept, so a network installed afterwards is started with a
  // fresh PartnerAdsMediation.
  if (s.network && s.created) s.network->Start({std::make_shared<PartnerAdsMediation>()});
}

void KTAdvertManager::SetPresenter(std::shared_ptr<IAdvertPresenter> presenter) { S().presenter = std::move(presenter); }

// The pointer is borrowed from State, so use it at once rather than hold it across a SetNetwork.
IAdvertNetwork* KTAdvertManager::Network() { return S().created ? S().network.get() : nullptr; }

std::shared_ptr<IAdvertPresenter> KTAdvertManager::Presenter() {
  if (!S().presenter) S().presenter = std::make_shared<InstantAdvertPresenter>();
  return S().presenter;
}

void KTAdvertManager::SetAnswerTimeout(double seconds) { S().answerTimeout = seconds; }
double KTAdvertManager::AnswerTimeout() { return S().answerTimeout; }

// ---- banner ----

void KTBanner::Show() {
  wanted = true;
  // A Show during loading only renews `wanted`; the request under way will serve it.
  if (showing || loading) return;
  loading = true;
  // Numbers the request so that OnLoaded can tell a current answer from an outdated one. Show
  // takes 1, Hide during loading moves the count to 2, the next Show takes 3: answer 1 is then
  // ignored and answer 3 accepted.
  const unsigned request = ++requestCount;
  Request(KTAdFormat::Banner, [this, request](bool ready) { OnLoaded(ready, request); });
}

void KTBanner::OnLoaded(bool ready, unsigned request) {
  // Must come before `loading` is touched, or an outdated answer would mark the newer request as
  // finished.
  if (request != requestCount) return;
  loading = false;
  // After a refusal nothing is retried; the next Show asks again because `loading` is now false.
  if (!ready || !wanted || showing) return;
  showing = true;
  KTAdvertManager::Presenter()->SetBannerVisible(true);
  KTAdvertManager::NotifyBannerLabel(true);
  ReportImpression(KTAdFormat::Banner);
}

void KTBanner::Hide() {
  wanted = false;
  if (loading) {
    loading = false;
    ++requestCount;  // the late answer is dropped
  }
  // Hiding a banner that never appeared raises no label event, so listeners hear false only for a
  // banner that was shown.
  if (!showing) return;
  showing = false;
  KTAdvertManager::Presenter()->SetBannerVisible(false);
  KTAdvertManager::NotifyBannerLabel(false);
}

float KTBanner::GetNonPaddedHeight(const jw::Vector2& _uiCanvasSize) const {
  // A canvas 1000 units high gives a strip of 80.
  return _uiCanvasSize.y * kHeightShareOfCanvas;
}

float KTBanner::GetPaddedHeight(const jw::Vector2& _uiCanvasSize, const jw::Vector2& _bannerLabelSize) const {
  return GetNonPaddedHeight(_uiCanvasSize) + _bannerLabelSize.y;
}

// ---- interstitial ----

void KTInterstitial::Show() {
  // Rewarded is busy from its request onwards, so an interstitial is refused while a rewarded
  // advert is still being fetched, too.
  if (showing || KTAdvertManager::Rewarded().IsBusy()) return;
  // Set at the request, not at the opening: IsShowing covers the wait for the network and keeps a
  // rewarded advert from starting meanwhile.
  showing = true;
  Request(KTAdFormat::Interstitial, [this](bool ready) { OnReady(ready); });
}

void KTInterstitial::OnReady(bool ready) {
  if (!ready) {
    showing = false;
    return;
  }
  // The network is looked up again because it may have been replaced while the answer was under
  // way.
  if (IAdvertNetwork* network = KTAdvertManager::Network()) network->Consume(KTAdFormat::Interstitial);
  KTAdvertManager::NotifyAdvertOpening();
  KTAdvertManager::Presenter()->ShowFullScreenAdvert(KTAdFormat::Interstitial, "", [this](KTAdvertOutcome outcome) {
    // Cleared before the closing event, so a closing listener may call Show again.
    showing = false;
    KTAdvertManager::NotifyAdvertClosing();
    // A failed presentation still raises the closing event to match the opening one, but reports
    // no impression.
    if (outcome != KTAdvertOutcome::Failed) ReportImpression(KTAdFormat::Interstitial);
  });
}

// ---- rewarded ----

struct KTRewarded::Request {
  std::string placement;
  std::function<void()> onComplete;
  std::function<void()> onFail;
  bool settled = false;
};

void KTRewarded::Show(const std::string& _placement, std::function<void()> _onComplete, std::function<void()> _onFail) {
  auto request = std::make_shared<Request>(Request{_placement, std::move(_onComplete), std::move(_onFail)});
  // Raised before any check, so a refused call raises it as well; Finish decides whether it may
  // come down again.
  KTAdvertManager::NotifyAdvertBlocker(true);
  if (busy || KTAdvertManager::Interstitial().IsShowing()) {
    // Another advert holds the screen: fail, but never from inside Show.
    RuntimeUtility::AddThreadSafeAction([this, request] { Finish(request, false); });
    return;
  }
  // Holds the format from the request until the refusal or the presenter's outcome; a second Show
  // in between takes the refusal path above.
  busy = true;
  ::Request(KTAdFormat::Rewarded, [this, request](bool ready) { OnReady(request, ready); });
}

void KTRewarded::OnReady(const std::shared_ptr<Request>& request, bool ready) {
  if (!ready) {
    // Must precede Finish, which lowers the blocker only when `busy` is false.
    busy = false;
    Finish(request, false);
    return;
  }
  if (IAdvertNetwork* network = KTAdvertManager::Network()) network->Consume(KTAdFormat::Rewarded);
  KTAdvertManager::NotifyAdvertOpening();
  KTAdvertManager::Presenter()->ShowFullScreenAdvert(
      KTAdFormat::Rewarded, request->placement, [this, request](KTAdvertOutcome outcome) {
        // A repeated outcome stops here; otherwise it could clear `busy` while a newer rewarded
        // advert is running.
        if (request->settled) return;
        busy = false;
        KTAdvertManager::NotifyAdvertClosing();
        if (outcome != KTAdvertOutcome::Failed) ReportImpression(KTAdFormat::Rewarded);
        // Only Completed earns the reward. Other outcomes end in onFail, though all but Failed
        // still report an impression. Listeners hear the closing first, then the impression, then
        // the reward, before the blocker is lowered and the caller's callback runs.
        const bool rewarded = outcome == KTAdvertOutcome::Completed;
        if (rewarded) KTAdvertManager::NotifyRewardedEarnedReward(request->placement);
        Finish(request, rewarded);
      });
}

void KTRewarded::Finish(const std::shared_ptr<Request>& request, bool rewarded) {
  if (request->settled) return;
  // Set before listeners and the callback run, so neither can finish the same request twice. The
  // callback comes last, when the blocker has been handled, and may be empty.
  request->settled = true;
  // A refused second request must not lift the blocker of the advert still on screen.
  if (!busy) KTAdvertManager::NotifyAdvertBlocker(false);
  const auto callback = rewarded ? request->onComplete : request->onFail;
  if (callback) callback();
}
