/*
 * Asks the player for consent on a canvas of its own and hands the answer back through a callback.
 * Build creates the layout hidden, and Install makes the form the consent service's presenter.
 * ShowConsentForm stores the caller's callback in pendingDone, which also marks the form as open;
 * Finish takes it out, hides the panel and calls it with the choice. A form destroyed while open,
 * or already gone when asked, answers DoNotConsent.
 */
#include "game/ui/ConsentForm.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/model/services/AudioController.h"
#include "game/model/services/KTConsentManagement.h"
#include "game/model/services/RuntimeUtility.h"
#include "game/ui/look/MenuPalette.h"

namespace jetwash {

namespace {

jw::Image* Rounded(jw::SceneObject* o, jw::Color colour, const char* sprite) {
  auto* image = o->AddComponent<jw::Image>();
  image->SetSprite(jw::Sprite::Named(sprite));
  image->SetColor(colour);
  return image;
}

jw::Text* Line(jw::SceneObject* o, const std::string& text, float size, jw::Color colour, bool bold) {
  auto* t = o->AddComponent<jw::Text>();
  t->SetFontSize(size);
  t->SetColor(colour);
  t->SetBold(bold);
  t->SetAlignment(jw::TextAlignment::MiddleCenter);
  t->SetText(text);
  // Keeps the text out of press detection, so a press on a button's label lands on the button
  // itself.
  t->SetRaycastTarget(false);
  return t;
}

// The game's button: a pill with a bold label.
jw::Button* MakeButton(const std::string& name, jw::Transform& parent, jw::Vector2 position, const std::string& label,
                       jw::Color colour) {
  jw::SceneObject* o = jw::CreateObject(name, &parent);
  jw::RectOf(o)->Place({0.5f, 0.0f}, {400, 124}, position);
  Rounded(o, colour, "pill");
  auto* b = o->AddComponent<jw::Button>();
  jw::SceneObject* l = jw::CreateObject(name + "Label", &o->GetTransform());
  jw::RectOf(l)->Stretch();
  Line(l, label, 52, jw::Color::White(), true);
  return b;
}

}  // namespace

ConsentForm* ConsentForm::Build() {
  jw::SceneObject* root = jw::CreateObject("ConsentForm");
  // Kept inactive until the panel and buttons are set, since Start reads them.
  root->SetActive(false);
  root->AddComponent<jw::Canvas>()->SetSortingOrder(kSortingOrder);
  auto* form = root->AddComponent<ConsentForm>();

  // In the look of the game's message box: a shade over the screen, a rounded card with a
  // title bar, pill buttons.
  jw::SceneObject* panel = jw::CreateObject("ConsentPanel", &root->GetTransform());
  jw::RectOf(panel)->Stretch();
  Rounded(panel, look::kDialogShade, "rounded:0");
  form->panel = panel;

  jw::SceneObject* frame = jw::CreateObject("ConsentFrame", &panel->GetTransform());
  jw::RectOf(frame)->Place({0.5f, 0.5f}, {1000, 640});
  Rounded(frame, look::kDialogCard, "rounded");

  jw::SceneObject* bar = jw::CreateObject("ConsentTitleBar", &frame->GetTransform());
  jw::RectOf(bar)->Place({0.5f, 1.0f}, {1000, 136}, {0, -68});
  Rounded(bar, look::kTitleBar, "rounded");
  jw::SceneObject* title = jw::CreateObject("ConsentTitle", &bar->GetTransform());
  jw::RectOf(title)->Place({0.5f, 0.5f}, {920, 100});
  form->titleText = Line(title, kTitle, 60, look::kGold, true);

  jw::SceneObject* body = jw::CreateObject("ConsentBody", &frame->GetTransform());
  jw::RectOf(body)->Place({0.5f, 0.5f}, {920, 240}, {0, 26});
  form->bodyText = Line(body, kBody, 38, {1.0f, 1.0f, 1.0f, 0.9f}, false);

  // With centres at x 235 and -235, the two 400-wide buttons leave a gap of 70.
  form->acceptButton = MakeButton("ConsentAccept", frame->GetTransform(), {235, 92}, "Accept", look::kButtonGreen);
  form->declineButton = MakeButton("ConsentDecline", frame->GetTransform(), {-235, 92}, "Decline", look::kButton);
  // The panel is hidden but the root is active, so the component runs while the form waits to be
  // asked for.
  panel->SetActive(false);
  root->SetActive(true);
  return form;
}

void ConsentForm::Install() { KTConsentManagement::SetPresenter(std::make_shared<ConsentFormPresenter>(this)); }

void ConsentForm::Start() {
  // Start runs twice when ShowConsentForm comes before the engine's own call; without the flag
  // each button would get a second listener.
  if (bound) return;
  bound = true;
  // The form wants an answer: back reaches neither it nor anything under it (a form left
  // unanswered times out in the consent service).
  jw::UiSystem::Get().Events().AddBackKeyHolder(panel.Get(), kSortingOrder);
  const jw::Handle<ConsentForm> self(this);
  if (jw::Button* b = acceptButton.Get()) {
    b->AddListener([self] {
      if (ConsentForm* f = self.Get()) f->AcceptOnClick();
    });
  }
  if (jw::Button* b = declineButton.Get()) {
    b->AddListener([self] {
      if (ConsentForm* f = self.Get()) f->DeclineOnClick();
    });
  }
}

void ConsentForm::ShowConsentForm(std::function<void(KTConsentChoice)> done) {
  Start();  // the form may be asked for before its first frame (start-up)
  if (pendingDone) {
    // Already open: the newer caller waits on the same answer.
    auto first = std::move(pendingDone);
    // The earlier callback is known to be callable, because an empty one is replaced by a no-op
    // below; the new one may be empty. With callers A, B and C the answer reaches them in that
    // order.
    pendingDone = [first, done](KTConsentChoice c) {
      first(c);
      if (done) done(c);
    };
    return;
  }
  // An empty pendingDone would make Finish return at once and leave the panel open.
  pendingDone = done ? std::move(done) : [](KTConsentChoice) {};
  if (jw::SceneObject* p = panel.Get()) p->SetActive(true);
}

void ConsentForm::Finish(KTConsentChoice choice) {
  if (!pendingDone) return;
  AudioController::PlayButtonClick();
  auto done = std::move(pendingDone);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly. This and
  // hiding the panel come before the call, so a callback that asks for consent again opens a fresh
  // form.
  pendingDone = nullptr;
  if (jw::SceneObject* p = panel.Get()) p->SetActive(false);
  done(choice);
}

void ConsentForm::OnDestroy() {
  if (!pendingDone) return;
  // Answered on the next frame, not from inside the teardown (see AdvertOverlay).
  auto done = std::move(pendingDone);
  pendingDone = nullptr;
  // The queued action owns the callback and does not refer to this form, which may be gone when it
  // runs.
  RuntimeUtility::AddThreadSafeAction([done] { done(KTConsentChoice::DoNotConsent); });
}

void ConsentFormPresenter::ShowConsentForm(std::function<void(KTConsentChoice)> done) {
  if (ConsentForm* f = form.Get()) {
    f->ShowConsentForm(std::move(done));
  } else if (done) {
    done(KTConsentChoice::DoNotConsent);
  }
}

}  // namespace jetwash
