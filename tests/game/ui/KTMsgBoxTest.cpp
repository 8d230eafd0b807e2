/*
 * Checks the queue behind the message box and the answer each way of closing it gives. `Show`
 * queues a message, and the next frame displays it if the box is idle. A button, the close
 * controls or escape end the current message, run its handler and bring up the next one in the
 * same call. Handlers write into `answers`, so order and number of answers can be compared at
 * once.
 */
#include "game/ui/KTMsgBox.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "tests/game/ui/UiFixture.h"

namespace jw {
namespace {

class KTMsgBoxTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    box = MakeMessageBox();
    StepFrame();
  }
  // Looks at the whole hierarchy, so a button counts as hidden too when the panel above it is
  // switched off.
  bool Shown(const Handle<Button>& b) const { return b->GetSceneObject()->ActiveInHierarchy(); }
  std::string Title() const { return box->titleLabel->GetText(); }
  KTMsgBox* box = nullptr;
  std::vector<std::string> answers;
  KTMsgBoxHandler Record(const std::string& who) {
    // An entry is the name and the response number, where Yes is 0, No is 1 and Ok is 2; "two:0"
    // means the second message got Yes.
    return [this, who](KTMsgBoxResponse r) { answers.push_back(who + ":" + std::to_string(static_cast<int>(r))); };
  }
};

TEST_F(KTMsgBoxTest, AMessageShowsOnTheNextFrameWithTitleInCapitals) {
  KTMsgBox::Show("Quit Game?", "Are you sure you want to quit the game?", KTMsgBoxType::YesNo);
  // The message is only queued so far; the box picks it up in its frame update.
  EXPECT_FALSE(KTMsgBox::IsShowingDialog());
  StepFrame();
  EXPECT_TRUE(KTMsgBox::IsShowingDialog());
  EXPECT_EQ(Title(), "QUIT GAME?");
  EXPECT_EQ(box->mainTextLabel->GetText(), "Are you sure you want to quit the game?");
  EXPECT_TRUE(box->panelParent->ActiveSelf());
  EXPECT_TRUE(Shown(box->buttonYes));
  EXPECT_TRUE(Shown(box->buttonNo));
  EXPECT_FALSE(Shown(box->buttonOk));
}

TEST_F(KTMsgBoxTest, QueuedMessagesShowInOrderWithNoIdleFrame) {
  KTMsgBox::Show("One", "1", KTMsgBoxType::Ok, Record("one"));
  KTMsgBox::Show("Two", "2", KTMsgBoxType::YesNo, Record("two"));
  KTMsgBox::Show("Three", "3", KTMsgBoxType::Ok, Record("three"));
  StepFrame();
  EXPECT_EQ(Title(), "ONE");
  EXPECT_TRUE(Shown(box->buttonOk));
  // The click runs the first handler and then displays the second message before it returns, so no
  // frame step is needed between them.
  box->buttonOk->Click();
  EXPECT_EQ(Title(), "TWO");  // at once, in the same frame
  EXPECT_TRUE(KTMsgBox::IsShowingDialog());
  EXPECT_TRUE(Shown(box->buttonYes));
  box->buttonYes->Click();
  EXPECT_EQ(Title(), "THREE");
  // Closing an Ok message counts as Ok, which is why the last entry is "three:2".
  box->buttonClose->Click();
  EXPECT_FALSE(KTMsgBox::IsShowingDialog());
  EXPECT_FALSE(box->panelParent->ActiveSelf());
  EXPECT_EQ(answers, (std::vector<std::string>{"one:2", "two:0", "three:2"}));
}

TEST_F(KTMsgBoxTest, PressingTheButtonsOnScreenAnswers) {
  KTMsgBox::Show("Quit Game?", "Sure?", KTMsgBoxType::YesNo, Record("q"));
  StepFrame();
  // The area is read after the frame that showed the button, so the touch goes through the real
  // layout and hit test.
  const Rect no = box->buttonNo->GetComponent<RectTransform>()->WorldRect();
  feed.Press(1, no.Center()).Release(1, no.Center());
  feed.Frame();
  EXPECT_EQ(answers, std::vector<std::string>{"q:1"});
}

TEST_F(KTMsgBoxTest, CloseAndEscapeAnswerByType) {
  struct Case {
    KTMsgBoxType type;
    bool background;
    const char* want;
  } cases[] = {
      {KTMsgBoxType::YesNo, false, "m:1"},
      {KTMsgBoxType::Ok, false, "m:2"},
      {KTMsgBoxType::YesNo, true, "m:1"},
      {KTMsgBoxType::Ok, true, "m:2"},
  };
  for (const Case& c : cases) {
    answers.clear();
    KTMsgBox::Show("T", "M", c.type, Record("m"));
    StepFrame();
    // A tap on the background and the escape key must agree: with a No button the answer is No,
    // without one it is Ok.
    if (c.background) box->backgroundCloseButton->Click();
    else KTMsgBox::EscapePressed();
    EXPECT_EQ(answers, std::vector<std::string>{c.want});
  }
}

