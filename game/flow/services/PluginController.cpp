/*
 * Translates advert service notices into the game's own terms. InitialiseAdverts creates the
 * manager and then registers one handler per notice. The handlers pass each notice on to the
 * game's events, the audio controller, the saved reward count or analytics.
 */
#include "game/flow/services/PluginController.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/model/save/SaveData.h"
#include "game/model/services/AudioController.h"
#include "game/model/services/KTAdvertManager.h"
#include "game/model/services/KTCloudManager.h"
#include "game/model/services/KTMediationUnit.h"
#include "game/model/services/RuntimeUtility.h"
#include "game/model/state/GameEvents.h"

using namespace jetwash;

namespace {

void OnAdvertBlocker(bool _block) { GameEvents::Current().advertBlocker.Invoke(_block); }

void OnBannerLabel(bool _visible) {
  // The event is raised from the queued action, not inside the advert callback; _visible is
  // captured by value so it outlives this call.
  RuntimeUtility::AddThreadSafeAction([_visible] { GameEvents::Current().bannerShown.Invoke(_visible); });
}

void OnRewardEarned(const std::string& _placement) {
  jw::Log::Info("Earned reward at placement \"" + _placement + "\"");
  // Saved before it is reported, so the event includes this reward: with 4 saved, the save becomes
  // 5 and the count sent is 5.
  SaveData::SetRewardedVideosWatched(SaveData::RewardedVideosWatched() + 1);
  KTCloudManager::Analytics().LogEvent(
      "RewardedVideo", {KTAnalyticsParameter("value", _placement),
                        KTAnalyticsParameter("count", static_cast<int64_t>(SaveData::RewardedVideosWatched()))});
}

void OnPaidImpression(const KTPaidAdImpressionData& d) {
  KTCloudManager::Analytics().LogPaidAdImpression(d.adSource, d.adUnitId, d.currency, d.value, d.valueMicros,
                                                  d.precision);
}

}  // namespace

void PluginController::InitialiseAdverts() {
  KTAdvertManager::Create({std::make_shared<PartnerAdsMediation>()});
  // Must come before the adds: without it, a second call would register OnRewardEarned twice and
  // count each reward double.
  KTAdvertManager::ClearAllListeners();
  KTAdvertManager::AddListenerAdvertBlocker(OnAdvertBlocker);
  KTAdvertManager::AddListenerAdvertOpening([] { AudioController::TempPauseAudio(true); });
  KTAdvertManager::AddListenerAdvertClosing([] { AudioController::TempPauseAudio(false); });
  KTAdvertManager::AddListenerBannerLabel(OnBannerLabel);
  KTAdvertManager::AddListenerRewardedEarnedReward(OnRewardEarned);
  KTAdvertManager::AddListenerOnPaidAdImpression(OnPaidImpression);
}
