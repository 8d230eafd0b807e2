#include "game/ui/AdvertOverlay.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/UiSystem.h"
#include "game/model/services/AudioController.h"
#include "game/model/services/KTAdvertManager.h"
#include "game/model/services/RuntimeUtility.h"

namespace jetwash {

namespace {

jw::SceneObject* Element(const std::string& name, jw::Transform& parent, jw::Vector2 anchor, jw::Vector2 size,
                         jw::Vector2 position = {}) {
  jw::SceneObject* o = jw::CreateObject(name, &parent);
  jw::RectOf(o)->Place(anchor, size, position);
  return o;
}

jw::Text* Label(const std::string& name, jw::Transform& parent, jw::Vector2 anchor, jw::Vector2 size, jw::Vector2 position,
                float fontSize, const std::string& text) {
  auto* t = Element(name, parent, anchor, size, position)->AddComponent<jw::Text>();
  t->SetFontSize(fontSize);
  t->SetText(text);
  return t;
}

}  // namespace

AdvertOverlay* AdvertOverlay::Build() {
  jw::SceneObject* root = jw::CreateObject("AdvertOverlay");
  root->SetActive(false);  // wire everything before it wakes
  auto* canvas = root->AddComponent<jw::Canvas>();
  canvas->SetSortingOrder(kSortingOrder);
  jw::RectOf(root);
  auto* overlay = root->AddComponent<AdvertOverlay>();

  jw::SceneObject* panel = jw::CreateObject("AdvertPanel", &root->GetTransform());
  jw::RectOf(panel)->Stretch();
  panel->AddComponent<jw::Image>()->SetColor({0.05f, 0.07f, 0.1f, 0.96f});  // takes every press
  overlay->panel = panel;
  // The dim covers the whole screen; what is read or pressed stays clear of notches.
  jw::SceneObject* safe = jw::CreateObject("AdvertSafeArea", &panel->GetTransform());
  jw::RectOf(safe)->Stretch();
  safe->AddComponent<jw::SafeAreaFitter>();
  overlay->titleText = Label("AdvertTitle", safe->GetTransform(), {0.5f, 0.5f}, {1400, 120}, {0, 160}, 72, "Advertisement");
  overlay->countdownText = Label("AdvertCountdown", safe->GetTransform(), {0.5f, 0.5f}, {1400, 90}, {0, 0}, 48, "");

  jw::SceneObject* close = Element("AdvertClose", safe->GetTransform(), {1.0f, 1.0f}, {130, 130}, {-95, -95});
  close->AddComponent<jw::Image>()->SetColor({0.9f, 0.9f, 0.9f, 1.0f});
  overlay->closeButton = close->AddComponent<jw::Button>();
  auto* x = Label("AdvertCloseLabel", close->GetTransform(), {0.5f, 0.5f}, {130, 130}, {}, 64, "X");
  x->SetColor(jw::Color::Black());
  panel->SetActive(false);

  // Banners sit on the safe area's bottom edge, where the menus leave room for them.
  jw::SceneObject* bannerSafe = jw::CreateObject("BannerSafeArea", &root->GetTransform());
  jw::RectOf(bannerSafe)->Stretch();
  bannerSafe->AddComponent<jw::SafeAreaFitter>();
  jw::SceneObject* banner = Element("BannerStrip", bannerSafe->GetTransform(), {0.5f, 0.0f}, {0, 0});
  jw::RectTransform* strip = jw::RectOf(banner);
  strip->SetAnchors({0.0f, 0.0f}, {1.0f, KTBanner::kHeightShareOfCanvas});
  strip->SetOffsetMin({0, 0});
  strip->SetOffsetMax({0, 0});
  auto* bannerImage = banner->AddComponent<jw::Image>();
  bannerImage->SetColor({0.95f, 0.75f, 0.1f, 1.0f});
  bannerImage->SetRaycastTarget(false);
  Label("BannerText", banner->GetTransform(), {0.5f, 0.5f}, {1200, 60}, {}, 36, "Advert")->SetColor(jw::Color::Black());
  banner->SetActive(false);
  overlay->bannerStrip = banner;

  root->SetActive(true);
  return overlay;
}

void AdvertOverlay::Install() { KTAdvertManager::SetPresenter(std::make_shared<AdvertOverlayPresenter>(this)); }

void AdvertOverlay::Start() {
  // Start is called by the engine and also by ShowFullScreenAdvert, in either order. Without this
  // flag the button would get two listeners, and a callback that opened another advert from the
  // first would have it closed at once by the second.
  if (bound) return;
  bound = true;
  // Nothing under a showing advert hears the back key.
  jw::UiSystem::Get().Events().AddBackKeyHolder(panel.Get(), kSortingOrder);
  if (jw::Button* b = closeButton.Get()) {
    const jw::Handle<AdvertOverlay> self(this);
    b->AddListener([self] {
      if (AdvertOverlay* o = self.Get()) o->CloseOnClick();
    });
  }
}

void AdvertOverlay::ShowFullScreenAdvert(KTAdFormat format, const std::string& placement,
                                         std::function<void(KTAdvertOutcome)> done) {
  if (pendingDone) {
    // One advert at a time: the second cannot be shown.
    if (done) done(KTAdvertOutcome::Failed);
    return;
  }
  Start();  // bind the button even when the first advert comes before the first frame
  pendingDone = done ? std::move(done) : [](KTAdvertOutcome) {};
  currentFormat = format;
  secondsLeft = format == KTAdFormat::Rewarded ? rewardedSeconds : interstitialSeconds;
  if (jw::Text* t = titleText.Get()) t->SetText(Title(format, placement));
  WriteCountdown();
  if (jw::SceneObject* p = panel.Get()) p->SetActive(true);
}

std::string AdvertOverlay::Title(KTAdFormat format, const std::string& placement) {
  // The placement names where the game asked, which means nothing to the player; the title says
  // what watching brings.
  if (format != KTAdFormat::Rewarded) return "Advertisement";
  if (placement == "MainMenuVideoCoins") return "Free coins";
  if (placement == "LevelEndVideoCoins") return "Double coins";
  return "Reward video";
}

void AdvertOverlay::SetBannerVisible(bool visible) {
  if (jw::SceneObject* b = bannerStrip.Get()) b->SetActive(visible);
}

void AdvertOverlay::Update() {
  if (!pendingDone) return;
  // Back closes the advert once it may be closed, as a phone's back does; before that it is
  // swallowed.
  if (jw::UiSystem::Get().Events().BackPressedFor(panel.Get()) && secondsLeft <= 0.0f) {
    CloseOnClick();
    return;
  }
  if (secondsLeft <= 0.0f) return;
  secondsLeft -= jw::Time::UnscaledDeltaTime();
  // Held at exactly zero, so SecondsLeft never reports a negative time. From then on Update
  // returns before this point, and the closing text is written once.
  if (secondsLeft < 0.0f) secondsLeft = 0.0f;
  WriteCountdown();
}

void AdvertOverlay::WriteCountdown() {
  jw::Text* t = countdownText.Get();
  if (t == nullptr) return;
  // Rounded up, so 2.1 seconds left reads 3 and 0.2 reads 1. Zero appears only when secondsLeft is
  // zero, so the closing text and the Completed outcome begin together.
  const int whole = static_cast<int>(std::ceil(secondsLeft));
  if (currentFormat == KTAdFormat::Rewarded) {
    t->SetText(whole > 0 ? "Reward in " + std::to_string(whole) : std::string("Reward earned - close to collect"));
  } else {
    t->SetText(whole > 0 ? "Closes in " + std::to_string(whole) : std::string("Close to continue"));
  }
}

void AdvertOverlay::CloseOnClick() {
  // A press with no advert open makes no sound and gives no answer.
  if (!pendingDone) return;
  AudioController::PlayButtonClick();
  Finish(secondsLeft <= 0.0f ? KTAdvertOutcome::Completed : KTAdvertOutcome::Closed);
}

// Order matters here: the state is cleared and the panel hidden before the callback runs, because
// the callback may ask for another advert straight away. With pendingDone still set that request
// would be refused as Failed, and hiding the panel afterwards would hide the new advert.
void AdvertOverlay::Finish(KTAdvertOutcome outcome) {
  auto done = std::move(pendingDone);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly for
  // the tests of pendingDone.
  pendingDone = nullptr;
  if (jw::SceneObject* p = panel.Get()) p->SetActive(false);
  if (done) done(outcome);
}

void AdvertOverlay::OnDestroy() {
  if (!pendingDone) return;
  // Answered on the next frame, not from inside the teardown: the answer runs game code
  // (rewards, listeners) that must not meet half-freed objects. At shutdown it never runs.
  auto done = std::move(pendingDone);
  pendingDone = nullptr;
  RuntimeUtility::AddThreadSafeAction([done] { done(KTAdvertOutcome::Failed); });
}

void AdvertOverlayPresenter::ShowFullScreenAdvert(KTAdFormat format, const std::string& placement,
                                                  std::function<void(KTAdvertOutcome)> done) {
  // The overlay is looked up on each request, so this presenter may outlive it. Failed is then
  // answered before this call returns, unlike the answer from OnDestroy, so callers must be ready
  // for done to run inside their own request.
  if (AdvertOverlay* o = overlay.Get()) {
    o->ShowFullScreenAdvert(format, placement, std::move(done));
  } else if (done) {
    done(KTAdvertOutcome::Failed);
  }
}

void AdvertOverlayPresenter::SetBannerVisible(bool visible) {
  if (AdvertOverlay* o = overlay.Get()) o->SetBannerVisible(visible);
}

}  // namespace jetwash
