// The game's one modal dialog: a title, a text, and Yes/No or Ok buttons, plus a close button
// and a closable background. Anyone asks for a message through the static Show calls; messages
// wait in a first-in, first-out queue and show one at a time, each answer going to the
// message's optional callback. A message asked for while the box is idle shows on the next
// frame; one queued while another is answered shows straight after that answer.
//
// One per scene, reached through KTMsgBox::Instance() (set when it wakes, cleared when it is
// destroyed). Main thread only.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/model/state/Messages.h"
#include "engine/core/Listen.h"


class KTMsgBox : public jw::Component {
 public:
  struct KTMsgBoxMessage {
    std::string title;  // in capitals
    std::string message;
    KTMsgBoxType msgType = KTMsgBoxType::Ok;
    KTMsgBoxHandler callBack;
  };

  static KTMsgBox* Instance() { return _instance.Get(); }

  static void Show(const std::string& _title, const std::string& _message);
  static void Show(const std::string& _title, const std::string& _message, KTMsgBoxType _type);
  static void Show(const std::string& _title, const std::string& _message, KTMsgBoxType _type,
                   KTMsgBoxHandler _callbackHandle);
  static void ShowAdFailedMessage();
  static bool IsShowingDialog();
  // The back button: answers as the close button does.
  static void EscapePressed();

  std::deque<KTMsgBoxMessage> messageBoxQueue;
  std::optional<KTMsgBoxMessage> currentMessage;
  jw::Handle<jw::SceneObject> panelParent;
  jw::Handle<jw::SceneObject> scaleParent;
  jw::Handle<jw::Text> titleLabel;
  jw::Handle<jw::Text> mainTextLabel;
  jw::Handle<jw::Button> buttonYes;
  jw::Handle<jw::Button> buttonNo;
  jw::Handle<jw::Button> buttonOk;
  jw::Handle<jw::Button> buttonClose;
  jw::Handle<jw::Button> backgroundCloseButton;

  // The buttons' actions.
  void YesPressed();
  void NoPressed();
  void OkPressed();
  void ClosePressed();

  // Capitals of the ASCII letters; other characters (UTF-8 included) are kept as they are.
  static std::string ToUpperInvariant(std::string text);

  static constexpr const char* kAdFailedTitle = "An Error Ocurred";
  static constexpr const char* kAdFailedText = "Something went wrong with the advert, please try again soon.";

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowMessage(KTMsgBoxMessage message);
  void Answer(KTMsgBoxResponse response);
  void HidePanel();

  bool answering = false;  // a handler is running: further answers are ignored

  static inline jw::Handle<KTMsgBox> _instance;
  jw::Subscription onMessageRequested;
};
