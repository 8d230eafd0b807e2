#include "engine/platform/web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Screen.h"

namespace jw {
namespace {

// Browser events arrive between frames; the engine's Input takes them at the frame's start
// (PumpEvents), after it cleared the last frame's.
using QueuedEvent = std::function<void(WebInputMapper&, Input&)>;
// One queue for the whole page, built on first use. The queued lambdas capture copies of the
// event's values, because the event structure belongs to emscripten and is only good during the
// callback.
std::vector<QueuedEvent>& Queue() {
  static std::vector<QueuedEvent> queue;
  return queue;
}

EM_JS(void, jw_web_open_link, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});

// A file for the player: the browser's download of a blob under that name. The page's test
// counts them (window.jwDownloads) instead of looking into the download folder.
EM_JS(int, jw_web_offer_download, (const char* name, const char* data, int size), {
  try {
    var fileName = UTF8ToString(name);
    var blob = new Blob([HEAPU8.slice(data, data + size)], {type: fileName.endsWith(".png") ? "image/png" : "application/octet-stream"});
    var url = URL.createObjectURL(blob);
    var a = document.createElement("a");
    a.href = url;
    a.download = fileName;
    a.style.display = "none";
    document.body.appendChild(a);
    a.click();
    document.body.removeChild(a);
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
    window.jwDownloads = (window.jwDownloads || []);
    window.jwDownloads.push({name: fileName, size: size});
    return 1;
  } catch (e) {
    return 0;
  }
});

// The page's CSS puts env(safe-area-inset-*) into custom properties on :root.
EM_JS(int, jw_web_vibrate, (int milliseconds), {
  return typeof navigator.vibrate === "function" && navigator.vibrate(milliseconds) ? 1 : 0;
});

// Full screen is asked for on the page's own element, only while the player's last tap or key
// still lets the page ask (a refused request would only write an error to the console); the
// answer comes later, so the state reads "asking" (-1) until it is known.
EM_JS(void, jw_web_set_fullscreen, (const char* selector, int on), {
  var d = document;
  var done = function () { Module.jetwashFullscreenAsking = false; };
  if (on) {
    var c = d.querySelector(UTF8ToString(selector));
    var allowed = !navigator.userActivation || navigator.userActivation.isActive;
    if (!c || !c.requestFullscreen || !allowed || d.fullscreenElement) return;
    Module.jetwashFullscreenAsking = true;
    c.requestFullscreen().then(done, done);
  } else if (d.fullscreenElement && d.exitFullscreen) {
    Module.jetwashFullscreenAsking = true;
    d.exitFullscreen().then(done, done);
  }
});

EM_JS(int, jw_web_fullscreen_state, (), {
  if (Module.jetwashFullscreenAsking) return -1;
  return document.fullscreenElement ? 1 : 0;
});

// The game's lines at their level in the browser's console (stderr would make every one a warning).
EM_JS(void, jw_web_console, (int error, const char* text), {
  var line = UTF8ToString(text);
  if (error) console.error(line); else console.info(line);
});

// The side index runs top, right, bottom, left, the order of safeInsets. parseFloat turns "47px"
// into 47; a missing property gives NaN, which becomes 0.
EM_JS(double, jw_web_safe_inset, (int side), {
  var names = ["--safe-top", "--safe-right", "--safe-bottom", "--safe-left"];
  var v = parseFloat(getComputedStyle(document.documentElement).getPropertyValue(names[side]));
  return isFinite(v) ? v : 0;
});

}  // namespace

