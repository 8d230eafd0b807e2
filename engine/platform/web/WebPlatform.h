// Browser backend on emscripten's html5.h: a WebGL2 context on the page's #canvas sized to its
// CSS box times the device pixel ratio (followed on resize, zoom and orientation change), the
// safe area from the page's env(safe-area-inset-*), input through WebInputMapper (mouse pointer
// 0, touches 1+, keys, the Gamepad API), no frames while the page is hidden and the focus lost
// for the first one after (the game pauses as for a lost window), frame pacing by
// requestAnimationFrame (an idle menu's animation frames are skipped until an event or the
// heartbeat, and a frame that draws nothing leaves the canvas's picture as it is), full screen on request (Application::SetFullScreen, inside a tap's or
// key's grace) and reported whoever changed it, the log at its level in the console, and
// links opened in a new tab (http/https/mailto only). One instance per page; Open() before
// the first frame.
#pragma once

#include <functional>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/platform/web/WebInputMapper.h"

namespace jw {

class Input;

struct WebSettings {
  std::string canvas = "#canvas";
  bool fullscreenOnFirstTouch = true;  // a phone gets the whole screen at the first tap
};

class WebPlatform : public Platform {
 public:
  explicit WebPlatform(WebSettings settings = {});
  ~WebPlatform() override;
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  const char* Name() const override { return "web"; }
  bool Open(std::string& error) override;
  void Close() override;
  void PumpEvents() override;
  bool QuitRequested() const override { return false; }  // the tab closes, the game never quits
  double NextFrameDelta() override;
  void EndFrame(const FramePlan& plan) override { pace = plan.pace; }
  bool DrawsOnChange() const override { return true; }
  bool EventsArrived() const override { return eventsArrived; }

  int DrawableWidth() const { return mapper.DrawableWidth(); }
  int DrawableHeight() const { return mapper.DrawableHeight(); }
  float DevicePixelRatio() const { return static_cast<float>(pixelRatio); }
  bool Hidden() const { return hidden; }

  // A vibration of the phone (navigator.vibrate); false where the browser has none (desktop
  // browsers, iOS Safari) or refuses before the first gesture.
  static bool Vibrate(int milliseconds);
  // Asks for full screen; the browser grants it inside the next gesture's handler.
  void RequestFullscreen();
  // Runs once inside the first touch, click or key handler (browsers start sound only there).
  void SetFirstGestureHandler(std::function<void()> handler) { firstGesture = std::move(handler); }
  // Runs at every animation frame the page gives, also those the pacing skips (an idle menu's):
  // what must not wait for the game's next frame, such as feeding the sound queue.
  void SetAnimationFrameHandler(std::function<void()> handler) { everyAnimationFrame = std::move(handler); }
  // Called when the page is hidden (tab switched, phone locked, page closing): save here.
  void SetHiddenHandler(std::function<void()> handler) { onHidden = std::move(handler); }
  // Called when a hidden page shows again.
  void SetShownHandler(std::function<void()> handler) { onShown = std::move(handler); }

  // Hands `frame` to requestAnimationFrame for every frame from now on (returns at once; the
  // page keeps calling it until it answers false). Frames above Application::TargetFrameRate()
  // are skipped, and none run while the page is hidden.
  void RunFrames(std::function<bool()> frame) override;

  // Event plumbing for the html5.h callbacks (not for game code).
  struct Callbacks;

 private:
  void UpdateCanvasSize(Input& input);
  void UpdateSafeArea();
  void Gesture();
  // Asks for or ends the pointer lock as the game wants it; guesses the first device.
  void ApplyPointerLock(Input& input);

  WebSettings settings;
  WebInputMapper mapper;
  int context = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  double cssWidth = 0.0, cssHeight = 0.0, pixelRatio = 1.0;
  double lastFrameMs = 0.0;
  double lastPacedMs = 0.0;
  bool firstFrame = true;
  bool eventsArrived = false;
  FramePace pace = FramePace::Display;
  bool hidden = false;
  bool gestureSeen = false;
  bool releaseAll = false;
  bool focusLost = false;
  bool focusBack = false;
  bool lockRequested = false;
  bool deviceGuessed = false;
  float safeInsets[4] = {-1.0f, -1.0f, -1.0f, -1.0f};  // top right bottom left, CSS pixels
  std::function<void()> firstGesture;
  std::function<void()> onHidden;
  std::function<void()> onShown;
  std::function<void()> everyAnimationFrame;
  std::function<bool()> frameFn;
};

}  // namespace jw
