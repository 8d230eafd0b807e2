#include "game/model/services/KTConsentManagement.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

struct State {
  std::shared_ptr<IConsentPresenter> presenter;
  jw::Event<> dismissed;
  bool showing = false;
  bool required = true;
  std::optional<KTConsentStatus> scripted;
  unsigned formGeneration = 0;
};

State& S() {
  static State state;
  return state;
}

IConsentPresenter& Presenter() {
  if (!S().presenter) S().presenter = std::make_shared<AutoConsentPresenter>();
  return *S().presenter;
}

}  // namespace

bool KTConsentManagement::HasChoice() {
  const std::string text = jw::PreferenceStore::Current().GetString(kChoiceKey);
  return text == "Consent" || text == "DoNotConsent";
}

KTConsentChoice KTConsentManagement::Choice() {
  return jw::PreferenceStore::Current().GetString(kChoiceKey) == "Consent" ? KTConsentChoice::Consent
                                                                          : KTConsentChoice::DoNotConsent;
}

KTConsentStatus KTConsentManagement::Status() {
  if (S().scripted) return *S().scripted;
  if (!S().required) return KTConsentStatus::NotRequired;
  return HasChoice() ? KTConsentStatus::Obtained : KTConsentStatus::Required;
}

bool KTConsentManagement::CanRequestAds() {
  const KTConsentStatus s = Status();
  return s == KTConsentStatus::Obtained || s == KTConsentStatus::NotRequired;
}

bool KTConsentManagement::ShouldShowConsentForm() { return Status() == KTConsentStatus::Required && !S().showing; }

bool KTConsentManagement::CanUpdateConsentStatus() { return Status() != KTConsentStatus::NotRequired; }

bool KTConsentManagement::ConsentFormShowing() { return S().showing; }

void KTConsentManagement::AddListenerOnConsentDismissed(std::function<void()> action) {
  if (action) S().dismissed.Subscribe(std::move(action));
}

void KTConsentManagement::ShowConsentForm() {
  if (S().showing) return;
  S().showing = true;
  const unsigned generation = S().formGeneration;
  // Keep the presenter alive while it answers, even if another one is installed meanwhile.
  Presenter();
  const std::shared_ptr<IConsentPresenter> presenter = S().presenter;
  presenter->ShowConsentForm([generation](KTConsentChoice choice) {
    if (generation != S().formGeneration || !S().showing) return;  // stale or repeated answer
    jw::PreferenceStore& store = jw::PreferenceStore::Current();
    store.SetString(kChoiceKey, choice == KTConsentChoice::Consent ? "Consent" : "DoNotConsent");
    store.Save();
    S().scripted.reset();
    S().showing = false;
    ++S().formGeneration;
    jw::Log::Info(std::string("Consent: answered ") + (choice == KTConsentChoice::Consent ? "Consent" : "DoNotConsent"));
    S().dismissed.Invoke();
  });
}

void KTConsentManagement::SetPresenter(std::shared_ptr<IConsentPresenter> presenter) {
  S().presenter = std::move(presenter);
}

void KTConsentManagement::SetConsentRequired(bool required) { S().required = required; }

void KTConsentManagement::OverrideStatusForTests(std::optional<KTConsentStatus> status) { S().scripted = status; }

void KTConsentManagement::ResetForTests() {
  State& s = S();
  s.presenter.reset();
  s.dismissed.Clear();
  s.showing = false;
  s.required = true;
  s.scripted.reset();
  ++s.formGeneration;
}