struct WebPlatform::Callbacks {
  static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* self = static_cast<WebPlatform*>(user);
    WebInputMapper::TouchPhase phase = WebInputMapper::TouchPhase::Move;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) phase = WebInputMapper::TouchPhase::Start;
    else if (type == EMSCRIPTEN_EVENT_TOUCHEND) phase = WebInputMapper::TouchPhase::End;
    else if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) phase = WebInputMapper::TouchPhase::Cancel;
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      // The list also holds fingers that this event is not about; without this check, lifting one
      // finger would end the others too.
      if (!t.isChanged) continue;
      const long id = t.identifier;
      const double x = static_cast<double>(t.targetX), y = static_cast<double>(t.targetY);
      Queue().push_back([phase, id, x, y](WebInputMapper& m, Input& in) { m.Touch(phase, id, x, y, in); });
    }
    // Browsers count the end of a touch as the user gesture, not its start, so Gesture waits for
    // the finger to lift.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) self->Gesture();
    return EM_TRUE;  // no emulated mouse events, no scrolling or zooming
  }

  static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* self = static_cast<WebPlatform*>(user);
    const int button = e->button;
    const double x = static_cast<double>(e->targetX), y = static_cast<double>(e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
      Queue().push_back([button, x, y](WebInputMapper& m, Input& in) { m.MouseDown(button, x, y, in); });
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
      const double mx = static_cast<double>(e->movementX), my = static_cast<double>(e->movementY);
      Queue().push_back([x, y, mx, my](WebInputMapper& m, Input& in) {
        if (m.PointerCaptured()) {
          m.MouseMotion(mx, my, in);
        } else {
          m.MouseMove(x, y, in);
        }
      });
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
      Queue().push_back([button, x, y](WebInputMapper& m, Input& in) { m.MouseUp(button, x, y, in); });
      self->Gesture();
    }
    return EM_TRUE;
  }

  static EM_BOOL Wheel(int, const EmscriptenWheelEvent* e, void*) {
    const double dx = e->deltaX, dy = e->deltaY;
    const int mode = static_cast<int>(e->deltaMode);
    const double x = static_cast<double>(e->mouse.targetX), y = static_cast<double>(e->mouse.targetY);
    Queue().push_back([dx, dy, mode, x, y](WebInputMapper& m, Input& in) { m.Wheel(dx, dy, mode, x, y, in); });
    return EM_TRUE;  // the game's, not the page's scroll
  }

  static EM_BOOL Key(int type, const EmscriptenKeyboardEvent* e, void* user) {
    auto* self = static_cast<WebPlatform*>(user);
    const std::string code = e->code, key = e->key;
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN, repeat = e->repeat != 0;
    // Decide now whether the page may act on the key: ours never scroll the page.
    const bool ours = WebInputMapper::KeyFromCode(code).has_value() || WebInputMapper::KeyFromKey(key).has_value();
    Queue().push_back([code, key, down, repeat](WebInputMapper& m, Input& in) { m.Key(code, key, down, repeat, in); });
    if (down) self->Gesture();
    return ours ? EM_TRUE : EM_FALSE;
  }

  static EM_BOOL PointerLock(int, const EmscriptenPointerlockChangeEvent* e, void*) {
    const bool active = e->isActive != 0;
    Queue().push_back([active](WebInputMapper& m, Input& in) { m.SetPointerCaptured(active, in); });
    return EM_FALSE;
  }

  static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    auto* self = static_cast<WebPlatform*>(user);
    self->hidden = e->hidden != 0;
    if (self->hidden) {
      self->releaseAll = true;
      // Another tab, a locked phone: the focus is lost, as a desktop window's is.
      self->focusLost = true;
      if (self->onHidden) self->onHidden();
    } else {
      self->firstFrame = true;  // the time away is no step of the game
      if (self->onShown) self->onShown();
    }
    return EM_FALSE;
  }

  static EM_BOOL Blur(int, const EmscriptenFocusEvent*, void* user) {
    static_cast<WebPlatform*>(user)->releaseAll = true;
    return EM_FALSE;
  }

  static EM_BOOL PageHide(int, const void*, void* user) {
    auto* self = static_cast<WebPlatform*>(user);
    if (self->onHidden) self->onHidden();
    return EM_FALSE;
  }

  static void Frame(void* user) {
    auto* self = static_cast<WebPlatform*>(user);
    if (self->hidden) return;  // the page keeps no time while it is away
    if (self->everyAnimationFrame) self->everyAnimationFrame();
    const double now = emscripten_get_now();
    const int fps = Application::TargetFrameRate();
    // Idle: nothing runs until an event is queued or the heartbeat is due. Otherwise a faster
    // display than the pace: skip animation frames (with a little slack for jitter).
    const double interval = FrameInterval(self->pace, fps) * 1000.0;
    bool due = self->firstFrame || interval <= 0.0 || now - self->lastPacedMs >= interval - 2.0;
    if (self->pace == FramePace::Idle && !Queue().empty()) due = true;
    if (!due) return;
    self->lastPacedMs = now;
    if (self->frameFn && !self->frameFn()) {
      self->frameFn = nullptr;
      emscripten_cancel_main_loop();
    }
  }
};

WebPlatform::WebPlatform(WebSettings s) : settings(std::move(s)) {}

WebPlatform::~WebPlatform() { Close(); }

