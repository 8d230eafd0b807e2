// SDL events into the engine's Input without a window: hand-made events, real mapping code.
#if __has_include(<SDL.h>)

#include "engine/platform/sdl/SdlInputMapper.h"

#include <gtest/gtest.h>

#include "engine/platform/sdl/SdlPlatform.h"

namespace jw {
namespace {

// The zero-initialised event leaves the remaining fields at 0, so which = 0 stands for an ordinary
// mouse; a test passes SDL_TOUCH_MOUSEID instead to imitate a mouse event made from a touch.
// Coordinates are window units counted from the top-left.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// xrel and yrel stay 0 here. The capture test fills them in by hand, because captured motion is
// read from them and not from x and y.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's window
// coordinates, so the expected values below are scaled by the full size.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Fills in both the physical scancode and the layout's keycode, as a real event would. A non-zero
// repeat marks the system's auto-repeat of a key already down.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

SDL_Event PadButton(Uint32 type, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = button;
  return e;
}

// GoogleTest builds a new fixture for each test, so held buttons, finger ids and queued pointer
// events never carry over from one test to the next.
class SdlInputMapperTest : public ::testing::Test {
 protected:
  // Window and drawable have the same size, so the scale is 1 and expected positions differ from
  // the event's by the vertical flip and, for the mouse, half a pixel.
  void SetUp() override { mapper.SetWindowSize(800, 600, 800, 600); }
  SdlInputMapper mapper;
  Input input;
};

TEST_F(SdlInputMapperTest, MouseIsPointerZeroWithPressDragRelease) {
  mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 500), input);
  mapper.Handle(MouseMotion(150, 450), input);
  mapper.Handle(MouseButton(SDL_MOUSEBUTTONUP, 160, 440), input);
  const auto& events = input.PointerEvents();
  // No BeginFrame has run, so the events of the whole gesture are still queued and can be checked
  // together.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].pointerId, 0);
  EXPECT_EQ(events[0].phase, PointerPhase::Press);
  EXPECT_EQ(events[1].phase, PointerPhase::Drag);
  EXPECT_EQ(events[2].phase, PointerPhase::Release);
  for (const auto& e : events) EXPECT_EQ(e.pointerId, 0);
  // Origin moves to the bottom-left: SDL's y 500 of 600 is 100 pixels up.
  EXPECT_FLOAT_EQ(events[0].position.x, 100.5f);
  // A mouse position means the middle of its pixel: x is 100 + 0.5, and y is 600 - (500 + 0.5) =
  // 99.5.
  EXPECT_FLOAT_EQ(events[0].position.y, 99.5f);
  EXPECT_FALSE(mapper.MouseHeld());
}

TEST_F(SdlInputMapperTest, MouseMotionWithoutButtonAndOtherButtonsAreIgnored) {
  // Handle returns false for an event it does not use, here motion with no button held.
  EXPECT_FALSE(mapper.Handle(MouseMotion(10, 10), input));
  EXPECT_FALSE(mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), input));
  // Mouse events SDL synthesises from touches must not become a second pointer 0.
  EXPECT_FALSE(mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), input));
  EXPECT_TRUE(input.PointerEvents().empty());
}

// Sets SDL's fractional and whole-number fields together. The cast drops the fraction, so a turn
// of 0.5 is 0 in wheel.x and survives in preciseX alone.
SDL_Event Wheel(float x, float y, int mouseX, int mouseY, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseX = x;
  e.wheel.preciseY = y;
  e.wheel.x = static_cast<Sint32>(x);
  e.wheel.y = static_cast<Sint32>(y);
  e.wheel.direction = direction;
  e.wheel.mouseX = mouseX;
  e.wheel.mouseY = mouseY;
  return e;
}