TEST_F(KTMsgBoxTest, CallbackThatAsksForAMessageSeesItRightAfter) {
  bool sawCurrentDuringCallback = false;
  KTMsgBox::Show("First", "1", KTMsgBoxType::Ok, [&](KTMsgBoxResponse) {
    // Still true inside the handler: the answered message stays current until its handler returns.
    sawCurrentDuringCallback = KTMsgBox::IsShowingDialog();
    KTMsgBox::Show("Second", "2");
  });
  StepFrame();
  box->buttonOk->Click();
  EXPECT_TRUE(sawCurrentDuringCallback);
  // The message asked for inside the handler is on screen when the click returns, without a
  // further frame.
  EXPECT_EQ(Title(), "SECOND");
}

TEST_F(KTMsgBoxTest, AHandlerThatAnswersAgainIsIgnoredWhileItRuns) {
  struct Case {
    const char* name;
    // Each entry tries to answer the same message once more from inside its own handler, through a
    // different entry point.
    std::function<void(KTMsgBox*)> reenter;
  } cases[] = {
      {"escape", [](KTMsgBox*) { KTMsgBox::EscapePressed(); }},
      {"yes", [](KTMsgBox* b) { b->YesPressed(); }},
      {"no button", [](KTMsgBox* b) { b->buttonNo->Click(); }},
      {"close", [](KTMsgBox* b) { b->ClosePressed(); }},
  };
  for (const Case& c : cases) {
    int calls = 0;
    KTMsgBox::Show("Sure?", "Really?", KTMsgBoxType::YesNo, [&](KTMsgBoxResponse) {
      if (++calls > 5) return;  // the old fault: stop the recursion before the stack does
      c.reenter(box);
    });
    // Queued behind the question to show that the nested answer does not leak into the following
    // message.
    KTMsgBox::Show("Next", "After", KTMsgBoxType::Ok, Record("next"));
    StepFrame();
    // `answers` is shared by the loop, so entries of an earlier case must not count in this one.
    answers.clear();
    box->buttonYes->Click();
    EXPECT_EQ(calls, 1) << c.name;
    // The box moved on to the queued message and still answers it.
    EXPECT_EQ(Title(), "NEXT") << c.name;
    box->buttonOk->Click();
    EXPECT_EQ(answers, std::vector<std::string>{"next:2"}) << c.name;
    EXPECT_FALSE(KTMsgBox::IsShowingDialog()) << c.name;
  }
}

TEST_F(KTMsgBoxTest, AdFailedMessageText) {
  KTMsgBox::ShowAdFailedMessage();
  StepFrame();
  EXPECT_EQ(Title(), "AN ERROR OCURRED");
  EXPECT_EQ(box->mainTextLabel->GetText(), "Something went wrong with the advert, please try again soon.");
  EXPECT_TRUE(Shown(box->buttonOk));
  EXPECT_FALSE(Shown(box->buttonYes));
}

TEST_F(KTMsgBoxTest, IdleBoxKeepsThePanelHidden) {
  // Switched on from outside while no message is current; the box's own update has to hide it
  // again.
  box->panelParent->SetActive(true);
  StepFrame();
  EXPECT_FALSE(box->panelParent->ActiveSelf());
  box->buttonOk->Click();  // nothing to answer
  EXPECT_FALSE(KTMsgBox::IsShowingDialog());
}

TEST_F(KTMsgBoxTest, WithoutABoxShowOnlyLogs) {
  std::vector<std::string> errors;
  // The sink gathers error lines alone, so other log output cannot disturb the comparison at the
  // end.
  Log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  Destroy(box->GetSceneObject());
  // The destruction takes effect in this frame, after which the static instance is null.
  StepFrame();
  EXPECT_EQ(KTMsgBox::Instance(), nullptr);
  KTMsgBox::Show("Quit Game?", "x");
  EXPECT_FALSE(KTMsgBox::IsShowingDialog());
  // Escape has to cope with a missing box as well, and it adds no second error.
  KTMsgBox::EscapePressed();
  // Removed before `errors` goes out of scope, since the sink holds a reference to it.
  Log::SetSink(nullptr);
  EXPECT_EQ(errors, std::vector<std::string>{"KTMsgBox:: Show(): Instance is null!!!"});
}

}  // namespace
}  // namespace jw
