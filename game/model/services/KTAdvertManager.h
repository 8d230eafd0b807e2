// Entry to the advert service: Create starts the mediated network (it may run more than
// once), Banner/Interstitial/Rewarded reach the three formats, and six listener kinds hear
// what happens until ClearAllListeners. The network's answers arrive on its worker thread;
// the facade moves them to the main thread through RuntimeUtility, so every listener and
// callback runs on the main thread (RuntimeUtility::Install must have been called).
// Until Create runs, every request fails. The network, the presenter, the formats and the
// listeners are the current engine's (its GameContext); the network stops with it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/model/services/IAdvertNetwork.h"
#include "game/model/services/IAdvertPresenter.h"
#include "game/model/services/KTBanner.h"
#include "game/model/services/KTInterstitial.h"
#include "game/model/services/KTMediationUnit.h"
#include "game/model/services/KTPaidAdImpressionData.h"
#include "game/model/services/KTRewarded.h"

class KTAdvertManager {
 public:
  static void Create(const std::vector<std::shared_ptr<KTMediationUnit>>& _units);
  static bool IsCreated();

  static KTBanner& Banner();
  static KTInterstitial& Interstitial();
  static KTRewarded& Rewarded();

  static void AddListenerAdvertBlocker(std::function<void(bool)> listener);
  static void AddListenerBannerLabel(std::function<void(bool)> listener);
  static void AddListenerAdvertOpening(std::function<void()> listener);
  static void AddListenerAdvertClosing(std::function<void()> listener);
  static void AddListenerRewardedEarnedReward(std::function<void(const std::string&)> listener);
  static void AddListenerOnPaidAdImpression(std::function<void(const KTPaidAdImpressionData&)> listener);
  static void ClearAllListeners();

  // The network (LocalAdvertNetwork unless replaced) and the on-screen presenter
  // (InstantAdvertPresenter unless the interface installed one). nullptr restores the default.
  static void SetNetwork(std::shared_ptr<IAdvertNetwork> network);
  static void SetPresenter(std::shared_ptr<IAdvertPresenter> presenter);
  static IAdvertNetwork* Network();  // null before Create
  static std::shared_ptr<IAdvertPresenter> Presenter();

  // Raised by the formats (main thread).
  static void NotifyAdvertBlocker(bool block);
  static void NotifyBannerLabel(bool visible);
  static void NotifyAdvertOpening();
  static void NotifyAdvertClosing();
  static void NotifyRewardedEarnedReward(const std::string& placement);
  static void NotifyPaidAdImpression(const KTPaidAdImpressionData& data);

  // A network request not answered within this many seconds of the engine's unscaled time
  // counts as "no advert", so a network that never answers cannot leave the blocker up for
  // good; its late answer is dropped. 10 s by default, well past the 4 s a rewarded request
  // may wait.
  static void SetAnswerTimeout(double seconds);
  static double AnswerTimeout();
};