// Captured (relative mode), the mouse's moves are look counts and its clicks press nothing; a
// button held as the capture starts lets go, so nothing stays pressed under a hidden pointer.
TEST_F(SdlInputMapperTest, TheCapturedMouseGivesCountsAndClicksNothing) {
  // The button goes down before the capture, so the capture has something to let go of: the queue
  // then holds this press and the forced release.
  mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 500), input);
  mapper.SetPointerCaptured(true, input);
  EXPECT_TRUE(input.PointerCaptured());
  EXPECT_FALSE(mapper.MouseHeld());
  ASSERT_EQ(input.PointerEvents().size(), 2u);
  EXPECT_EQ(input.PointerEvents()[1].phase, PointerPhase::Release);
  // Clears that press and release, so the empty queue checked below speaks for the captured events
  // alone.
  input.BeginFrame();
  SDL_Event move = MouseMotion(640, 360);
  move.motion.xrel = 12;
  move.motion.yrel = 5;  // SDL's down
  EXPECT_TRUE(mapper.Handle(move, input));
  move.motion.xrel = -2;
  move.motion.yrel = -1;
  mapper.Handle(move, input);
  // A captured click counts as handled, hence true, yet it queues no pointer event.
  EXPECT_TRUE(mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 640, 360), input));
  mapper.Handle(MouseButton(SDL_MOUSEBUTTONUP, 640, 360), input);
  EXPECT_TRUE(input.PointerEvents().empty());
  // Counts add up over the frame: x is 12 - 2 = 10. For y, SDL's 5 - 1 = 4 downwards is flipped to
  // -4, since up is positive here.
  EXPECT_FLOAT_EQ(input.MouseDelta().x, 10.0f);
  EXPECT_FLOAT_EQ(input.MouseDelta().y, -4.0f);
  input.BeginFrame();
  EXPECT_FLOAT_EQ(input.MouseDelta().x, 0.0f);
  // Freed, the mouse is pointer 0 again and moves no counts.
  mapper.SetPointerCaptured(false, input);
  // This event still carries xrel -2 and yrel -1, so the zero delta below shows that relative
  // counts are ignored once the mouse is free. With no button held it makes no drag either, which
  // leaves the press as the single queued event.
  mapper.Handle(move, input);
  mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), input);
  EXPECT_FLOAT_EQ(input.MouseDelta().x, 0.0f);
  ASSERT_EQ(input.PointerEvents().size(), 1u);
  EXPECT_EQ(input.PointerEvents()[0].phase, PointerPhase::Press);
}

TEST_F(SdlInputMapperTest, TheWheelAddsUpItsNotchesAtTheMouseUntilTheNextFrame) {
  EXPECT_TRUE(mapper.Handle(Wheel(0.0f, -1.0f, 100, 500), input));
  EXPECT_TRUE(mapper.Handle(Wheel(0.5f, -1.0f, 100, 500), input));
  // The two turns are summed, not replaced: x is 0 + 0.5 and y is -1 - 1 = -2.
  EXPECT_EQ(input.Wheel(), (Vector2{0.5f, -2.0f}));
  EXPECT_FLOAT_EQ(input.WheelPosition().x, 100.5f);
  EXPECT_FLOAT_EQ(input.WheelPosition().y, 99.5f);
  EXPECT_TRUE(input.PointerEvents().empty());  // turning the wheel presses nothing
  input.BeginFrame();
  EXPECT_EQ(input.Wheel(), (Vector2{0.0f, 0.0f}));
  // "Natural" scrolling reports flipped values: the game sees the turn the player made.
  mapper.Handle(Wheel(0.0f, 3.0f, 10, 10, SDL_MOUSEWHEEL_FLIPPED), input);
  EXPECT_EQ(input.Wheel(), (Vector2{0.0f, -3.0f}));
}

