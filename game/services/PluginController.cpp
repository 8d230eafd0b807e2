/*
 * Connects the advert service's notifications to the menus, audio, save data and analytics.
 * InitialiseAdverts creates the service, clears its listeners and then adds the handlers. The
 * handlers keep no state of their own: those that touch the menus look up the menu manager when
 * they run and do nothing if there is none.
 */
#include "game/services/PluginController.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/persistence/SaveData.h"
#include "game/services/AudioController.h"
#include "game/services/KTAdvertManager.h"
#include "game/services/KTCloudManager.h"
#include "game/services/KTMediationUnit.h"
#include "game/services/RuntimeUtility.h"
#include "game/ui/MenuManager.h"

namespace {

void OnAdvertBlocker(bool _block) {
  MenuManager* menus = MenuManager::Instance();
  if (menus == nullptr) return;
  if (jw::SceneObject* panel = menus->advertBlockerPanel.Get()) panel->SetActive(_block);
}

void OnBannerLabel(bool _visible) {
  // Runs when the main-thread queue is next drained. The menus are looked up inside the action
  // because they may have changed or gone by then.
  RuntimeUtility::AddThreadSafeAction([_visible] {
    MenuManager* menus = MenuManager::Instance();
    if (menus == nullptr) return;
    if (jw::SceneObject* frame = menus->bannerAdObject.Get()) frame->SetActive(_visible);
    menus->UpdateCurrentMenuSafeZone();
  });
}

void OnRewardEarned(const std::string& _placement) {
  jw::Log::Info("Earned reward at placement \"" + _placement + "\"");
  // Raised before the event is built, so the reported count includes the advert just watched.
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
  // Must come before the adds: on a second call the old handlers would otherwise remain and one
  // reward would be counted twice.
  KTAdvertManager::ClearAllListeners();
  KTAdvertManager::AddListenerAdvertBlocker(OnAdvertBlocker);
  KTAdvertManager::AddListenerAdvertOpening([] { AudioController::TempPauseAudio(true); });
  KTAdvertManager::AddListenerAdvertClosing([] { AudioController::TempPauseAudio(false); });
  KTAdvertManager::AddListenerBannerLabel(OnBannerLabel);
  KTAdvertManager::AddListenerRewardedEarnedReward(OnRewardEarned);
  KTAdvertManager::AddListenerOnPaidAdImpression(OnPaidImpression);
}
