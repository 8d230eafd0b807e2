// The seam between the engine and the device: window, input, audio device, haptics, links and
// the frame clock. Three backends: headless (tests, benchmarks, autoplay), SDL2 (the desktop
// game) and the browser. Game code never sees this; a front-end picks a backend and the one
// game loop (app/Game) drives it, the same frame on every backend.
#pragma once

#include <functional>
#include <string>

namespace jw {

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
  // After the frame was drawn: present, and pace to the target frame rate.
  virtual void EndFrame() {}
  // Calls `frame` once per display frame until it answers false. Here a plain loop that
  // returns at the end; the browser calls it from requestAnimationFrame and this returns at
  // once (the page keeps running it).
  virtual void RunFrames(std::function<bool()> frame) {
    while (frame()) {
    }
  }
};

}  // namespace jw
