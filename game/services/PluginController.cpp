#include "game/services/PluginController.h"

#include <cstdint>
#include <functional>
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

// Made once and kept for the run, so every registration uses the same handlers.
struct Handlers {
  std::function<void(bool)> advertBlocker = [](bool b) {
    if (MenuManager* m = MenuManager::Instance()) {
      if (jw::SceneObject* panel = m->advertBlockerPanel.Get()) panel->SetActive(b);
    }
  };
  std::function<void()> advertOpening = [] { AudioController::TempPauseAudio(true); };
  std::function<void()> advertClosing = [] { AudioController::TempPauseAudio(false); };
  std::function<void(bool)> bannerLabel = [](bool b) {
    RuntimeUtility::AddThreadSafeAction([b] {
      MenuManager* m = MenuManager::Instance();
      if (m == nullptr) return;
      if (jw::SceneObject* frame = m->bannerAdObject.Get()) frame->SetActive(b);
      m->UpdateCurrentMenuSafeZone();
    });
  };
  std::function<void(const std::string&)> earnedReward = [](const std::string& placement) {
    jw::Log::Info("Earned reward at placement \"" + placement + "\"");
    SaveData::SetRewardedVideosWatched(SaveData::RewardedVideosWatched() + 1);
    KTCloudManager::Analytics().LogEvent(
        "RewardedVideo", {{"value", placement}, {"count", static_cast<int64_t>(SaveData::RewardedVideosWatched())}});
  };
  std::function<void(const KTPaidAdImpressionData&)> paidImpression = [](const KTPaidAdImpressionData& d) {
    KTCloudManager::Analytics().LogPaidAdImpression(d.adSource, d.adUnitId, d.currency, d.value, d.valueMicros,
                                                    d.precision);
  };
};

const Handlers& TheHandlers() {
  static const Handlers handlers;
  return handlers;
}

}  // namespace

void PluginController::InitialiseAdverts() {
  KTAdvertManager::Create({std::make_shared<PartnerAdsMediation>()});
  KTAdvertManager::ClearAllListeners();
  const Handlers& h = TheHandlers();
  KTAdvertManager::AddListenerAdvertBlocker(h.advertBlocker);
  KTAdvertManager::AddListenerAdvertOpening(h.advertOpening);
  KTAdvertManager::AddListenerAdvertClosing(h.advertClosing);
  KTAdvertManager::AddListenerBannerLabel(h.bannerLabel);
  KTAdvertManager::AddListenerRewardedEarnedReward(h.earnedReward);
  KTAdvertManager::AddListenerOnPaidAdImpression(h.paidImpression);
}
