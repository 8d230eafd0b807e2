// Whether the frame the loop just stepped is drawn, and how the next one comes (app/Game asks
// after every engine frame). Headless (tests, the autoplay) every frame is drawn at one pace. A
// window or a page draws only what changed, so a menu where nothing moves costs nothing:
//   - drawn: a frame something needs (the first, a screenshot's, a scripted tap's or key's, the
//     run's last, the autoplay's), one with the device's input, every frame of a level, one where
//     an object said it moved (Engine::MarkAnimating, particles), else one whose picture differs
//     from the last drawn (the interface's draw list and the 3D view's objects, PictureFingerprint;
//     worked out only when nothing else decided)
//   - paced: a level at the display's rate; a scene loading (the preloader's steps) at once, back
//     to back, drawn at most every kLoadingRedraw seconds; a menu while anything moves
//     (Engine::Animating: a tween playing, unless for kUnseenMotion it changed nothing drawn) or
//     just after a drawn frame at most 60 a second; else idle, until the device's next event or
//     the heartbeat.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/platform/Platform.h"

class FramePacer {
 public:
  // A loading scene's frames are drawn at most this often (a long load still shows motion).
  static constexpr double kLoadingRedraw = 0.1;
  // Motion that changes nothing on screen this long (a tween looping on a hidden panel) no
  // longer keeps the menu's pace: the heartbeat sees it if it comes into view.
  static constexpr double kUnseenMotion = 0.5;

  // What the loop knows of the frame it just stepped.
  struct Frame {
    bool needed = false;     // the first frame, a screenshot, scripted input, the run's last, the autoplay
    bool input = false;      // the device or the script delivered input, or a pointer or key is held
    bool level = false;      // a level is being played
    bool loading = false;    // a scene is loading, or the preloader runs its steps
    bool animating = false;  // Engine::Animating
    bool marked = false;     // Engine::AnimationMarked: an object said what it shows moved
    double time = 0.0;       // real seconds, any origin
  };

  // `drawsOnChange`: Platform::DrawsOnChange. `fingerprint`: the picture's fingerprint, asked
  // only when nothing else decides the frame.
  FramePacer(bool drawsOnChange, std::function<uint64_t()> fingerprint)
      : onChange(drawsOnChange), fingerprint(std::move(fingerprint)) {}

  jw::FramePlan Decide(const Frame& frame);

 private:
  bool onChange;
  std::function<uint64_t()> fingerprint;
  bool known = false;  // `drawn` holds the fingerprint of the picture on screen
  uint64_t drawn = 0;
  double lastDrawTime = -1e300;
  double lastChangeTime = -1e300;
};

// A hash of what the next draw would show: every item of the interface's draw list (place,
// colour, picture and its version, text, fill) and every visible camera, renderer (place,
// materials and their versions) and particle system of the 3D view.
uint64_t PictureFingerprint();