bool WebPlatform::Open(std::string& error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_TRUE;
  attributes.antialias = EM_FALSE;  // the renderer resolves its own multisampled target
  attributes.premultipliedAlpha = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(settings.canvas.c_str(), &attributes);
  if (handle <= 0) {
    error = "Jetwash: this browser has no WebGL2 (or it is switched off)";
    return false;
  }
  context = static_cast<int>(handle);
  emscripten_webgl_make_context_current(handle);

  const char* canvas = settings.canvas.c_str();
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, &Callbacks::Touch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, &Callbacks::Touch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, &Callbacks::Touch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, &Callbacks::Touch);
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, &Callbacks::Mouse);
  emscripten_set_mousemove_callback(canvas, this, EM_TRUE, &Callbacks::Mouse);
  emscripten_set_mouseup_callback(canvas, this, EM_TRUE, &Callbacks::Mouse);
  emscripten_set_wheel_callback(canvas, this, EM_TRUE, &Callbacks::Wheel);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &Callbacks::Key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &Callbacks::Key);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, &Callbacks::Visibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &Callbacks::Blur);
  emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &Callbacks::PointerLock);
  emscripten_set_beforeunload_callback(this, [](int, const void*, void* user) -> const char* {
    Callbacks::PageHide(0, nullptr, user);
    return nullptr;  // never ask the player to stay
  });

  Application::SetUrlOpener([](const std::string& url) {
    // Application::OpenURL filters schemes already; check again so this opener is safe alone.
    if (!IsOpenableLink(url)) return false;
    jw_web_open_link(url.c_str());
    return true;
  });
  Application::SetFileOfferer([](const std::string&, const std::string& name, std::string_view bytes) {
    OfferedFile result;
    const std::string safe = SafeFileName(name);
    result.ok = jw_web_offer_download(safe.c_str(), bytes.data(), static_cast<int>(bytes.size())) == 1;
    if (result.ok) result.where = safe;
    else result.error = "the browser refused the download";
    return result;
  });
  Application::SetFullScreen(jw_web_fullscreen_state() == 1);
  Application::SetFullScreenHandler([this](bool on) { jw_web_set_fullscreen(settings.canvas.c_str(), on ? 1 : 0); });
  Log::SetWriter([](LogLevel level, std::string_view line) {
    const std::string text(line);
    jw_web_console(level == LogLevel::Error ? 1 : 0, text.c_str());
  });
  UpdateCanvasSize(Engine::Get().Service<Input>());
  lastFrameMs = emscripten_get_now();
  firstFrame = true;
  return true;
}

void WebPlatform::Close() {
  if (context == 0) return;
  Application::SetUrlOpener(nullptr);
  Application::SetFileOfferer(nullptr);
  Application::SetFullScreenHandler(nullptr);
  Log::SetWriter(nullptr);
  emscripten_cancel_main_loop();
  emscripten_html5_remove_all_event_listeners();
  emscripten_webgl_destroy_context(context);
  context = 0;
}

void WebPlatform::UpdateCanvasSize(Input& input) {
  double w = 0.0, h = 0.0;
  emscripten_get_element_css_size(settings.canvas.c_str(), &w, &h);
  const double ratio = std::max(0.5, emscripten_get_device_pixel_ratio());
  if (w != cssWidth || h != cssHeight || ratio != pixelRatio || mapper.DrawableWidth() <= 1) {
    cssWidth = w;
    cssHeight = h;
    pixelRatio = ratio;
    const int dw = std::max(1, static_cast<int>(std::lround(w * ratio)));
    const int dh = std::max(1, static_cast<int>(std::lround(h * ratio)));
    emscripten_set_canvas_element_size(settings.canvas.c_str(), dw, dh);
    mapper.SetCanvasSize(w, h, dw, dh);
    eventsArrived = true;
  }
  input.SetScreenSize(mapper.DrawableWidth(), mapper.DrawableHeight());
  UpdateSafeArea();
}

void WebPlatform::UpdateSafeArea() {
  float insets[4];
  for (int side = 0; side < 4; ++side) insets[side] = static_cast<float>(jw_web_safe_inset(side));
  if (std::equal(std::begin(insets), std::end(insets), std::begin(safeInsets))) return;
  std::copy(std::begin(insets), std::end(insets), std::begin(safeInsets));
  if (insets[0] <= 0.0f && insets[1] <= 0.0f && insets[2] <= 0.0f && insets[3] <= 0.0f) {
    Screen::ClearSafeArea();
    return;
  }
  // Insets are CSS pixels and the safe area is in drawable pixels. At ratio 3 on a 1170x2532
  // buffer, a top inset of 47 and a bottom one of 34 give y = 102 and height 2532 - 81 * 3 = 2289.
  // The floor of 1 keeps the area from vanishing when insets exceed the canvas.
  const float r = static_cast<float>(pixelRatio);
  const float w = static_cast<float>(mapper.DrawableWidth()), h = static_cast<float>(mapper.DrawableHeight());
  // Ours has its origin at the bottom-left.
  Screen::SetSafeArea({insets[3] * r, insets[2] * r, std::max(1.0f, w - (insets[1] + insets[3]) * r),
                       std::max(1.0f, h - (insets[0] + insets[2]) * r)});
}

