#include "game/ui/ConsentForm.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/model/services/AudioController.h"
#include "game/model/services/KTConsentManagement.h"
#include "game/model/services/RuntimeUtility.h"

namespace jetwash {

namespace {

jw::Button* MakeButton(const std::string& name, jw::Transform& parent, jw::Vector2 position, const std::string& label,
                       jw::Color colour) {
  jw::SceneObject* o = jw::CreateObject(name, &parent);
  jw::RectOf(o)->Place({0.5f, 0.0f}, {420, 130}, position);
  o->AddComponent<jw::Image>()->SetColor(colour);
  auto* b = o->AddComponent<jw::Button>();
  jw::SceneObject* l = jw::CreateObject(name + "Label", &o->GetTransform());
  jw::RectOf(l)->Stretch();
  auto* t = l->AddComponent<jw::Text>();
  t->SetFontSize(44);
  t->SetText(label);
  return b;
}

}  // namespace

ConsentForm* ConsentForm::Build() {
  jw::SceneObject* root = jw::CreateObject("ConsentForm");
  root->SetActive(false);
  root->AddComponent<jw::Canvas>()->SetSortingOrder(kSortingOrder);
  auto* form = root->AddComponent<ConsentForm>();

  jw::SceneObject* panel = jw::CreateObject("ConsentPanel", &root->GetTransform());
  jw::RectOf(panel)->Stretch();
  panel->AddComponent<jw::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.7f});
  form->panel = panel;

  jw::SceneObject* frame = jw::CreateObject("ConsentFrame", &panel->GetTransform());
  jw::RectOf(frame)->Place({0.5f, 0.5f}, {1000, 640});
  frame->AddComponent<jw::Image>()->SetColor({0.97f, 0.97f, 0.97f, 1.0f});

  jw::SceneObject* title = jw::CreateObject("ConsentTitle", &frame->GetTransform());
  jw::RectOf(title)->Place({0.5f, 1.0f}, {920, 100}, {0, -80});
  form->titleText = title->AddComponent<jw::Text>();
  form->titleText->SetFontSize(64);
  form->titleText->SetColor(jw::Color::Black());
  form->titleText->SetText(kTitle);

  jw::SceneObject* body = jw::CreateObject("ConsentBody", &frame->GetTransform());
  jw::RectOf(body)->Place({0.5f, 0.5f}, {920, 260}, {0, 30});
  form->bodyText = body->AddComponent<jw::Text>();
  form->bodyText->SetFontSize(38);
  form->bodyText->SetColor(jw::Color::Black());
  form->bodyText->SetText(kBody);

  form->acceptButton = MakeButton("ConsentAccept", frame->GetTransform(), {260, 110}, "Accept", {0.2f, 0.6f, 0.25f, 1.0f});
  form->declineButton = MakeButton("ConsentDecline", frame->GetTransform(), {-260, 110}, "Decline", {0.5f, 0.5f, 0.5f, 1.0f});
  panel->SetActive(false);
  root->SetActive(true);
  return form;
}

void ConsentForm::Install() { KTConsentManagement::SetPresenter(std::make_shared<ConsentFormPresenter>(this)); }

void ConsentForm::Start() {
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
    pendingDone = [first, done](KTConsentChoice c) {
      first(c);
      if (done) done(c);
    };
    return;
  }
  pendingDone = done ? std::move(done) : [](KTConsentChoice) {};
  if (jw::SceneObject* p = panel.Get()) p->SetActive(true);
}

void ConsentForm::Finish(KTConsentChoice choice) {
  if (!pendingDone) return;
  AudioController::PlayButtonClick();
  auto done = std::move(pendingDone);
  pendingDone = nullptr;
  if (jw::SceneObject* p = panel.Get()) p->SetActive(false);
  done(choice);
}

void ConsentForm::OnDestroy() {
  if (!pendingDone) return;
  // Answered on the next frame, not from inside the teardown (see AdvertOverlay).
  auto done = std::move(pendingDone);
  pendingDone = nullptr;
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