TEST_F(SdlInputMapperTest, HighDpiScalesMouseToDrawablePixels) {
  // The drawable is twice the window in both directions. The half pixel is added before scaling,
  // so x is (400 + 0.5) * 2 = 801 and y is 1200 - (300 + 0.5) * 2 = 599.
  mapper.SetWindowSize(800, 600, 1600, 1200);
  mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 400, 300), input);
  ASSERT_EQ(input.PointerEvents().size(), 1u);
  EXPECT_FLOAT_EQ(input.PointerEvents()[0].position.x, 801.0f);
  EXPECT_FLOAT_EQ(input.PointerEvents()[0].position.y, 599.0f);
}

// SDL's finger ids are arbitrary numbers, so the mapper hands out small pointer ids of its own,
// starting at 1 because 0 belongs to the mouse. A finger keeps its id until it lifts: 77 gets 1,
// 91 gets 2, and later finger 5 takes over the 1 that 77 gave up.
TEST_F(SdlInputMapperTest, TwoFingersArePointersOneAndTwoAndIdsAreReused) {
  mapper.Handle(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f), input);  // walks
  mapper.Handle(Finger(SDL_FINGERDOWN, 91, 0.75f, 0.5f), input);   // looks
  mapper.Handle(Finger(SDL_FINGERMOTION, 91, 0.8f, 0.4f), input);
  mapper.Handle(Finger(SDL_FINGERMOTION, 77, 0.3f, 0.7f), input);
  mapper.Handle(Finger(SDL_FINGERUP, 77, 0.3f, 0.7f), input);
  const auto& e = input.PointerEvents();
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].pointerId, 1);
  EXPECT_EQ(e[1].pointerId, 2);
  EXPECT_EQ(e[2].pointerId, 2);
  EXPECT_EQ(e[2].phase, PointerPhase::Drag);
  EXPECT_EQ(e[3].pointerId, 1);
  EXPECT_EQ(e[4].pointerId, 1);
  EXPECT_EQ(e[4].phase, PointerPhase::Release);
  // Fractions scale straight to pixels with no half-pixel shift: 0.25 * 800 = 200, and 600 - 0.75
  // * 600 = 150.
  EXPECT_FLOAT_EQ(e[0].position.x, 200.0f);
  EXPECT_FLOAT_EQ(e[0].position.y, 150.0f);
  EXPECT_EQ(mapper.FingersDown(), 1u);
  // The freed id 1 goes to the next finger while finger 91 keeps 2.
  mapper.Handle(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f), input);
  EXPECT_EQ(input.PointerEvents().back().pointerId, 1);
  // Motion of an unknown finger is dropped.
  EXPECT_FALSE(mapper.Handle(Finger(SDL_FINGERMOTION, 1234, 0.5f, 0.5f), input));
}

TEST_F(SdlInputMapperTest, FocusLossReleasesHeldPointersAndKeys) {
  mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), input);
  mapper.Handle(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), input);
  mapper.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w), input);
  // Called directly, with no focus event sent. It has to queue a Release for each held pointer, or
  // the game would go on treating them as pressed.
  mapper.ReleaseAll(input);
  const auto& e = input.PointerEvents();
  // Two presses and two releases; the key adds nothing to the pointer queue. The mouse is released
  // before the finger.
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[2].phase, PointerPhase::Release);
  EXPECT_EQ(e[2].pointerId, 0);
  EXPECT_EQ(e[3].phase, PointerPhase::Release);
  EXPECT_EQ(e[3].pointerId, 1);
  EXPECT_FALSE(input.GetKey(Key::W));
}

