/*
 * Checks the consent state that decides whether adverts may be requested and whether the form is
 * due. The status follows from the answer kept in the preference store. ShowConsentForm hands the
 * form to a presenter, whose answer is saved and then announced to the dismissal listeners. The
 * status table sets each status directly through the scripted services instead.
 */
#include "game/model/services/KTConsentManagement.h"

#include "tests/support/game/ScriptedServices.h"
#include "tests/game/model/services/ServicesFixture.h"

namespace {

using KTConsentManagementTest = jw::test::ServicesFixture;

TEST_F(KTConsentManagementTest, AFreshInstallNeedsTheForm) {
  EXPECT_EQ(KTConsentManagement::Status(), KTConsentStatus::Required);
  EXPECT_FALSE(KTConsentManagement::CanRequestAds());
  EXPECT_TRUE(KTConsentManagement::ShouldShowConsentForm());
  EXPECT_TRUE(KTConsentManagement::CanUpdateConsentStatus());
  EXPECT_FALSE(KTConsentManagement::ConsentFormShowing());
}

TEST_F(KTConsentManagementTest, TheAnswerIsPersistedAndDismissalHeard) {
  // The test keeps its own reference to the presenter so that it can answer later, which leaves
  // time to look at the state while the form is open.
  auto presenter = std::make_shared<ScriptedConsentPresenter>();
  KTConsentManagement::SetPresenter(presenter);
  int dismissed = 0;
  KTConsentManagement::AddListenerOnConsentDismissed([&] { ++dismissed; });

  KTConsentManagement::ShowConsentForm();
  EXPECT_TRUE(KTConsentManagement::ConsentFormShowing());
  // No answer exists yet, but a form that is already open is not due a second time.
  EXPECT_FALSE(KTConsentManagement::ShouldShowConsentForm());
  KTConsentManagement::ShowConsentForm();  // already open
  EXPECT_EQ(presenter->timesShown, 1);

  ASSERT_TRUE(presenter->AnswerForm(KTConsentChoice::DoNotConsent));
  EXPECT_FALSE(KTConsentManagement::ConsentFormShowing());
  EXPECT_EQ(dismissed, 1);
  EXPECT_TRUE(KTConsentManagement::CanRequestAds());  // non-personalised adverts
  EXPECT_FALSE(KTConsentManagement::ShouldShowConsentForm());
  // The answer is already saved when the form closes, so it does not depend on a later save.
  EXPECT_FALSE(jw::PreferenceStore::Current().HasUnsavedChanges());

  // Closing and reopening the same folder makes the next reads come from the disk.
  jw::PreferenceStore::Current().Close();
  jw::PreferenceStore::Current().Open(folder.Path());
  EXPECT_EQ(KTConsentManagement::Status(), KTConsentStatus::Obtained);
  EXPECT_EQ(KTConsentManagement::Choice(), KTConsentChoice::DoNotConsent);
}

// With no presenter set, the answer arrives inside ShowConsentForm, so the listener has to be
// added before the call and no frame needs to be stepped.
TEST_F(KTConsentManagementTest, TheDefaultPresenterAnswersAtOnce) {
  int dismissed = 0;
  KTConsentManagement::AddListenerOnConsentDismissed([&] { ++dismissed; });
  KTConsentManagement::ShowConsentForm();
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(KTConsentManagement::Choice(), KTConsentChoice::Consent);
  EXPECT_TRUE(KTConsentManagement::CanRequestAds());
}

TEST_F(KTConsentManagementTest, StatusTable) {
  ScriptedServices services;
  // Obtained and NotRequired allow adverts, only Required asks for the form, and only NotRequired
  // rules out an update.
  const struct {
    KTConsentStatus status;
    bool canRequest, shouldShow, canUpdate;
  } cases[] = {{KTConsentStatus::Pending, false, false, true},
               {KTConsentStatus::Required, false, true, true},
               {KTConsentStatus::Obtained, true, false, true},
               {KTConsentStatus::NotRequired, true, false, false}};
  for (const auto& c : cases) {
    services.SetConsent(c.status);
    EXPECT_EQ(KTConsentManagement::CanRequestAds(), c.canRequest) << static_cast<int>(c.status);
    EXPECT_EQ(KTConsentManagement::ShouldShowConsentForm(), c.shouldShow) << static_cast<int>(c.status);
    EXPECT_EQ(KTConsentManagement::CanUpdateConsentStatus(), c.canUpdate) << static_cast<int>(c.status);
  }
}

TEST_F(KTConsentManagementTest, NotRequiredInstallsMayRequestAdsAtOnce) {
  KTConsentManagement::SetConsentRequired(false);
  EXPECT_EQ(KTConsentManagement::Status(), KTConsentStatus::NotRequired);
  EXPECT_TRUE(KTConsentManagement::CanRequestAds());
}

TEST_F(KTConsentManagementTest, AStoredAnswerThatIsNotOneOfOursNeedsTheFormAgain) {
  // An unknown text counts as no answer at all, so neither consent nor refusal is read into it.
  jw::PreferenceStore::Current().SetString(KTConsentManagement::kChoiceKey, "maybe");
  EXPECT_EQ(KTConsentManagement::Status(), KTConsentStatus::Required);
}

}  // namespace
