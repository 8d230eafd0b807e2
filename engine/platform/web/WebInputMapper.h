// Turns browser input into the engine's per-frame Input: the mouse is pointer 0, touches are
// pointers 1, 2, ... (lowest free number first, freed on end or cancel), keys by their
// KeyboardEvent.code (walking keys) or key (action letters), and a Gamepad API pad in the
// standard mapping; the wheel as Input's notches. Positions arrive in CSS pixels from the canvas' top-left and leave as
// drawable pixels from the bottom-left, as Input promises.
// While the pointer is locked (the Pointer Lock API) the mouse's movement becomes Input's mouse
// delta and its buttons press nothing; the browser ending the lock itself (its Escape) while
// the game still wants it counts as the back key, so the game pauses as the mouse comes free.
// Pure mapping: no browser needed, so tests feed it hand-made events on any build.
#pragma once

#include <map>
#include <optional>
#include <string_view>

#include "engine/core/Input.h"

namespace jw {

class WebInputMapper {
 public:
  // The canvas' size in CSS pixels and its drawing buffer in device pixels.
  void SetCanvasSize(double cssWidth, double cssHeight, int drawableWidth, int drawableHeight);
  int DrawableWidth() const { return drawableW; }
  int DrawableHeight() const { return drawableH; }

  void MouseDown(int button, double cssX, double cssY, Input& input);
  void MouseMove(double cssX, double cssY, Input& input);
  void MouseUp(int button, double cssX, double cssY, Input& input);
  // A mousemove's movementX/Y, CSS pixels (y down), for the locked pointer.
  void MouseMotion(double movementX, double movementY, Input& input);
  // The page's pointer lock came or went (pointerlockchange).
  void SetPointerCaptured(bool captured, Input& input);
  bool PointerCaptured() const { return captured; }

  // A WheelEvent: deltas as the browser gives them (y > 0 scrolls the page down, towards the
  // player) in its unit (0 pixels, 1 lines, 2 pages), at the mouse's position.
  void Wheel(double deltaX, double deltaY, int deltaMode, double cssX, double cssY, Input& input);

  enum class TouchPhase { Start, Move, End, Cancel };
  void Touch(TouchPhase phase, long identifier, double cssX, double cssY, Input& input);

  // True when the key meant something to the game (the page then keeps it from scrolling).
  bool Key(std::string_view code, std::string_view key, bool down, bool repeat, Input& input);

  // One Gamepad API sample: buttons pressed and the first four axes (standard mapping: 0/1 the
  // left stick, 2/3 the right one, y down).
  static constexpr int kPadButtons = 17;
  void Gamepad(bool connected, const bool (&buttons)[kPadButtons], const double (&axes)[4], Input& input);

  // Page hidden or focus lost: everything held goes up, so nothing stays stuck down.
  void ReleaseAll(Input& input);

  static std::optional<jw::Key> KeyFromCode(std::string_view code);
  static std::optional<jw::Key> KeyFromKey(std::string_view key);
  static std::optional<GamepadButton> ButtonFromStandard(int index);
  // Stick in -1..1 with y up; zero inside the dead zone, rescaled outside it.
  static Vector2 StickFromAxes(double x, double y, float deadZone = 0.2f);

  bool MouseHeld() const { return mouseHeld; }
  size_t TouchesDown() const { return touches.size(); }

 private:
  Vector2 ToPixels(double cssX, double cssY) const;
  int FreeTouchPointer() const;

  double cssW = 1.0, cssH = 1.0;
  int drawableW = 1, drawableH = 1;
  bool mouseHeld = false;
  bool captured = false;
  Vector2 lastMouse;
  struct HeldTouch {
    int pointer = 0;
    Vector2 position;
  };
  std::map<long, HeldTouch> touches;
  bool padButtons[kPadButtons] = {};
};

}  // namespace jw