TEST_F(SdlInputMapperTest, KeysMapToGameKeys) {
  struct Case {
    SDL_Scancode code;
    SDL_Keycode sym;
    Key key;
  };
  const Case cases[] = {
      {SDL_SCANCODE_W, SDLK_w, Key::W},         {SDL_SCANCODE_A, SDLK_a, Key::A},
      {SDL_SCANCODE_S, SDLK_s, Key::S},         {SDL_SCANCODE_D, SDLK_d, Key::D},
      {SDL_SCANCODE_UP, SDLK_UP, Key::Up},      {SDL_SCANCODE_DOWN, SDLK_DOWN, Key::Down},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, Key::Left}, {SDL_SCANCODE_RIGHT, SDLK_RIGHT, Key::Right},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, Key::Space}, {SDL_SCANCODE_R, SDLK_r, Key::R},
      {SDL_SCANCODE_C, SDLK_c, Key::C},         {SDL_SCANCODE_E, SDLK_e, Key::E},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, Key::Escape}, {SDL_SCANCODE_AC_BACK, SDLK_AC_BACK, Key::Back},
  };
  for (const Case& c : cases) {
    // A new Input for each row means a key left down by an earlier row cannot make a later one
    // pass.
    Input fresh;
    EXPECT_TRUE(mapper.Handle(KeyEvent(SDL_KEYDOWN, c.code, c.sym), fresh)) << SDL_GetScancodeName(c.code);
    EXPECT_TRUE(fresh.GetKey(c.key)) << SDL_GetScancodeName(c.code);
    EXPECT_TRUE(fresh.GetKeyDown(c.key)) << SDL_GetScancodeName(c.code);
    mapper.Handle(KeyEvent(SDL_KEYUP, c.code, c.sym), fresh);
    EXPECT_FALSE(fresh.GetKey(c.key)) << SDL_GetScancodeName(c.code);
  }
}

TEST_F(SdlInputMapperTest, EscapeAndAndroidBackAreTheBackKey) {
  mapper.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), input);
  EXPECT_TRUE(input.BackPressed());
  // A second Input is needed because the first already reports BackPressed from Escape, which
  // would hide a failure of the Android key.
  Input phone;
  mapper.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK, SDLK_AC_BACK), phone);
  EXPECT_TRUE(phone.BackPressed());
}

TEST_F(SdlInputMapperTest, KeyRepeatIsNotASecondPress) {
  mapper.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, SDLK_SPACE), input);
  // Ends the frame of the real press, so GetKeyDown is cleared while GetKey stays true. The repeat
  // that follows must not set GetKeyDown again.
  input.BeginFrame();
  mapper.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, SDLK_SPACE, 1), input);
  EXPECT_TRUE(input.GetKey(Key::Space));
  EXPECT_FALSE(input.GetKeyDown(Key::Space));
}

TEST_F(SdlInputMapperTest, GamepadButtonsMap) {
  struct Case {
    Uint8 sdl;
    GamepadButton button;
  };
  // Buttons map by their place on the pad, not their letter: A is the bottom one, so South, and B
  // the right one, so East.
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, GamepadButton::South},      {SDL_CONTROLLER_BUTTON_B, GamepadButton::East},
      {SDL_CONTROLLER_BUTTON_X, GamepadButton::West},       {SDL_CONTROLLER_BUTTON_Y, GamepadButton::North},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
      {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},    {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
  };
  for (const Case& c : cases) {
    Input fresh;
    mapper.Handle(PadButton(SDL_CONTROLLERBUTTONDOWN, c.sdl), fresh);
    EXPECT_TRUE(fresh.GetButtonDown(c.button)) << int(c.sdl);
    mapper.Handle(PadButton(SDL_CONTROLLERBUTTONUP, c.sdl), fresh);
    EXPECT_FALSE(fresh.GetButton(c.button)) << int(c.sdl);
  }
  // East also works as the back button. A separate Input keeps the Back button's row in the table
  // above from affecting this check.
  Input pad;
  mapper.Handle(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B), pad);
  EXPECT_TRUE(pad.BackPressed());
}

