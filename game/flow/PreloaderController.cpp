#include "game/flow/PreloaderController.h"

#include <clocale>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/NumberFormat.h"
#include "game/flow/QualityController.h"
#include "game/model/state/SceneIds.h"
#include "game/model/state/WaitTimers.h"
#include "game/model/services/KTCloudManager.h"
#include "game/model/services/KTConsentManagement.h"
#include "game/model/services/KTRemoteConfigData.h"
#include "game/flow/services/PluginController.h"

std::string PreloaderController::PercentText(float _progress) {
  return jw::Format("{0}%", static_cast<int>(_progress * 100.0f));
}

void PreloaderController::Awake() {
  // The game formats its own numbers the en-GB way (NumberFormat); this keeps the C library's
  // number reading and writing (stored files, JSON) on '.' whatever the player's locale says.
  std::setlocale(LC_NUMERIC, "C");
  jw::Application::SetNeverSleep(true);
}

void PreloaderController::Start() { StartCoroutine(StartUp()); }

void PreloaderController::Update() {
  if (loadGameOp) {
    if (jw::Text* label = loadPercentileText.Get()) label->SetText(PercentText(loadGameOp->Progress()));
  }
}

void PreloaderController::SpinIcon() {
  jw::SceneObject* icon = loadingIconTransform.Get();
  if (icon == nullptr) return;
  // One whole turn every two seconds, linear, starting again from the top.
  jw::Transform* t = &icon->GetTransform();
  jw::Tweens::Value(0.0f, -360.0f, kIconTurnSeconds, [t](float z) { t->SetLocalEulerAngles({0.0f, 0.0f, z}); })
      ->SetEase(jw::Ease::Linear)
      .SetLoops(-1, jw::LoopType::Restart)
      .SetTarget(t)
      .SetLifeToken(icon->LifeToken());  // ends with the preloader's scene
}

jw::Coroutine PreloaderController::StartUp() {
  SpinIcon();
  co_await jw::NextFrame{};
  KTCloudManager::Create(KTRemoteConfigData::Instance());
  co_await jw::NextFrame{};
  // The online services start in the background (KTCloudManager, "production"); nothing
  // waits for them.
  QualityController::Instance()->InitialiseQualitySettings();
  jw::Application::SetTargetFrameRate(kTargetFrameRate);
  KTConsentManagement::AddListenerOnConsentDismissed(PluginController::InitialiseAdverts);
  if (KTConsentManagement::CanRequestAds()) {
    PluginController::InitialiseAdverts();
  } else {
    co_await WaitTimers::waitThreeSeconds;
    float counter = 0.0f;
    if (KTConsentManagement::CanUpdateConsentStatus() && !KTConsentManagement::ShouldShowConsentForm()) {
      co_await WaitTimers::waitZeroPointTwoFiveSeconds;
      for (;;) {
        counter += 0.5f;
        if (counter > 4.0f || !KTConsentManagement::CanUpdateConsentStatus() ||
            KTConsentManagement::ShouldShowConsentForm()) {
          break;
        }
        co_await WaitTimers::waitZeroPointTwoFiveSeconds;
      }
    }
  }
  if (KTConsentManagement::ShouldShowConsentForm()) KTConsentManagement::ShowConsentForm();
  co_await jw::NextFrame{};
  loadGameOp = jw::Engine::Get().Scenes().LoadSceneAsync(static_cast<int>(SceneIds::Ids::MainGame));
  if (loadGameOp) loadGameOp->SetAllowSceneActivation(false);
  while (KTConsentManagement::ConsentFormShowing()) co_await jw::NextFrame{};
  if (loadGameOp) loadGameOp->SetAllowSceneActivation(true);
}
