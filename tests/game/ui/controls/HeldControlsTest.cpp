// A stick, look pad or button that stops being reachable while a finger holds it must let go
// at once, and take the next finger once it is back.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/game/ui/controls/ControlsFixture.h"

namespace jw {
namespace {

// Five ways to lose a control, from the object itself up to the canvas and the group above it. A
// new value needs a case in Name and Apply and an entry in the test's list, which is written out
// by hand.
enum class Loss { HideControl, DisableComponent, DisableCanvas, GroupNotInteractable, GroupNoRaycasts };
enum class Control { Stick, Pad, Button };

const char* Name(Loss l) {
  switch (l) {
    case Loss::HideControl: return "hidden";
    case Loss::DisableComponent: return "component disabled";
    case Loss::DisableCanvas: return "canvas disabled";
    case Loss::GroupNotInteractable: return "group not interactable";
    case Loss::GroupNoRaycasts: return "group blocks no raycasts";
  }
  return "?";
}

class HeldControlsTest : public test::ControlsFixture {
 protected:
  struct Built {
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    Component* control = nullptr;
    int clicks = 0;
  };

  // Each case gets its own canvas, apart from the fixture's, so disabling or destroying it touches
  // nothing else. Every kind of control is centred on {400, 400}, which lets one sequence of
  // touches serve all three, and sits below the group so that the group's switches reach it.
  Built Build(Control kind) {
    Built b;
    b.canvas = test::MakeCanvas(1920, 1080, "CaseCanvas");
    SceneObject* holder = test::MakeElement("Group", b.canvas->GetTransform(), {960, 540}, {1920, 1080});
    b.group = holder->AddComponent<CanvasGroup>();
    if (kind == Control::Stick) {
      Joystick* stick = MakeStick("stick", {400, 400}, 200, &holder->GetTransform());
      Listen(stick, "stick");
      b.control = stick;
    } else if (kind == Control::Pad) {
      LookPad* pad = MakePad("pad", {400, 400}, {600, 600}, &holder->GetTransform());
      Listen(pad, "pad");
      b.control = pad;
    } else {
      SceneObject* o = test::MakeElement("button", holder->GetTransform(), {400, 400}, {300, 300});
      o->AddComponent<Image>();
      auto* button = o->AddComponent<jw::Button>();
      button->AddListener([this] { ++clicks; });
      b.control = button;
    }
    return b;
  }

  // Passing true takes the control away and false restores it through the same switch, so the two
  // calls in a case always undo each other.
  void Apply(const Built& b, Loss loss, bool lost) {
    switch (loss) {
      case Loss::HideControl: b.control->GetSceneObject()->SetActive(!lost); break;
      case Loss::DisableComponent: b.control->SetEnabled(!lost); break;
      case Loss::DisableCanvas: b.canvas->SetEnabled(!lost); break;
      case Loss::GroupNotInteractable: b.group->SetInteractable(!lost); break;
      case Loss::GroupNoRaycasts: b.group->SetBlocksRaycasts(!lost); break;
    }
  }

  // The finger that holds the control: its id, or -1 (a button: 0 when pressed).
  int Holder(Control kind, const Built& b) const {
    // The stick and the pad report the id of the finger, but a button only knows whether it is
    // pressed. That is why the test expects 0 for a button where it expects 2 for the others.
    if (kind == Control::Stick) return static_cast<Joystick*>(b.control)->dragID;
    if (kind == Control::Pad) return static_cast<LookPad*>(b.control)->dragID;
    return static_cast<jw::Button*>(b.control)->IsPressed() ? 0 : -1;
  }

  int clicks = 0;
};

TEST_F(HeldControlsTest, AControlThatStopsBeingReachableWhileHeldLetsGo) {
  const Loss losses[] = {Loss::HideControl, Loss::DisableComponent, Loss::DisableCanvas, Loss::GroupNotInteractable,
                         Loss::GroupNoRaycasts};
  // Three controls times five losses make fifteen cases in one test; the trace names the case in
  // which a check failed.
  for (const Control kind : {Control::Stick, Control::Pad, Control::Button}) {
    for (const Loss loss : losses) {
      SCOPED_TRACE(testing::Message() << "control " << static_cast<int>(kind) << ", " << Name(loss));
      const Built b = Build(kind);
      StepFrame();
      // The event list and the click count belong to the fixture and would otherwise carry over
      // from the case before.
      events.clear();
      clicks = 0;
      feed.Press(1, {400, 400});
      feed.Frame();
      feed.Drag(1, {450, 400});
      feed.Frame();
      // Without a real hold at this point, the check for -1 after the loss would pass without
      // proving anything.
      ASSERT_NE(Holder(kind, b), -1);

      Apply(b, loss, true);
      // Finger 1 is never lifted here: one frame after the loss, the control has to let go by
      // itself.
      StepFrame();
      EXPECT_EQ(Holder(kind, b), -1);
      if (kind == Control::Stick) {
        EXPECT_EQ(lastDrag, Vector2::Zero());  // the player stops walking
        // At least a start and an end must have been recorded; the assertion also stops the test
        // before back() could be called on an empty list.
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events.back(), "stick:end");
      }
      if (kind == Control::Pad) EXPECT_EQ(events.back(), "pad:end");

      // Back again: a new finger takes it while the first is still down.
      Apply(b, loss, false);
      StepFrame();
      feed.Press(2, {420, 420});
      feed.Frame();
      EXPECT_EQ(Holder(kind, b), kind == Control::Button ? 0 : 2);
      // The first finger's release frees nothing it no longer holds and clicks nothing.
      feed.Release(1, {400, 400});
      feed.Frame();
      EXPECT_EQ(Holder(kind, b), kind == Control::Button ? 0 : 2);
      EXPECT_EQ(clicks, 0);
      feed.Release(2, {420, 420});
      feed.Frame();
      EXPECT_EQ(Holder(kind, b), -1);
      // Only finger 2 both pressed and released the restored button, so it makes one click; the
      // release of finger 1 just before made none.
      EXPECT_EQ(clicks, kind == Control::Button ? 1 : 0);
      // Removes this case's canvas, with a frame to finish the removal, so the next control is not
      // built at the same spot under or over an old one.
      Destroy(b.canvas->GetSceneObject());
      StepFrame();
    }
  }
}

}  // namespace
}  // namespace jw
