// The full-screen "advert" the local advert service shows in place of a real network's: a
// dark panel with a title saying what it brings (not the placement's internal name), a
// countdown and a close button, on its own canvas above everything else (also above the advert blocker). A rewarded advert pays only when the
// countdown has run out before it is closed; closing earlier answers Closed. An interstitial
// answers Completed when closed after its countdown, Closed before. The countdown runs on real
// time, so a paused game does not stall it. It also shows the banner strip while the banner
// is up. The answer is given exactly once; an overlay destroyed while showing answers Failed
// on the next frame (through the main-thread queue).
//
// Install() hands KTAdvertManager a presenter that reaches this component through a weak
// handle; with the component gone the presenter answers Failed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/model/services/IAdvertPresenter.h"

namespace jetwash {

class AdvertOverlay : public jw::Component {
 public:
  jw::Handle<jw::SceneObject> panel;
  jw::Handle<jw::Text> titleText;
  jw::Handle<jw::Text> countdownText;
  jw::Handle<jw::Button> closeButton;
  jw::Handle<jw::SceneObject> bannerStrip;
  float rewardedSeconds = 5.0f;
  float interstitialSeconds = 3.0f;

  // Builds the overlay's own canvas (sorting order kSortingOrder) and layout as a root object.
  static AdvertOverlay* Build();
  // Makes this overlay the advert service's presenter.
  void Install();

  void ShowFullScreenAdvert(KTAdFormat format, const std::string& placement, std::function<void(KTAdvertOutcome)> done);
  void SetBannerVisible(bool visible);
  // What the player reads over the advert, by its format and placement.
  static std::string Title(KTAdFormat format, const std::string& placement);
  bool IsShowing() const { return static_cast<bool>(pendingDone); }
  float SecondsLeft() const { return secondsLeft; }
  void CloseOnClick();

  static constexpr int kSortingOrder = 1000;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Finish(KTAdvertOutcome outcome);
  void WriteCountdown();

  std::function<void(KTAdvertOutcome)> pendingDone;
  KTAdFormat currentFormat = KTAdFormat::Interstitial;
  float secondsLeft = 0.0f;
  bool bound = false;
};

// The presenter KTAdvertManager holds: forwards to the overlay while it lives.
class AdvertOverlayPresenter : public IAdvertPresenter {
 public:
  explicit AdvertOverlayPresenter(AdvertOverlay* overlay) : overlay(overlay) {}
  void ShowFullScreenAdvert(KTAdFormat format, const std::string& placement,
                            std::function<void(KTAdvertOutcome)> done) override;
  void SetBannerVisible(bool visible) override;

 private:
  jw::Handle<AdvertOverlay> overlay;
};

}  // namespace jetwash
