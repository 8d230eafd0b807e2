/*
 * Decides whether adverts may be requested and runs the consent form that settles it. Status is
 * the centre: it combines an optional source, the consent-required setting and the stored answer,
 * and the other queries derive from it. ShowConsentForm passes a callback to the presenter, which
 * stores the answer, closes the form and tells the listeners.
 */
#include "game/model/services/KTConsentManagement.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/model/GameContext.h"

using namespace jetwash;

namespace {

struct State {
  std::shared_ptr<IConsentPresenter> presenter;
  jw::Event<> dismissed;
  bool showing = false;
  bool required = true;
  std::shared_ptr<IConsentStatusSource> source;
  // Counts answered forms, so that a callback can tell whether its own form is still the open one.
  unsigned formGeneration = 0;
};

State& S() { return GameContext::Current().State<State>(); }

IConsentPresenter& Presenter() {
  if (!S().presenter) S().presenter = std::make_shared<AutoConsentPresenter>();
  return *S().presenter;
}

}  // namespace

bool KTConsentManagement::HasChoice() {
  const std::string text = jw::PreferenceStore::Current().GetString(kChoiceKey);
  // Any other stored text counts as no answer.
  return text == "Consent" || text == "DoNotConsent";
}

KTConsentChoice KTConsentManagement::Choice() {
  // With nothing stored this gives DoNotConsent; use HasChoice to tell a refusal from a missing
  // answer.
  return jw::PreferenceStore::Current().GetString(kChoiceKey) == "Consent" ? KTConsentChoice::Consent
                                                                          : KTConsentChoice::DoNotConsent;
}

KTConsentStatus KTConsentManagement::Status() {
  if (S().source) {
    // The source wins when it knows the status; an empty result falls through to the local rules.
    if (const std::optional<KTConsentStatus> known = S().source->KnownStatus()) return *known;
  }
  // Tested before the stored answer, so an install that needs no consent is NotRequired even if an
  // answer exists.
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
  // Set before the presenter is called: an answer given from inside that call would otherwise be
  // dropped by the `showing` test.
  S().showing = true;
  const unsigned generation = S().formGeneration;
  // Keep the presenter alive while it answers, even if another one is installed meanwhile.
  Presenter();
  const std::shared_ptr<IConsentPresenter> presenter = S().presenter;
  // The answer belongs to this game's form: it changes nothing once the game is gone.
  const std::weak_ptr<State> game = GameContext::Current().Shared<State>();
  presenter->ShowConsentForm([game, generation](KTConsentChoice choice) {
    const std::shared_ptr<State> s = game.lock();
    if (!s || generation != s->formGeneration || !s->showing) return;  // stale or repeated answer
    jw::PreferenceStore& store = jw::PreferenceStore::Current();
    store.SetString(kChoiceKey, choice == KTConsentChoice::Consent ? "Consent" : "DoNotConsent");
    // Saved before the listeners run, so a listener that asks for the choice already sees the new
    // answer.
    store.Save();
    if (s->source) s->source->Answered();
    s->showing = false;
    // A form opened at generation 0 moves this to 1 when answered; a second answer from it still
    // carries 0 and is ignored, even if a new form is open. Both fields change before the event,
    // so a listener may open the form again.
    ++s->formGeneration;
    jw::Log::Info(std::string("Consent: answered ") + (choice == KTConsentChoice::Consent ? "Consent" : "DoNotConsent"));
    s->dismissed.Invoke();
  });
}

void KTConsentManagement::SetPresenter(std::shared_ptr<IConsentPresenter> presenter) {
  S().presenter = std::move(presenter);
}

void KTConsentManagement::SetConsentRequired(bool required) { S().required = required; }

void KTConsentManagement::SetStatusSource(std::shared_ptr<IConsentStatusSource> source) { S().source = std::move(source); }
