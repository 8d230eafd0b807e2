// Shows the consent form and reports the player's answer. The interface's on-screen form
// implements this; AutoConsentPresenter answers at once without any interface (headless runs,
// tests). `done` must be called once, on the main thread.
#pragma once

#include <functional>

enum class KTConsentChoice { Consent, DoNotConsent };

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