// Unplugged mid-level with the water button and crouch held: both go up, a held key stays.
TEST_F(SdlInputMapperTest, AnUnpluggedGamepadReleasesItsButtonsOnly) {
  mapper.Handle(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), input);
  mapper.Handle(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER), input);
  mapper.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w), input);
  input.SetGamepadConnected(true);
  // Held buttons outlive the frame change, as the assertion after it confirms, so the release seen
  // later comes from ReleaseGamepad.
  input.BeginFrame();
  ASSERT_TRUE(input.GetButton(GamepadButton::South));
  mapper.ReleaseGamepad(input);
  // The connected flag and the sticks are set on Input by the caller, as separate steps from
  // ReleaseGamepad.
  input.SetGamepadConnected(false);
  input.SetGamepadSticks({}, {});
  EXPECT_FALSE(input.GetButton(GamepadButton::South));
  EXPECT_FALSE(input.GetButton(GamepadButton::LeftShoulder));
  const auto w = SdlInputMapper::KeyFromScancode(SDL_SCANCODE_W);
  // The lookup returns an optional; stopping here if it is empty keeps the dereference below
  // valid.
  ASSERT_TRUE(w.has_value());
  EXPECT_TRUE(input.GetKey(*w));
}

TEST(SdlStickTest, DeadZoneAndDirection) {
  EXPECT_EQ(SdlInputMapper::StickFromAxes(3000, -3000).x, 0.0f);  // inside the dead zone
  // The negative end of an SDL axis reaches one step further than the positive end, 32767; the
  // tolerance absorbs that difference.
  const Vector2 up = SdlInputMapper::StickFromAxes(0, -32768);
  EXPECT_NEAR(up.x, 0.0f, 1e-6f);
  EXPECT_NEAR(up.y, 1.0f, 1e-4f);  // SDL's up is negative; ours is positive
  const Vector2 right = SdlInputMapper::StickFromAxes(32767, 0);
  EXPECT_NEAR(right.x, 1.0f, 1e-4f);
  // Both axes at full tilt would have length 1.41 if each were scaled on its own, so the result
  // has to be limited by its length.
  const Vector2 corner = SdlInputMapper::StickFromAxes(32767, 32767);
  EXPECT_LE(corner.x * corner.x + corner.y * corner.y, 1.0001f);  // square gates stay in the circle
  // With a linear rescale from a dead zone d, (0.6 - d) / (1 - d) = 0.5 gives d = 0.2: output
  // starts from 0 at the zone's edge instead of jumping to 0.2.
  const Vector2 half = SdlInputMapper::StickFromAxes(static_cast<Sint16>(0.6f * 32767), 0);
  EXPECT_NEAR(half.x, 0.5f, 1e-3f);  // rescaled past the dead zone
}

TEST(WindowSizeTest, ParsesOnlyWidthByHeight) {
  int w = 0, h = 0;
  EXPECT_TRUE(ParseWindowSize("1280x720", w, h));
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  // The separator may be a capital X too.
  EXPECT_TRUE(ParseWindowSize("800X600", w, h));
  // Besides malformed text, this list holds two well-formed sizes, 10x10 and 99999x100, which are
  // refused for being too small and too large. Signs, fractions and anything after the height also
  // fail.
  for (const char* bad : {"", "1280", "x720", "1280x", "-5x10", "12.5x100", "10x10", "99999x100", "1280x720x3", "axb"}) {
    EXPECT_FALSE(ParseWindowSize(bad, w, h)) << bad;
  }
}

TEST(OpenUrlTest, OnlyHttpHttpsAndMailtoLinks) {
  for (const char* ok : {"https://jetwash.example/privacy", "http://example.com", "mailto:support@example.com?subject=Hi%20there"}) {
    EXPECT_TRUE(IsOpenableLink(ok)) << ok;
  }
  for (const char* bad : {"", "https://", "mailto:", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com",
                          "HTTPS//x", " https://example.com", "https://example.com/\nrm -rf"}) {
    EXPECT_FALSE(IsOpenableLink(bad)) << bad;
  }
  EXPECT_FALSE(IsOpenableLink(std::string("https://a\nb")));
}

}  // namespace
}  // namespace jw

#endif
