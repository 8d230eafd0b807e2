// The seam between the engine and the device: window, input, audio device, haptics, links and
// the frame clock. Two backends: headless (tests, benchmarks, autoplay) and SDL2 (the desktop
// game). Game code never sees this; the app picks a backend and drives the frame loop with it.
#pragma once

#include <string>

namespace jw {

class Platform {
 public:
  virtual ~Platform() = default;

  virtual const char* Name() const = 0;
  // Opens the device (window, audio). False with `error` set when this backend cannot run here.
  virtual bool Open(std::string& error) = 0;
  virtual void Close() {}
  // Delivers pending input to the engine.
  virtual void PumpEvents() = 0;
  virtual bool QuitRequested() const = 0;
  // Seconds to advance the next frame by.
  virtual double NextFrameDelta() = 0;
  // After the frame: present, and pace to the target frame rate.
  virtual void EndFrame() {}
};

}  // namespace jw
