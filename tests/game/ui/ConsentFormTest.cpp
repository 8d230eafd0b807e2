/*
 * Checks that the consent form gives each waiting callback one answer, whichever way the form
 * ends. The tests show the form, answer it by a simulated tap or a direct handler call, and
 * compare the recorded choices; destroying the form counts as declining. The last test installs
 * the form and follows an answer into the consent service, which then reports the stored choice.
 */
#include "game/ui/ConsentForm.h"

#include <gtest/gtest.h>

#include "tests/game/ui/UiFixture.h"

using namespace jetwash;

namespace jw {
namespace {

class ConsentFormTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    form = ConsentForm::Build();
    StepFrame();
  }
  void Tap(const Handle<Button>& b) {
    // Tapping at the button's centre tests the button's wiring and its place on the screen, which
    // a direct call to the handler would skip.
    const Vector2 at = b->GetComponent<RectTransform>()->WorldRect().Center();
    feed.Press(1, at).Release(1, at);
    feed.Frame();
  }
  ConsentForm* form = nullptr;
  std::vector<KTConsentChoice> answers;
};

TEST_F(ConsentFormTest, ButtonsAnswerOnce) {
  form->ShowConsentForm([this](KTConsentChoice c) { answers.push_back(c); });
  EXPECT_TRUE(form->panel->ActiveSelf());
  EXPECT_EQ(form->titleText->GetText(), ConsentForm::kTitle);
  Tap(form->acceptButton);
  EXPECT_EQ(answers, std::vector<KTConsentChoice>{KTConsentChoice::Consent});
  EXPECT_FALSE(form->panel->ActiveSelf());
  // The callback is used up by the first answer, so a late click on the closed form must not
  // repeat it.
  form->AcceptOnClick();  // closed: nothing more
  EXPECT_EQ(answers.size(), 1u);
  form->ShowConsentForm([this](KTConsentChoice c) { answers.push_back(c); });
  Tap(form->declineButton);
  EXPECT_EQ(answers.back(), KTConsentChoice::DoNotConsent);
}

TEST_F(ConsentFormTest, SecondAskWaitsOnTheSameAnswer) {
  form->ShowConsentForm([this](KTConsentChoice c) { answers.push_back(c); });
  // The second request neither replaces the first nor fails. Both callbacks wait on the open form,
  // and the single click below answers them both.
  form->ShowConsentForm([this](KTConsentChoice c) { answers.push_back(c); });
  form->AcceptOnClick();
  EXPECT_EQ(answers, (std::vector<KTConsentChoice>{KTConsentChoice::Consent, KTConsentChoice::Consent}));
}

TEST_F(ConsentFormTest, DestroyedFormDeclines) {
  form->ShowConsentForm([this](KTConsentChoice c) { answers.push_back(c); });
  // The presenter is made while the form still exists and is used again after the form has gone.
  ConsentFormPresenter presenter(form);
  Destroy(form->GetSceneObject());
  StepFrames(2);
  EXPECT_EQ(answers, std::vector<KTConsentChoice>{KTConsentChoice::DoNotConsent});
  presenter.ShowConsentForm([this](KTConsentChoice c) { answers.push_back(c); });
  // With no form left to show, the presenter still has to answer, or its caller would wait for
  // ever.
  EXPECT_EQ(answers.size(), 2u);
}

TEST_F(ConsentFormTest, InstalledFormIsWhatTheConsentServiceShows) {
  form->Install();
  KTConsentManagement::ShowConsentForm();
  // The service's request is given a frame to reach the form, and the answer below is given one to
  // travel back.
  StepFrame();
  EXPECT_TRUE(form->IsShowing());
  EXPECT_TRUE(KTConsentManagement::ConsentFormShowing());
  form->DeclineOnClick();
  StepFrame();
  EXPECT_FALSE(KTConsentManagement::ConsentFormShowing());
  EXPECT_TRUE(KTConsentManagement::HasChoice());
  EXPECT_EQ(KTConsentManagement::Choice(), KTConsentChoice::DoNotConsent);
}

}  // namespace
}  // namespace jw
