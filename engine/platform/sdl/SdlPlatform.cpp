/*
 * Runs the desktop window, sound, gamepads and frame timing on SDL2. Open brings SDL up in steps
 * and hands over to Close when the window or the GL context fails; Close, which the destructor
 * also calls, takes down just what exists. PumpEvents drains the event queue into Input through
 * the mapper, then polls sizes, pointer capture and sticks. NextFrameDelta stamps frameStart and
 * EndFrame waits relative to that stamp, so it must come later in the frame. Sound runs beside
 * this on SDL's audio thread, where AudioThunk reads audioSource under audioMutex.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace jw {

// Splits at the first x: "1280x720" gives "1280" and "720", while "12x34x5" leaves "34x5", which
// the digit check refuses. The outputs are written only on success, so a caller's defaults survive
// bad text.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
  const std::string w = text.substr(0, x);
  const std::string h = text.substr(x + 1);
  // Five digits at most keeps atoi far from overflow; signs and spaces fail here too.
  const auto digits = [](const std::string& s) { return !s.empty() && s.size() <= 5 && s.find_first_not_of("0123456789") == std::string::npos; };
  if (!digits(w) || !digits(h)) return false;
  const int pw = std::atoi(w.c_str());
  const int ph = std::atoi(h.c_str());
  if (pw < 64 || ph < 64 || pw > 16384 || ph > 16384) return false;
  width = pw;
  height = ph;
  return true;
}

SdlPlatform::SdlPlatform(WindowSettings s) : settings(std::move(s)) {}

SdlPlatform::~SdlPlatform() { Close(); }

bool SdlPlatform::Open(std::string& error) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers are pointers 1.., never pointer 0
  // The other direction as well: a mouse must not also arrive as a finger, or one click would
  // press two pointers. The hints are set before SDL_Init so they hold from the first event.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Android's back button then arrives as a key event instead of leaving the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("Jetwash: no display available (") + SDL_GetError() +
            "). Run with --headless to play without a window.";
    return false;
  }
  sdlStarted = true;

  // GL attributes only affect windows and contexts created after them, so this whole block has to
  // stay ahead of SDL_CreateWindow.
  if (settings.gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                            settings.height, flags);
  if (window == nullptr) {
    error = std::string("Jetwash: could not open a window (") + SDL_GetError() +
            "). Run with --headless to play without a window.";
    Close();
    return false;
  }
  context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    error = std::string("Jetwash: ") + (settings.gles ? "OpenGL ES 3.0" : "OpenGL 3.3") + " is not available (" + SDL_GetError() +
            "). Run with --headless to play without a window.";
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window, context);
  vsyncActive = false;
  // Interval -1 is adaptive vsync, where a late frame swaps at once instead of waiting for another
  // refresh; drivers without it refuse, and plain vsync is tried next. EndFrame reads vsyncActive
  // to decide how long it sleeps.
  if (settings.vsync) vsyncActive = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  else SDL_GL_SetSwapInterval(0);

  // Gamepads are optional: a failure here leaves the list empty and Open still succeeds.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
  }
  if (settings.audio) OpenAudio();

  Application::SetUrlOpener([](const std::string& url) {
    // Application::OpenURL filters schemes already; check again so this opener is safe alone.
    if (!IsOpenableLink(url)) return false;
    if (SDL_OpenURL(url.c_str()) != 0) {
      Log::Error(std::string("OpenURL: ") + SDL_GetError());
      return false;
    }
    return true;
  });

  // The window was already created in this mode, so the state is passed on before the handler that
  // changes the window is installed.
  Application::SetFullScreen(settings.fullscreen);
  // The handler holds this, so Close must clear it before the object goes away.
  Application::SetFullScreenHandler([this](bool fullScreen) {
    if (window == nullptr) return;
    if (SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      Log::Error(std::string("Full screen: ") + SDL_GetError());
    }
  });

  // The two sizes differ on high-DPI displays, for instance a 1280x720 window with 2560x1440
  // pixels to draw into. The mapper needs both before it can place the first event.
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  mapper.SetWindowSize(ww, wh, dw, dh);
  // Makes the first TakeResized report true, even though nothing has changed since the window
  // opened.
  resized = true;
  frameStart = lastFrame = std::chrono::steady_clock::now();
  firstFrame = true;
  return true;
}

namespace {

// Probing ALSA on a machine without any sound card makes the ALSA library print a screen of
// errors; look for a card or a sound server first (SDL_AUDIODRIVER set by the user always wins).
bool MightHaveSoundDevice() {
  if (std::getenv("SDL_AUDIODRIVER") != nullptr || std::getenv("PULSE_SERVER") != nullptr) return true;
  // The error_code overloads turn an unreadable path into a plain "not there" instead of an
  // exception.
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
    const std::filesystem::path dir(runtime);
    if (std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec)) return true;
  }
  return false;
}

}  // namespace

void SdlPlatform::OpenAudio() {
  // The probe comes first so that SDL's audio start-up, which would wake ALSA, is not reached when
  // it finds nothing.
  if (!MightHaveSoundDevice() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info("Audio: no sound device; running silent");
    return;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlPlatform::AudioThunk;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The mixer renders 48 kHz stereo float; SDL converts if the device wants something else.
  audioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audioDevice == 0) {
    Log::Info("Audio: no sound device; running silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // With no format changes allowed in the call above, SDL converts behind the scenes and have.freq
  // is the rate asked for.
  audioRate = have.freq;
  // Devices open paused. From here AudioThunk may run at any moment, even before a source is set.
  SDL_PauseAudioDevice(audioDevice, 0);
}

// Runs on SDL's audio thread. A stereo float frame takes 8 bytes, so a len of 8192 asks for 1024
// frames. The lock is held for the whole render, and without a source the buffer is zeroed,
// because SDL plays whatever is left in it.
void SdlPlatform::AudioThunk(void* self, Uint8* stream, int len) {
  auto* p = static_cast<SdlPlatform*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  const int frames = len / static_cast<int>(2 * sizeof(float));
  std::lock_guard lock(p->audioMutex);
  if (p->audioSource) p->audioSource(out, frames);
  else std::memset(stream, 0, static_cast<size_t>(len));
}

// Waits for a render in progress, so once this returns the old callback is no longer running and
// what it used may be freed. The mutex is not recursive: a callback must not call this from inside
// its own render.
void SdlPlatform::SetAudioSource(AudioRenderCallback callback) {
  std::lock_guard lock(audioMutex);
  audioSource = std::move(callback);
}

void SdlPlatform::OpenController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (c == nullptr) return;
  // The scan in Open and the device-added event can both bring the same gamepad. SDL returns the
  // same pointer for a device already open, so comparing pointers keeps it in the list once.
  for (SDL_GameController* existing : controllers) {
    if (existing == c) return;
  }
  controllers.push_back(c);
  Log::Info(std::string("Gamepad: ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "connected"));
}

bool SdlPlatform::Rumble(float strength, int milliseconds) {
  const float s = std::clamp(strength, 0.0f, 1.0f);
  // Both motors get the same level: strength 0.5 becomes 32767 of 65535.
  const auto level = static_cast<Uint16>(s * 65535.0f);
  bool any = false;
  for (SDL_GameController* c : controllers) {
    // The call stands left of the || so that it runs for every gamepad; the other way round, the
    // first success would skip the rest.
    any = SDL_GameControllerRumble(c, level, level, static_cast<Uint32>(std::max(0, milliseconds))) == 0 || any;
  }
  return any;
}

// Can be called repeatedly and after a partly failed Open, since each handle is tested and then
// reset. The order matters: the handlers go first because one uses this, closing the audio device
// ends the callbacks into this object, the context goes before its window, and SDL_Quit comes
// after everything that belongs to SDL.
void SdlPlatform::Close() {
  Application::SetUrlOpener(nullptr);
  Application::SetFullScreenHandler(nullptr);
  if (audioDevice != 0) {
    SDL_CloseAudioDevice(audioDevice);
    audioDevice = 0;
  }
  for (SDL_GameController* c : controllers) SDL_GameControllerClose(c);
  controllers.clear();
  if (context != nullptr) {
    SDL_GL_DeleteContext(context);
    context = nullptr;
  }
  if (window != nullptr) {
    SDL_DestroyWindow(window);
    window = nullptr;
  }
  if (sdlStarted) {
    SDL_Quit();
    sdlStarted = false;
  }
}

void SdlPlatform::ResizeWindow(int width, int height) {
  if (window != nullptr) SDL_SetWindowSize(window, width, height);
}

void SdlPlatform::MinimiseWindow(bool minimised) {
  if (window == nullptr) return;
  if (minimised) {
    SDL_MinimizeWindow(window);
  } else {
    SDL_RestoreWindow(window);
  }
}

// Reading clears the flag, so only one caller can see each change.
bool SdlPlatform::TakeResized() {
  const bool r = resized;
  resized = false;
  return r;
}

void SdlPlatform::UpdateSizes(Input& input) {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  // Compared before SetWindowSize overwrites the old values. The flag is only ever set here, so a
  // change stays pending until TakeResized picks it up.
  if (dw != mapper.DrawableWidth() || dh != mapper.DrawableHeight()) resized = true;
  mapper.SetWindowSize(ww, wh, dw, dh);
  input.SetScreenSize(mapper.DrawableWidth(), mapper.DrawableHeight());
}

void SdlPlatform::ApplyPointerCapture(Input& input) {
  // What the game asked for last frame, and never without the focus.
  const bool want = input.PointerCaptureWanted() && input.HasFocus();
  // SDL is asked only when the state has to change, not on every frame.
  if (want == mapper.PointerCaptured()) return;
  if (SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE) != 0) {
    // No relative mode here (some remote displays): the mouse stays a drag to look.
    if (want) input.SetPointerCaptureWanted(false);
    mapper.SetPointerCaptured(false, input);
    return;
  }
  mapper.SetPointerCaptured(want, input);
}

// BeginFrame comes before any event so that they all count towards the new frame. Capture is
// settled after the loop, when a focus change from this same batch is already known.
void SdlPlatform::PumpEvents() {
  Input& input = Engine::Get().Service<Input>();
  input.BeginFrame();
  SDL_Event e;
  eventsArrived = false;
  while (SDL_PollEvent(&e) != 0) {
    // Set for every event, including those the mapper has no use for.
    eventsArrived = true;
    switch (e.type) {
      case SDL_QUIT:
        quit = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          mapper.ReleaseAll(input);
          input.SetFocused(false);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          input.SetFocused(true);
        }
        break;
      case SDL_CONTROLLERDEVICEADDED:
        OpenController(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        for (auto it = controllers.begin(); it != controllers.end(); ++it) {
          // SDL's which field is a device index in the added event but a joystick instance id in
          // the removed one, hence the lookup through the joystick.
          if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
            SDL_GameControllerClose(*it);
            controllers.erase(it);
            // Leaves the for loop, not the switch; the iterator is invalid after erase.
            break;
          }
        }
        // Its sticks read zero from now on (below); its held buttons go up here.
        mapper.ReleaseGamepad(input);
        break;
      default:
        mapper.Handle(e, input);
        break;
    }
  }
  UpdateSizes(input);
  ApplyPointerCapture(input);
  // Application::SetNeverSleep keeps the display awake (the game asks for it at start-up).
  const int awake = Application::NeverSleep() ? 1 : 0;
  // The state starts at -1, which matches neither value, so the first call always tells SDL; later
  // calls do so only on a change.
  if (awake != screenSaverState) {
    if (awake != 0) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
    screenSaverState = awake;
  }
  input.SetGamepadConnected(!controllers.empty());
  if (!controllers.empty()) {
    // Sticks are polled, and only from the gamepad connected longest; when it goes, the next in
    // the list takes over.
    SDL_GameController* c = controllers.front();
    input.SetGamepadSticks(
        SdlInputMapper::StickFromAxes(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
                                      SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY)),
        SdlInputMapper::StickFromAxes(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX),
                                      SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY)));
  } else {
    input.SetGamepadSticks({}, {});
  }
}

// The nominal step is one over the target rate, with 60 standing in for a rate of zero or less: 30
// gives 0.0333 s, 0 gives 0.0167 s. The first frame uses it as well, having no earlier frame to
// measure from.
double SdlPlatform::NextFrameDelta() {
  const int fps = Application::TargetFrameRate();
  const double nominal = 1.0 / (fps > 0 ? fps : 60);
  const auto now = std::chrono::steady_clock::now();
  frameStart = now;
  if (settings.fixedStep || firstFrame) {
    firstFrame = false;
    lastFrame = now;
    return nominal;
  }
  const double measured = std::chrono::duration<double>(now - lastFrame).count();
  // Moved to now before the clamp, so time cut off is dropped rather than carried over: after a 3
  // s stall this frame gets 0.25 s and the next is measured afresh.
  lastFrame = now;
  // A stall (window dragged, debugger) must not become one giant step.
  return std::clamp(measured, 0.0, 0.25);
}

void SdlPlatform::EndFrame(const FramePlan& plan) {
  if (window == nullptr) return;
  // Not drawn: the back buffer is not the picture, and the window keeps showing the last one.
  if (plan.draw) SDL_GL_SwapWindow(window);
  const int fps = Application::TargetFrameRate();
  if (!settings.paced) return;
  FramePace pace = plan.pace;
  // Both swaps lead to the sleep at the end instead of the event wait, so an arriving event cannot
  // cut a scripted frame short.
  if (settings.scripted && pace == FramePace::Idle) pace = FramePace::Animation;
  if (settings.scripted && pace == FramePace::Busy) pace = FramePace::Display;
  const auto since = [this] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count(); };
  if (pace == FramePace::Idle || pace == FramePace::Busy) {
    // Blocks in the event wait (no spinning); an event wakes it at once and stays queued for
    // the next PumpEvents. Busy frames only let the loading workers have the core a moment.
    const double wait = pace == FramePace::Idle ? FrameInterval(pace, fps) - since() : 0.001;
    // The cast cuts fractions, so a wait of 0.0005 s would become 0 and not block at all; at least
    // 1 ms is used. An idle frame that has already used up its interval does not wait.
    if (wait > 0.0) SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(wait * 1000.0)));
    return;
  }
  const double interval = FrameInterval(pace, fps);
  if (interval <= 0.0) return;
  // Vsync paces a drawn frame when the display is not faster than the target; the sleep below
  // stays a little short of it then, and still caps a swap that does not wait (some virtual
  // displays).
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  const int refresh = (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) ? mode.refresh_rate : 0;
  // With an interval of 1/60 s, a 60 Hz display passes (0.0167 against 0.0163) and the sleep ends
  // at 0.015 s, leaving the rest to the swap. A 144 Hz display refreshes every 0.0069 s, fails the
  // test, and the sleep covers the whole interval. The 2% slack absorbs rates rounded to whole
  // hertz.
  const bool vsyncPaces = plan.draw && vsyncActive && refresh > 0 && 1.0 / refresh >= interval * 0.98;
  const double target = vsyncPaces ? interval * 0.9 : interval;
  // The deadline counts from the start of the frame, so time spent on work is included; one
  // already past returns at once.
  std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(target)));
}

}  // namespace jw
