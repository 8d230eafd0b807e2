/*
 * Queues dialog requests and shows them one at a time. Requests come in through the static Show
 * calls or the messageRequested event and wait in messageBoxQueue. Update moves the front one into
 * currentMessage when nothing is showing; the button actions lead to Answer, which runs the
 * handler and then shows the next message or hides the panel. Whether currentMessage holds a value
 * is what marks the box as busy.
 */
#include "game/ui/KTMsgBox.h"

#include "engine/core/Log.h"
#include "game/model/services/AudioController.h"
#include "game/model/state/GameEvents.h"

using namespace jetwash;

std::string KTMsgBox::ToUpperInvariant(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

void KTMsgBox::Awake() {
  _instance = this;
  // Lets code ask for a dialog through the event without knowing this class. The event carries no
  // handler, so these messages are shown without reporting an answer.
  onMessageRequested =
      jw::Listen(this, GameEvents::Current().messageRequested,
                 [](KTMsgBox&, const std::string& _title, const std::string& _message, KTMsgBoxType _type) {
                   Show(_title, _message, _type);
                 });
}

void KTMsgBox::OnDestroy() {
  // Clears the handle only if it still points here, so a box that woke later keeps its place.
  if (_instance.Get() == this) _instance.Reset();
}

void KTMsgBox::Start() {
  const jw::Handle<KTMsgBox> self(this);
  auto bind = [&self](const jw::Handle<jw::Button>& button, void (KTMsgBox::*action)()) {
    if (jw::Button* b = button.Get()) {
      // The listener keeps a handle and looks the box up at each press, so a press that finds no
      // box does nothing.
      b->AddListener([self, action] {
        if (KTMsgBox* box = self.Get()) (box->*action)();
      });
    }
  };
  bind(buttonYes, &KTMsgBox::YesPressed);
  bind(buttonNo, &KTMsgBox::NoPressed);
  bind(buttonOk, &KTMsgBox::OkPressed);
  bind(buttonClose, &KTMsgBox::ClosePressed);
  bind(backgroundCloseButton, &KTMsgBox::ClosePressed);
}

void KTMsgBox::Show(const std::string& _title, const std::string& _message) {
  Show(_title, _message, KTMsgBoxType::Ok, nullptr);
}

void KTMsgBox::Show(const std::string& _title, const std::string& _message, KTMsgBoxType _type) {
  Show(_title, _message, _type, nullptr);
}

void KTMsgBox::Show(const std::string& _title, const std::string& _message, KTMsgBoxType _type,
                    KTMsgBoxHandler _callbackHandle) {
  KTMsgBox* box = Instance();
  // With no box the message is logged as an error and dropped; its handler is not called, so a
  // caller must not count on getting an answer.
  if (box == nullptr) {
    jw::Log::Error("KTMsgBox:: Show(): Instance is null!!!");
    return;
  }
  // Only queues, even when the box is idle, so Show can be called from within a handler without
  // replacing the message being answered.
  box->messageBoxQueue.push_back({ToUpperInvariant(_title), _message, _type, std::move(_callbackHandle)});
}

void KTMsgBox::ShowAdFailedMessage() { Show(kAdFailedTitle, kAdFailedText, KTMsgBoxType::Ok, nullptr); }

bool KTMsgBox::IsShowingDialog() {
  const KTMsgBox* box = Instance();
  // A message still waiting in the queue does not count: right after Show on an idle box this is
  // false until the next Update.
  return box != nullptr && box->currentMessage.has_value();
}

void KTMsgBox::EscapePressed() {
  if (KTMsgBox* box = Instance()) box->ClosePressed();
}

void KTMsgBox::Update() {
  if (currentMessage) return;
  if (!messageBoxQueue.empty()) {
    KTMsgBoxMessage next = std::move(messageBoxQueue.front());
    messageBoxQueue.pop_front();
    ShowMessage(std::move(next));
  } else {
    // Reached on every idle frame, which also puts away a panel that was active when the scene
    // started. HidePanel checks the active flag first, so repeating it costs little.
    HidePanel();
  }
}

void KTMsgBox::ShowMessage(KTMsgBoxMessage message) {
  // Stored first because the texts and the button choice below are read from currentMessage.
  currentMessage = std::move(message);
  if (jw::SceneObject* p = panelParent.Get()) p->SetActive(true);
  if (jw::Text* t = titleLabel.Get()) t->SetText(currentMessage->title);
  if (jw::Text* t = mainTextLabel.Get()) t->SetText(currentMessage->message);
  if (jw::SceneObject* s = scaleParent.Get()) s->SetActive(true);
  // Each type other than Ok gets the Yes and No pair.
  const bool ok = currentMessage->msgType == KTMsgBoxType::Ok;
  if (jw::Button* b = buttonOk.Get()) b->GetSceneObject()->SetActive(ok);
  if (jw::Button* b = buttonYes.Get()) b->GetSceneObject()->SetActive(!ok);
  if (jw::Button* b = buttonNo.Get()) b->GetSceneObject()->SetActive(!ok);
}

void KTMsgBox::HidePanel() {
  if (jw::SceneObject* p = panelParent.Get(); p != nullptr && p->ActiveSelf()) p->SetActive(false);
}

void KTMsgBox::YesPressed() {
  AudioController::PlayButtonClick();
  Answer(KTMsgBoxResponse::Yes);
}

void KTMsgBox::NoPressed() {
  AudioController::PlayButtonClick();
  Answer(KTMsgBoxResponse::No);
}

void KTMsgBox::OkPressed() {
  AudioController::PlayButtonClick();
  Answer(KTMsgBoxResponse::Ok);
}

void KTMsgBox::ClosePressed() {
  AudioController::PlayButtonClick();
  if (!currentMessage) return;
  // Closing counts as the cautious answer: Ok on an Ok box, No on the others, never Yes.
  Answer(currentMessage->msgType == KTMsgBoxType::Ok ? KTMsgBoxResponse::Ok : KTMsgBoxResponse::No);
}

void KTMsgBox::Answer(KTMsgBoxResponse response) {
  // A button of a box with nothing on it (a double press in one frame) answers nothing.
  if (!currentMessage) return;
  // A handler that itself answers or escapes would answer the same message again, without end.
  if (answering) return;
  // Copy: the callback may queue messages (which must not disturb the one being answered).
  const KTMsgBoxHandler callback = currentMessage->callBack;
  if (callback) {
    answering = true;
    // Clears the flag when the block ends, even if the handler throws; otherwise the box would
    // ignore each later answer. It is cleared before the next message is shown, so that one can be
    // answered.
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{answering};
    callback(response);
  }
  // Checked after the handler, so a message it queued is found here. The panel stays active
  // between the two messages instead of closing for a frame.
  if (!messageBoxQueue.empty()) {
    KTMsgBoxMessage next = std::move(messageBoxQueue.front());
    messageBoxQueue.pop_front();
    ShowMessage(std::move(next));
    return;
  }
  currentMessage.reset();
  HidePanel();
}
