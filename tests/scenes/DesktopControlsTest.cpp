// Keys and gamepad reach the same handlers with the same values.
#include "scenes/DesktopControls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using jw::GamepadButton;
using jw::Input;
using jw::Key;
using jw::Vector2;

// Checks that DispatchDesktopControls turns keys, buttons and sticks into the right handler calls.
// Each case fills an Input, dispatches it into a Recorder, and compares what the recorder kept.
// Actions and looks are logged by name in order, while movement keeps just its last value.
struct Recorder {
  std::vector<std::string> calls;
  // A value no case expects. The "nothing" case can read (0, 0) only if onMove was really called
  // with zero.
  Vector2 lastMove{9, 9};
  Vector2 lastLook;
  // The handlers capture this, so the recorder must stay alive and in place while they are in use.
  DesktopControlHandlers Handlers() {
    DesktopControlHandlers h;
    // Not logged in calls, because movement is reported even without input and would upset the
    // exact comparisons of that list.
    h.onMove = [this](Vector2 v) { lastMove = v; };
    h.onLook = [this](Vector2 v) {
      lastLook = v;
      calls.push_back("look");
    };
    h.onToggleWater = [this] { calls.push_back("water"); };
    h.onRotateHose = [this] { calls.push_back("rotate"); };
    h.onCrouch = [this] { calls.push_back("crouch"); };
    h.onRevealDirt = [this] { calls.push_back("reveal"); };
    h.onBack = [this] { calls.push_back("back"); };
    return h;
  }
};

TEST(DesktopControlsTest, KeysAndStickWalkThroughTheSameHandler) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    Vector2 stick;
    Vector2 expected;
  };
  // W and D add up to (1, 1), of length 1.414. Scaled back to length 1, each part is 0.7071, so a
  // diagonal is no faster than a straight walk.
  const float d = 0.70710678f;
  // Doubled input does not add speed: D with Right, or W with the stick forward, gives 1 and not
  // 2. Half a stick stays at 0.5, so short vectors are not stretched.
  const std::vector<Case> cases = {
      {"W", {Key::W}, {}, {0, 1}},
      {"Up arrow", {Key::Up}, {}, {0, 1}},
      {"stick forward", {}, {0, 1}, {0, 1}},
      {"S", {Key::S}, {}, {0, -1}},
      {"A", {Key::A}, {}, {-1, 0}},
      {"stick left", {}, {-1, 0}, {-1, 0}},
      {"D + Right", {Key::D, Key::Right}, {}, {1, 0}},
      {"W + D diagonal", {Key::W, Key::D}, {}, {d, d}},
      {"W + stick forward", {Key::W}, {0, 1}, {0, 1}},
      {"W + S cancel", {Key::W, Key::S}, {}, {0, 0}},
      {"half stick", {}, {0.5f, 0}, {0.5f, 0}},
      {"nothing", {}, {}, {0, 0}},
  };
  for (const Case& c : cases) {
    Input input;
    for (Key k : c.keys) input.SetKey(k, true);
    input.SetGamepadSticks(c.stick, {});
    Recorder r;
    DispatchDesktopControls(input, r.Handlers());
    EXPECT_NEAR(r.lastMove.x, c.expected.x, 1e-5f) << c.name;
    EXPECT_NEAR(r.lastMove.y, c.expected.y, 1e-5f) << c.name;
  }
}

TEST(DesktopControlsTest, KeysAndButtonsFireTheSameActionsOncePerPress) {
  struct Case {
    Key key;
    GamepadButton button;
    const char* action;
  };
  const Case cases[] = {
      {Key::Space, GamepadButton::South, "water"},
      {Key::R, GamepadButton::West, "rotate"},
      {Key::C, GamepadButton::LeftShoulder, "crouch"},
      {Key::E, GamepadButton::North, "reveal"},
      {Key::Escape, GamepadButton::East, "back"},
  };
  for (const Case& c : cases) {
    Input byKey;
    byKey.SetKey(c.key, true);
    Recorder keyRecorder;
    DispatchDesktopControls(byKey, keyRecorder.Handlers());
    // A separate Input, so the button has to cause the action without help from the key.
    Input byPad;
    byPad.SetGamepadButton(c.button, true);
    Recorder padRecorder;
    DispatchDesktopControls(byPad, padRecorder.Handlers());
    EXPECT_EQ(keyRecorder.calls, std::vector<std::string>{c.action}) << c.action;
    EXPECT_EQ(padRecorder.calls, keyRecorder.calls) << c.action;
    // Held into the next frame: no second toggle.
    byKey.BeginFrame();
    // The key was never released, only the frame advanced. A fresh recorder makes any call in this
    // frame visible.
    Recorder held;
    DispatchDesktopControls(byKey, held.Handlers());
    EXPECT_TRUE(held.calls.empty()) << c.action;
  }
  // Back is a second key for the same action and has no gamepad partner, so it stands outside the
  // table.
  Input phoneBack;
  phoneBack.SetKey(Key::Back, true);
  Recorder r;
  DispatchDesktopControls(phoneBack, r.Handlers());
  EXPECT_EQ(r.calls, std::vector<std::string>{"back"});
}

TEST(DesktopControlsTest, RightStickLooksAndMissingHandlersAreSkipped) {
  Input input;
  input.SetGamepadSticks({}, {0.25f, -0.5f});
  Recorder r;
  DispatchDesktopControls(input, r.Handlers());
  EXPECT_EQ(r.calls, std::vector<std::string>{"look"});
  EXPECT_FLOAT_EQ(r.lastLook.x, 0.25f);
  EXPECT_FLOAT_EQ(r.lastLook.y, -0.5f);
  input.SetKey(Key::Space, true);
  // The stick is still deflected and Space newly pressed, so both look and water meet an empty
  // handler. The returned intent reports the press all the same.
  const DesktopIntent intent = DispatchDesktopControls(input, DesktopControlHandlers{});
  EXPECT_TRUE(intent.toggleWater);
}

}  // namespace
