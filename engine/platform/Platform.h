// The seam between the engine and the device: window, input, audio device, haptics, links and
// the frame clock. Three backends: headless (tests, benchmarks, autoplay), SDL2 (the desktop
// game) and the browser. Game code never sees this; a front-end picks a backend and the one
// game loop (app/Game) drives it, the same frame on every backend.
#pragma once

#include <functional>
#include <string>

namespace jw {

// How the loop wants the next frame to come (app/FramePacer decides it after each frame).
enum class FramePace {
  Display,    // at the display's rate (vsync) or the target frame rate: a level, a scene loading
  Animation,  // at most 60 a second: a menu with something moving
  Idle,       // nothing moves: the next frame when the device has an event, or a slow heartbeat
  Busy,       // work waits on the next frames (a scene loading): at once, no pacing
};

// An idle loop still steps a frame this often (timers, hand-overs from worker threads, a text
// that changes by the clock).
constexpr double kIdleHeartbeatSeconds = 0.25;
// A menu's animation never draws faster than this, whatever the display.
constexpr int kAnimationFrameRate = 60;

// Seconds from the start of one frame to the start of the next at `pace`, for a target frame
// rate `targetFps` (0 or less: none set); 0 means at once.
inline double FrameInterval(FramePace pace, int targetFps) {
  switch (pace) {
    case FramePace::Display:
      return targetFps > 0 ? 1.0 / targetFps : 0.0;
    case FramePace::Animation:
      return 1.0 / (targetFps > 0 && targetFps < kAnimationFrameRate ? targetFps : kAnimationFrameRate);
    case FramePace::Idle:
      return kIdleHeartbeatSeconds;
    case FramePace::Busy:
      break;
  }
  return 0.0;
}

struct FramePlan {
  bool draw = true;  // false: nothing was drawn, the picture on screen stays
  FramePace pace = FramePace::Display;
};

class Platform {
 public:
  virtual ~Platform() = default;

  virtual const char* Name() const = 0;
  // Opens the device (window, audio). False with `error` set when this backend cannot run here.
  virtual bool Open(std::string& error) = 0;
  virtual void Close() {}
  // Starts the frame's Input (Input::BeginFrame) and delivers what arrived since the last
  // frame: keys, pointers, focus, size.
  virtual void PumpEvents() = 0;
  virtual bool QuitRequested() const = 0;
  // Seconds to advance the next frame by.
  virtual double NextFrameDelta() = 0;
  // After the frame: present what was drawn (nothing when the plan drew nothing), and pace the
  // next frame as the plan asks.
  virtual void EndFrame(const FramePlan& plan) { (void)plan; }
  // True when the loop may leave unchanged frames undrawn and idle between events (a window, a
  // page); false steps and draws every frame at one pace (headless: tests, the autoplay).
  virtual bool DrawsOnChange() const { return false; }
  // The last PumpEvents delivered something from the device (a press, a move, a key, the window
  // shown, resized or focused): the next picture may differ.
  virtual bool EventsArrived() const { return false; }
  // Calls `frame` once per display frame until it answers false. Here a plain loop that
  // returns at the end; the browser calls it from requestAnimationFrame and this returns at
  // once (the page keeps running it).
  virtual void RunFrames(std::function<bool()> frame) {
    while (frame()) {
    }
  }
};

}  // namespace jw
