// Shows the consent form and reports the player's answer. The interface's on-screen form
// implements this; AutoConsentPresenter answers at once without any interface (headless runs,
// tests). `done` must be called once, on the main thread.
#pragma once

#include <functional>
#include <optional>

enum class KTConsentChoice { Consent, DoNotConsent };
enum class KTConsentStatus { Pending, Required, Obtained, NotRequired };

class IConsentPresenter {
 public:
  virtual ~IConsentPresenter() = default;
  virtual void ShowConsentForm(std::function<void(KTConsentChoice)> done) = 0;
};

class AutoConsentPresenter : public IConsentPresenter {
 public:
  explicit AutoConsentPresenter(KTConsentChoice answer = KTConsentChoice::Consent) : answer(answer) {}
  void ShowConsentForm(std::function<void(KTConsentChoice)> done) override { done(answer); }

 private:
  KTConsentChoice answer;
};

// What a consent service knows of the status ahead of the stored answer (a consent SDK's own
// information, which may not have arrived yet: Pending). Without one, the stored answer and the
// consent-required setting decide.
class IConsentStatusSource {
 public:
  virtual ~IConsentStatusSource() = default;
  virtual std::optional<KTConsentStatus> KnownStatus() const = 0;
  // The player answered the form: what the service knew before is out of date.
  virtual void Answered() {}
};
