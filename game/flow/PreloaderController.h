// The preloader's start-up: culture and screen sleep when created; then the spinning icon,
// analytics and remote configuration, the quality level, the target frame rate, advert consent
// settled within a bounded wait (3 s, then at most nine polls a quarter of a second apart), the
// adverts started when consent allows (and again when a consent form is dismissed), and the
// main scene loaded in the background with a "{0}%" label, its switch held while a consent
// form is open. Main thread only.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

class PreloaderController : public jw::Component {
 public:
  jw::Handle<jw::SceneObject> loadingIconTransform;
  jw::Handle<jw::Text> loadPercentileText;
  std::shared_ptr<jw::AsyncOperation> loadGameOp;

  // "{0}%" of a load progress from 0 to 1, truncated to whole percent.
  static std::string PercentText(float _progress);

  static constexpr int kTargetFrameRate = 120;
  static constexpr float kIconTurnSeconds = 2.0f;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  jw::Coroutine StartUp();
  void SpinIcon();
};
