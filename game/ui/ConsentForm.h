// The in-game consent form the local consent service shows: a panel asking whether adverts
// may be personalised, with Accept and Decline buttons, on its own canvas above the rest of
// the interface. The answer is given exactly once; a form destroyed while open answers
// Decline on the next frame (the cautious answer; the service then asks again on the next
// start).
//
// Install() hands KTConsentManagement a presenter that reaches this component through a weak
// handle; with the component gone the presenter answers Decline at once.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/model/services/IConsentPresenter.h"

namespace jetwash {

class ConsentForm : public jw::Component {
 public:
  jw::Handle<jw::SceneObject> panel;
  jw::Handle<jw::Text> titleText;
  jw::Handle<jw::Text> bodyText;
  jw::Handle<jw::Button> acceptButton;
  jw::Handle<jw::Button> declineButton;

  static ConsentForm* Build();
  void Install();

  void ShowConsentForm(std::function<void(KTConsentChoice)> done);
  bool IsShowing() const { return static_cast<bool>(pendingDone); }
  void AcceptOnClick() { Finish(KTConsentChoice::Consent); }
  void DeclineOnClick() { Finish(KTConsentChoice::DoNotConsent); }

  static constexpr int kSortingOrder = 1001;
  static constexpr const char* kTitle = "Your privacy";
  // Broken by hand: the form is 920 units wide in either orientation.
  static constexpr const char* kBody =
      "We show adverts to keep Jetwash free.\nMay our advert partner use data from this\ndevice to make them more relevant?";

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Finish(KTConsentChoice choice);

  std::function<void(KTConsentChoice)> pendingDone;
  bool bound = false;
};

class ConsentFormPresenter : public IConsentPresenter {
 public:
  explicit ConsentFormPresenter(ConsentForm* form) : form(form) {}
  void ShowConsentForm(std::function<void(KTConsentChoice)> done) override;

 private:
  jw::Handle<ConsentForm> form;
};

}  // namespace jetwash