// Must be called directly from a browser event handler, since full screen and sound are granted
// only there; a queued call would come too late. Only the first call has an effect.
void WebPlatform::Gesture() {
  if (settings.fullscreenOnFirstTouch && !gestureSeen) {
    // Only for touch screens: a desktop page keeps its window.
    if (EM_ASM_INT({ return window.matchMedia("(pointer: coarse)").matches ? 1 : 0; }) != 0) RequestFullscreen();
  }
  if (gestureSeen) return;
  // Set before the handler runs, so the handler cannot be entered a second time.
  gestureSeen = true;
  if (firstGesture) firstGesture();
}

bool WebPlatform::Vibrate(int milliseconds) { return jw_web_vibrate(milliseconds) != 0; }

// The canvas sizing follows its CSS box each frame, and a full-screen element's box is the
// screen, so nothing else changes with it.
void WebPlatform::RequestFullscreen() { jw_web_set_fullscreen(settings.canvas.c_str(), 1); }

void WebPlatform::ApplyPointerLock(Input& input) {
  if (!deviceGuessed) {
    // Before the first input a phone's browser is taken at its word: touch.
    deviceGuessed = true;
    if (EM_ASM_INT({ return window.matchMedia("(pointer: coarse)").matches ? 1 : 0; }) != 0) {
      input.SetLastDevice(InputDevice::Touch);
    }
  }
  // What the game asked for last frame. The browser grants a lock only in a user gesture, so the
  // request waits for the next click or key (deferred), once each time the game starts asking:
  // a lock the browser ended is not asked for again until the game has let go (paused).
  const bool want = input.PointerCaptureWanted() && input.HasFocus();
  if (want && !mapper.PointerCaptured() && !lockRequested) {
    lockRequested = true;
    emscripten_request_pointerlock(settings.canvas.c_str(), EM_TRUE);
  } else if (!want) {
    lockRequested = false;
    if (mapper.PointerCaptured()) emscripten_exit_pointerlock();
  }
}

void WebPlatform::PumpEvents() {
  Input& input = Engine::Get().Service<Input>();
  input.BeginFrame();
  eventsArrived = false;
  UpdateCanvasSize(input);
  // No frame runs while the page is hidden: the first one after it sees the focus gone (the
  // game pauses as for a lost window), the next one has it back.
  if (focusLost) {
    focusLost = false;
    focusBack = true;
    input.SetFocused(false);
    eventsArrived = true;
  } else if (focusBack) {
    focusBack = false;
    input.SetFocused(true);
    eventsArrived = true;
  }
  // Entered or left by the browser too (Escape, the first tap on a phone): the game hears it.
  if (const int fullscreen = jw_web_fullscreen_state(); fullscreen >= 0 && (fullscreen == 1) != Application::FullScreen()) {
    Application::ReportFullScreen(fullscreen == 1);
  }
  if (releaseAll) {
    releaseAll = false;
    Queue().clear();
    mapper.ReleaseAll(input);
  }
  std::vector<QueuedEvent> events;
  events.swap(Queue());
  eventsArrived = eventsArrived || !events.empty();
  for (const QueuedEvent& e : events) e(mapper, input);
  ApplyPointerLock(input);

  bool buttons[WebInputMapper::kPadButtons] = {};
  double axes[4] = {};
  bool connected = false;
  if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count && !connected; ++i) {
      EmscriptenGamepadEvent pad;
      if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) continue;
      connected = true;
      for (int b = 0; b < WebInputMapper::kPadButtons && b < pad.numButtons; ++b) buttons[b] = pad.digitalButton[b] != 0;
      for (int a = 0; a < 4 && a < pad.numAxes; ++a) axes[a] = pad.axis[a];
    }
  }
  mapper.Gamepad(connected, buttons, axes, input);
}

// Returns seconds. The first frame after Open or after the page becomes visible again gets the
// nominal step, 1/60 s at a target of 60 or with no target, because the measured time would
// include loading or the time away. lastFrameMs is updated even then, so the next delta starts
// from this frame. A stall of 3 s yields 0.25.
double WebPlatform::NextFrameDelta() {
  const int fps = Application::TargetFrameRate();
  const double nominal = 1.0 / (fps > 0 ? fps : 60);
  const double now = emscripten_get_now();
  const double measured = (now - lastFrameMs) / 1000.0;
  lastFrameMs = now;
  if (firstFrame) {
    firstFrame = false;
    return nominal;
  }
  // A stall (tab in the background, a slow phone) must not become one giant step.
  return std::clamp(measured, 0.0, 0.25);
}

void WebPlatform::RunFrames(std::function<bool()> frame) {
  frameFn = std::move(frame);
  emscripten_set_main_loop_arg(&Callbacks::Frame, this, 0, EM_FALSE);
}

}  // namespace jw
