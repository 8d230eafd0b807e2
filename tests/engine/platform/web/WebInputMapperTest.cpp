// Browser input into the engine's Input: hand-made events (CSS pixels from the top-left), the
// real mapping code, no browser.
#include "engine/platform/web/WebInputMapper.h"

#include <gtest/gtest.h>

#include <cmath>

namespace jw {
namespace {

using Phase = WebInputMapper::TouchPhase;

class WebInputMapperTest : public ::testing::Test {
 protected:
  // A phone: 390x844 CSS pixels at device pixel ratio 3.
  void SetUp() override { mapper.SetCanvasSize(390.0, 844.0, 1170, 2532); }
  WebInputMapper mapper;
  Input input;
};

TEST_F(WebInputMapperTest, TouchesArePointersFromOneInDrawablePixelsFromTheBottom) {
  mapper.Touch(Phase::Start, 17, 100.0, 800.0, input);  // walks
  mapper.Touch(Phase::Start, 4, 300.0, 400.0, input);   // looks
  mapper.Touch(Phase::Move, 4, 310.0, 390.0, input);
  mapper.Touch(Phase::Move, 4, 310.0, 390.0, input);  // no motion: no drag
  mapper.Touch(Phase::End, 17, 100.0, 800.0, input);
  const auto& e = input.PointerEvents();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].pointerId, 1);
  EXPECT_EQ(e[0].phase, PointerPhase::Press);
  EXPECT_FLOAT_EQ(e[0].position.x, 300.0f);
  EXPECT_FLOAT_EQ(e[0].position.y, 2532.0f - 2400.0f);
  EXPECT_EQ(e[1].pointerId, 2);
  EXPECT_EQ(e[2].pointerId, 2);
  EXPECT_EQ(e[2].phase, PointerPhase::Drag);
  EXPECT_FLOAT_EQ(e[2].position.x, 930.0f);
  EXPECT_EQ(e[3].pointerId, 1);
  EXPECT_EQ(e[3].phase, PointerPhase::Release);
  EXPECT_EQ(mapper.TouchesDown(), 1u);
  // The freed 1 goes to the next finger; the looking finger keeps 2.
  mapper.Touch(Phase::Start, 99, 10.0, 10.0, input);
  EXPECT_EQ(input.PointerEvents().back().pointerId, 1);
}

TEST_F(WebInputMapperTest, UnknownOrRepeatedTouchesAreDroppedAndCancelReleases) {
  mapper.Touch(Phase::Move, 5, 1.0, 1.0, input);
  mapper.Touch(Phase::End, 5, 1.0, 1.0, input);
  EXPECT_TRUE(input.PointerEvents().empty());
  mapper.Touch(Phase::Start, 5, 1.0, 1.0, input);
  mapper.Touch(Phase::Start, 5, 2.0, 2.0, input);  // the browser never repeats a start; ignore it
  mapper.Touch(Phase::Cancel, 5, 2.0, 2.0, input);
  const auto& e = input.PointerEvents();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[1].phase, PointerPhase::Release);
  EXPECT_EQ(mapper.TouchesDown(), 0u);
}

TEST_F(WebInputMapperTest, TheWheelBecomesNotchesWhateverUnitTheBrowserUses) {
  mapper.SetCanvasSize(1280.0, 720.0, 1280, 720);
  mapper.Wheel(0.0, 100.0, 0, 640.0, 100.0, input);  // one notch down, in pixels
  EXPECT_EQ(input.Wheel(), (Vector2{0.0f, -1.0f}));
  EXPECT_EQ(input.WheelPosition(), (Vector2{640.0f, 620.0f}));
  mapper.Wheel(0.0, -3.0, 1, 640.0, 100.0, input);  // one notch up, in lines
  mapper.Wheel(1.0, 0.0, 2, 640.0, 100.0, input);   // a page to the right
  EXPECT_EQ(input.Wheel(), (Vector2{1.0f, 0.0f}));
  mapper.Wheel(0.0, std::nan(""), 0, 1.0, 1.0, input);  // nonsense changes nothing
  EXPECT_EQ(input.Wheel(), (Vector2{1.0f, 0.0f}));
  EXPECT_TRUE(input.PointerEvents().empty());
}

TEST_F(WebInputMapperTest, MouseIsPointerZeroAndOnlyTheMainButtonCounts) {
  mapper.SetCanvasSize(1280.0, 720.0, 1280, 720);
  mapper.MouseMove(5.0, 5.0, input);        // hovering: nothing
  mapper.MouseDown(2, 5.0, 5.0, input);     // right button: nothing
  mapper.MouseDown(0, 100.0, 700.0, input);
  mapper.MouseDown(0, 100.0, 700.0, input);  // already held
  mapper.MouseMove(120.0, 690.0, input);
  mapper.MouseUp(0, 130.0, 680.0, input);
  const auto& e = input.PointerEvents();
  ASSERT_EQ(e.size(), 3u);
  for (const auto& p : e) EXPECT_EQ(p.pointerId, 0);
  EXPECT_EQ(e[0].phase, PointerPhase::Press);
  EXPECT_FLOAT_EQ(e[0].position.y, 20.0f);
  EXPECT_EQ(e[1].phase, PointerPhase::Drag);
  EXPECT_EQ(e[2].phase, PointerPhase::Release);
  EXPECT_FALSE(mapper.MouseHeld());
}

