// Desktop backend on SDL2: a resizable, high-DPI aware window with an OpenGL 3.3 core context,
// vsync and pacing to Application::TargetFrameRate() or the loop's plan (an undrawn frame is not
// presented; an idle one blocks in SDL's event wait until an event or the heartbeat), input into the engine's Input (through
// SdlInputMapper), gamepads with rumble, an audio device pulling from a sample source, and
// links through SDL_OpenURL. One instance per process; Open() before the first frame.
// A missing display is an Open() failure with a message pointing at --headless; a missing audio
// device is not a failure (the game runs silent).
#pragma once

#include <SDL.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Application.h"  // IsOpenableLink, checked again before the handler
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlInputMapper.h"

namespace jw {

class Input;

struct WindowSettings {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool paced = true;           // honour the target frame rate (off for frame-time benchmarks)
  bool fixedStep = false;      // every frame advances exactly 1 / target frame rate (tests)
  bool scripted = false;       // the run is scripted by frame numbers (fixed steps, taps, keys,
                               // screenshots at frames): idle and busy frames still come at the
                               // menu's and the display's pace, so frame N is where it was meant
  bool audio = true;
  bool gles = false;           // an OpenGL ES 3.0 context instead of desktop 3.3 core (what a
                               // phone gets; checks the shaders stay portable)
  std::string title = "Jetwash";
};

// Parses "WxH" (e.g. "1280x720"); false for anything else or sizes outside 64..16384.
bool ParseWindowSize(const std::string& text, int& width, int& height);

// Fills interleaved stereo float samples; runs on the audio thread.
using AudioRenderCallback = std::function<void(float* interleavedStereo, int frames)>;

class SdlPlatform : public Platform {
 public:
  explicit SdlPlatform(WindowSettings settings = {});
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  const char* Name() const override { return "sdl"; }
  bool Open(std::string& error) override;
  void Close() override;
  void PumpEvents() override;
  bool QuitRequested() const override { return quit; }
  double NextFrameDelta() override;
  void EndFrame(const FramePlan& plan) override;
  bool DrawsOnChange() const override { return true; }
  bool EventsArrived() const override { return eventsArrived; }

  // Drawable size in pixels (what the renderer draws into).
  int DrawableWidth() const { return mapper.DrawableWidth(); }
  int DrawableHeight() const { return mapper.DrawableHeight(); }
  // True once after the drawable size changed (resize, DPI change, fullscreen).
  bool TakeResized();
  // Captures the pointer (relative mouse mode) while the game wants it and has the focus.
  void ApplyPointerCapture(Input& input);

  // Sound: the mixer's render call. Safe to set before or after Open().
  void SetAudioSource(AudioRenderCallback callback);
  bool HasAudioDevice() const { return audioDevice != 0; }
  int AudioSampleRate() const { return audioRate; }

  // Rumbles every open gamepad (strength 0..1). False when none can.
  bool Rumble(float strength, int milliseconds);
  bool HasGamepad() const { return !controllers.empty(); }

  SDL_Window* Window() const { return window; }
  bool IsGles() const { return settings.gles; }
  // Asks the window system for a new window size (the next PumpEvents sees the result).
  void ResizeWindow(int width, int height);
  // Minimises (true) or restores (false) the window, as the player's window manager would.
  void MinimiseWindow(bool minimised);

 private:
  void OpenAudio();
  void UpdateSizes(Input& input);
  void OpenController(int deviceIndex);
  static void AudioThunk(void* self, Uint8* stream, int len);

  WindowSettings settings;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  SDL_AudioDeviceID audioDevice = 0;
  int audioRate = 48000;
  std::mutex audioMutex;
  AudioRenderCallback audioSource;
  std::vector<SDL_GameController*> controllers;
  SdlInputMapper mapper;
  bool quit = false;
  bool resized = true;
  bool vsyncActive = false;
  bool sdlStarted = false;
  std::chrono::steady_clock::time_point frameStart{};
  std::chrono::steady_clock::time_point lastFrame{};
  bool firstFrame = true;
  bool eventsArrived = false;
  int screenSaverState = -1;  // what we last told SDL: 1 awake (no screen saver), 0 allowed
};

}  // namespace jw
