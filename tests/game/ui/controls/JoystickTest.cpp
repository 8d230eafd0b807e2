/*
 * Drives a joystick with scripted touches and checks the drag vectors, the events and which
 * pointer owns the stick. The fixture places one stick and logs its callbacks; the tests queue
 * touches on the feed and deliver them with Frame, so touch results can be read only after that
 * call. dragID links the cases: it holds the id of the owning pointer, or -1 while the stick is
 * free.
 */
#include "game/ui/controls/Joystick.h"

#include <gtest/gtest.h>

#include "tests/game/ui/controls/ControlsFixture.h"

namespace jw {
namespace {

class JoystickTest : public test::ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    // A ring 200 wide has a radius of 100, the divisor behind the expected vectors: an offset of
    // 50 reports 0.50.
    stick = MakeStick("stick", {400, 400}, 200);
    Listen(stick, "stick");
    StepFrame();
  }
  Vector3 Knob() const { return stick->imgInnerCircle->GetTransform().LocalPosition(); }
  Joystick* stick = nullptr;
};

TEST_F(JoystickTest, FloatingStickJumpsToThePressAndClampsAtTheRing) {
  feed.Press(1, {300, 350});
  feed.Frame();
  EXPECT_EQ(stick->dragID, 1);
  const Vector3 ring = stick->imgOuterCircle->GetTransform().Position();
  EXPECT_NEAR(ring.x, 300.0f, 1e-3f);
  EXPECT_NEAR(ring.y, 350.0f, 1e-3f);
  // Three radii to the right: length exactly 1, knob on the ring.
  feed.Drag(1, {600, 350});
  feed.Frame();
  EXPECT_NEAR(lastDrag.x, 1.0f, 1e-6f);
  EXPECT_NEAR(lastDrag.Magnitude(), 1.0f, 1e-6f);
  EXPECT_NEAR(Knob().x, 100.0f, 1e-3f);
  EXPECT_NEAR(Knob().y, 0.0f, 1e-3f);
  // Inside the ring: the vector is the offset over the radius.
  feed.Drag(1, {300, 400});
  feed.Frame();
  // The ring now sits at (300, 350), so (300, 400) is 50 away along y, and 50 / 100 = 0.5.
  EXPECT_NEAR(lastDrag.y, 0.5f, 1e-6f);
  EXPECT_NEAR(lastDrag.x, 0.0f, 1e-6f);
}

TEST_F(JoystickTest, ReleaseReportsZeroBeforeTheEnd) {
  feed.Press(1, {400, 400});
  feed.Frame();
  feed.Drag(1, {450, 400});
  feed.Frame();
  feed.Release(1, {450, 400});
  feed.Frame();
  // The zero drag comes ahead of the end, so a listener that keeps the last vector is already at
  // rest when the end arrives.
  const std::vector<std::string> want = {"stick:start", "stick:drag(0.50,0.00)", "stick:drag(0.00,0.00)", "stick:end"};
  EXPECT_EQ(events, want);
  EXPECT_EQ(stick->dragID, -1);
  EXPECT_EQ(Knob(), (Vector3{0, 0, 0}));
}

TEST_F(JoystickTest, SecondFingerOnAHeldStickIsIgnoredEvenAfterTheFirstLifts) {
  feed.Press(1, {400, 400});
  feed.Frame();
  feed.Press(2, {420, 420});
  feed.Frame();
  feed.Drag(2, {500, 500});
  feed.Frame();
  EXPECT_EQ(events, std::vector<std::string>{"stick:start"});
  feed.Release(1, {400, 400});
  feed.Frame();
  events.clear();
  // Finger 2 went down while the stick was held, so it gains nothing when finger 1 lifts; only a
  // fresh press can take the stick.
  feed.Drag(2, {300, 300}).Release(2, {300, 300});
  feed.Frame();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(stick->dragID, -1);
}

TEST_F(JoystickTest, ZeroWidthRingAlwaysReportsZero) {
  // The radius becomes zero, and dividing an offset by it would give infinity or NaN instead of
  // the zero vector expected here.
  RectOf(stick->imgOuterCircle->GetSceneObject())->SetSizeDelta({0, 0});
  feed.Press(1, {400, 400});
  feed.Frame();
  feed.Drag(1, {500, 480});
  feed.Frame();
  EXPECT_EQ(lastDrag, Vector2::Zero());
  EXPECT_EQ(Knob(), (Vector3{0, 0, 0}));
}

TEST_F(JoystickTest, StaticStickKeepsItsRingAndMeasuresFromThePress) {
  stick->staticPosition = true;
  const Vector3 before = stick->imgOuterCircle->GetTransform().Position();
  feed.Press(1, {350, 400});
  feed.Frame();
  feed.Drag(1, {400, 400});
  feed.Frame();
  EXPECT_EQ(stick->imgOuterCircle->GetTransform().Position(), before);
  EXPECT_NEAR(lastDrag.x, 0.5f, 1e-6f);  // 50 pixels from the press, not 0 from the centre
}

TEST_F(JoystickTest, ResetFreesTheStickWhetherHeldOrNot) {
  stick->OnReset();
  // A free stick sends the same pair, so listeners can receive an end that had no start.
  EXPECT_EQ(events, (std::vector<std::string>{"stick:drag(0.00,0.00)", "stick:end"}));
  feed.Press(3, {400, 400});
  feed.Frame();
  stick->OnReset();
  EXPECT_EQ(stick->dragID, -1);
  events.clear();
  // The old touch's drags no longer move it; a new press takes it again.
  feed.Drag(3, {450, 400});
  feed.Frame();
  EXPECT_TRUE(events.empty());
  feed.Release(3, {450, 400}).Press(4, {400, 400});
  feed.Frame();
  EXPECT_EQ(stick->dragID, 4);
}

TEST_F(JoystickTest, MousePointerZeroHoldsTheStick) {
  feed.Press(0, {400, 400});
  feed.Frame();
  // Zero is a valid pointer id, so a held stick is recognised by comparing with -1, not by testing
  // for non-zero.
  EXPECT_EQ(stick->dragID, 0);
  feed.Drag(0, {400, 300}).Release(0, {400, 300});
  feed.Frame();
  EXPECT_EQ(events.size(), 4u);
  EXPECT_EQ(stick->dragID, -1);
}

}  // namespace
}  // namespace jw