// Locked (the Pointer Lock API), the mouse's movement is look counts and its buttons press
// nothing. The browser ending a lock the game still wants (its own Escape) is the back key,
// so the game pauses as the mouse comes free; a lock the game let go of is not.
TEST_F(WebInputMapperTest, TheLockedMouseGivesCountsAndALostLockIsTheBackKey) {
  mapper.SetCanvasSize(1280.0, 720.0, 1280, 720);
  mapper.MouseMotion(5.0, 5.0, input);  // not locked: nothing
  EXPECT_FLOAT_EQ(input.MouseDelta().x, 0.0f);
  input.SetPointerCaptureWanted(true);
  mapper.SetPointerCaptured(true, input);
  EXPECT_TRUE(input.PointerCaptured());
  mapper.MouseMotion(7.0, 3.0, input);
  mapper.MouseMotion(1.0, -1.0, input);
  mapper.MouseDown(0, 640.0, 360.0, input);
  mapper.MouseMove(650.0, 360.0, input);
  mapper.MouseUp(0, 650.0, 360.0, input);
  EXPECT_TRUE(input.PointerEvents().empty());
  EXPECT_FLOAT_EQ(input.MouseDelta().x, 8.0f);
  EXPECT_FLOAT_EQ(input.MouseDelta().y, -2.0f);
  EXPECT_FALSE(input.BackPressed());

  input.BeginFrame();
  mapper.SetPointerCaptured(false, input);
  EXPECT_FALSE(input.PointerCaptured());
  EXPECT_TRUE(input.BackPressed());
  EXPECT_FALSE(input.GetKey(Key::Escape));  // pressed and let go within the frame

  input.BeginFrame();
  mapper.SetPointerCaptured(true, input);
  input.SetPointerCaptureWanted(false);
  mapper.SetPointerCaptured(false, input);
  EXPECT_FALSE(input.BackPressed());
}

TEST_F(WebInputMapperTest, KeysFollowCodeForWalkingAndKeyForActionLetters) {
  struct Case {
    const char* code;
    const char* key;
    Key expected;
  };
  const Case cases[] = {
      {"KeyW", "z", Key::W},        // positional on any layout (AZERTY's Z sits there)
      {"ArrowLeft", "ArrowLeft", Key::Left},
      {"Space", " ", Key::Space},
      {"Escape", "Escape", Key::Escape},
      {"NumpadEnter", "Enter", Key::Enter},
      {"KeyQ", "r", Key::R},        // the printed letter wins for actions
      {"KeyC", "C", Key::C},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Input in;
    EXPECT_TRUE(mapper.Key(c.code, c.key, true, false, in));
    EXPECT_TRUE(in.GetKey(c.expected));
    mapper.Key(c.code, c.key, false, false, in);
    EXPECT_FALSE(in.GetKey(c.expected));
  }
  EXPECT_FALSE(mapper.Key("KeyP", "p", true, false, input));
}

TEST_F(WebInputMapperTest, StandardGamepadButtonsAndSticksWithDeadZone) {
  bool buttons[WebInputMapper::kPadButtons] = {};
  buttons[0] = true;  // A / cross
  buttons[9] = true;  // start
  const double axes[4] = {0.1, -0.1, 1.0, 0.0};
  mapper.Gamepad(true, buttons, axes, input);
  EXPECT_TRUE(input.GetButton(GamepadButton::South));
  EXPECT_TRUE(input.GetButton(GamepadButton::Start));
  EXPECT_FLOAT_EQ(input.LeftStick().x, 0.0f);  // inside the dead zone
  EXPECT_FLOAT_EQ(input.RightStick().x, 1.0f);
  const Vector2 up = WebInputMapper::StickFromAxes(0.0, -1.0);
  EXPECT_FLOAT_EQ(up.y, 1.0f);  // the Gamepad API's y grows downwards; ours upwards
  // Unplugged: buttons go up and the sticks rest.
  const bool none[WebInputMapper::kPadButtons] = {};
  mapper.Gamepad(false, none, axes, input);
  EXPECT_FALSE(input.GetButton(GamepadButton::South));
  EXPECT_FLOAT_EQ(input.RightStick().x, 0.0f);
}

TEST_F(WebInputMapperTest, HiddenPageReleasesEverythingHeld) {
  mapper.MouseDown(0, 10.0, 10.0, input);
  mapper.Touch(Phase::Start, 8, 50.0, 50.0, input);
  mapper.Key("KeyW", "w", true, false, input);
  mapper.ReleaseAll(input);
  const auto& e = input.PointerEvents();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[2].pointerId, 0);
  EXPECT_EQ(e[2].phase, PointerPhase::Release);
  EXPECT_EQ(e[3].pointerId, 1);
  EXPECT_EQ(e[3].phase, PointerPhase::Release);
  EXPECT_FALSE(input.GetKey(Key::W));
  EXPECT_EQ(mapper.TouchesDown(), 0u);
  EXPECT_FALSE(mapper.MouseHeld());
}

}  // namespace
}  // namespace jw
