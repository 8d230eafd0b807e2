// Advert consent. The player's answer to the consent form is kept in the preference store
// ("KTConsentChoice": "Consent" or "DoNotConsent") and flushed at once. Adverts may be
// requested once an answer exists (either answer: refusing means non-personalised adverts)
// or when consent is not required. Status, from the answer and the consent-required setting:
//   Pending      status not known yet (from a status source): nothing allowed, form not due
//   Required     no answer yet: form due
//   Obtained     answered: adverts allowed, the player may change the answer
//   NotRequired  adverts allowed, nothing to update
// The presenter, the listeners and the form's state are the current engine's (its
// GameContext). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Event.h"
#include "game/model/services/IConsentPresenter.h"

class KTConsentManagement {
 public:
  static constexpr const char* kChoiceKey = "KTConsentChoice";

  static void ShowConsentForm();
  static bool CanRequestAds();
  static bool ShouldShowConsentForm();
  static bool CanUpdateConsentStatus();
  static void AddListenerOnConsentDismissed(std::function<void()> action);
  static bool ConsentFormShowing();

  static KTConsentStatus Status();
  // The stored answer, if any.
  static bool HasChoice();
  static KTConsentChoice Choice();

  // nullptr restores AutoConsentPresenter.
  static void SetPresenter(std::shared_ptr<IConsentPresenter> presenter);
  // Whether this install needs consent at all (default true).
  static void SetConsentRequired(bool required);
  // A consent service's own view of the status, asked first; nullptr: the stored answer only.
  static void SetStatusSource(std::shared_ptr<IConsentStatusSource> source);
};
