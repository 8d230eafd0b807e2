// Jetwash in the browser, the web front-end of the one game loop (app/Game): opens the player's
// browser storage and the packed content, then hands the game's frames to the page's
// requestAnimationFrame. The game starts as on the desktop, at the preloader. The page's
// address picks the scene (?scene=main|sandbox|gallery, main by default) like --scene does on
// the desktop; ?pitch=N tilts the sandbox's view like --sandbox-pitch; ?quality=0|1|2 is kept as
// the player's quality like --quality; ?spray=N scales every level's spray footprint like
// --spray-scale (tests); ?autoplay=1 readies the autoplay, which plays once the page calls
// jetwash_autoplay() (tests, after their own taps). jetwash_status() answers the page (and the
// browser test) with what the game shows.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/FrameTimes.h"
#include "app/Game.h"
#include "app/Options.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/gl/GlRenderer.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/web/WebAudioOutput.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/platform/web/WebStorage.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/DeviceQuality.h"
#include "engine/render/RenderScale.h"
#include "engine/ui/IconAtlas.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/QualityController.h"
#include "game/flow/levels/LevelController.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/MaskCopyPool.h"
#include "game/model/levels/ContentDatabase.h"
#include "game/model/save/PlayerSettings.h"
#include "game/model/save/SaveData.h"
#include "game/model/services/KTAdvertManager.h"
#include "game/model/services/KTConsentManagement.h"
#include "game/ui/look/GameLook.h"
#include "game/model/state/SceneIds.h"
#include "game/ui/MenuBase.h"
#include "game/ui/MenuInGame.h"
#include "game/ui/MenuManager.h"
#include "game/ui/MenuSettings.h"
#include "game/ui/ToggleItem.h"
#include "autoplay/AutoplaySession.h"
#include "scenes/Sandbox.h"

using namespace jetwash;

namespace {

EM_JS(char*, jw_web_query, (const char* name), {
  var v = new URLSearchParams(window.location.search).get(UTF8ToString(name)) || "";
  var n = lengthBytesUTF8(v) + 1;
  var p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});

EM_JS(void, jw_web_mark, (const char* what), {
  var times = Module.jetwashTimes || (Module.jetwashTimes = {});
  var key = UTF8ToString(what);
  if (!(key in times)) times[key] = performance.now();
  if (Module.onJetwashMark) Module.onJetwashMark(key);
});

// What the browser tells about the device, for the first quality level: the GPU's name where
// it gives one (WEBGL_debug_renderer_info), the pixel ratio, the screen and the pointer.
EM_JS(char*, jw_web_device, (), {
  var renderer = "";
  try {
    var gl = Module.canvas.getContext("webgl2");
    var info = gl && gl.getExtension("WEBGL_debug_renderer_info");
    renderer = String((gl && gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER)) || "");
  } catch (e) {
  }
  var text = JSON.stringify({renderer: renderer, ratio: window.devicePixelRatio || 1, width: screen.width || 0,
                             height: screen.height || 0, touch: window.matchMedia("(pointer: coarse)").matches});
  var n = lengthBytesUTF8(text) + 1;
  var p = _malloc(n);
  stringToUTF8(text, p, n);
  return p;
});

EM_JS(void, jw_web_fail, (const char* message), {
  if (Module.onJetwashFail) Module.onJetwashFail(UTF8ToString(message));
});

jw::DeviceFacts Device() {
  char* text = jw_web_device();
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  std::free(text);
  jw::DeviceFacts device;
  if (!j.is_object()) return device;
  device.renderer = j.value("renderer", "");
  device.pixelRatio = j.value("ratio", 1.0f);
  device.screenWidth = j.value("width", 0);
  device.screenHeight = j.value("height", 0);
  device.touch = j.value("touch", false);
  return device;
}

std::string Query(const char* name) {
  char* value = jw_web_query(name);
  std::string out = value;
  std::free(value);
  return out;
}

struct WebGame {
  explicit WebGame(jw::WebSettings settings) : platform(std::move(settings)), game(platform, options) {}
  Options options;  // from the page's address; outlives the game
  jw::WebPlatform platform;
  Game game;
  std::unique_ptr<jw::GlRenderer> renderer;
  std::unique_ptr<jw::WebAudioOutput> audio;
  bool interactive = false;
  jw::DeviceFacts device;
  FrameTimes times;
  std::string status;
};

WebGame* web = nullptr;

// A phone at DPR 3 has about 3 million pixels; the 3D view draws at most half of them.
constexpr long long kScenePixelLimit = 1500000;

const jw::SceneObject* FindActive(const jw::SceneObject* o, std::string_view name) {
  if (o == nullptr || !o->ActiveInHierarchy()) return nullptr;
  if (o->Name() == name) return o;
  for (const jw::Transform* c : o->GetTransform().Children()) {
    if (const jw::SceneObject* found = FindActive(c->GetSceneObject(), name)) return found;
  }
  return nullptr;
}

// The player can do something: the sandbox is built, the consent form asks, or a menu of the
// main scene is on top.
bool SceneReady(const WebGame& w) {
  if (w.options.scene == "sandbox") return GetSandboxStatus().built;
  if (w.options.scene != "main") return w.game.FrameCount() >= 2;  // the gallery draws from its first frame
  if (KTConsentManagement::ConsentFormShowing()) return true;
  const MenuManager* menus = MenuManager::Instance();
  return menus != nullptr && menus->Top() != nullptr && menus->Top()->IsMenuShowing();
}

void AfterFrame() {
  WebGame& w = *web;
  if (w.game.FrameCount() == 1) jw_web_mark("firstFrame");
  if (!w.interactive && w.game.LastFrameDrawn() && SceneReady(w)) {
    w.interactive = true;
    jw_web_mark("interactive");
  }
  if (!w.game.LastFrameDrawn()) return;
  w.times.logic.push_back(w.game.LastLogicSeconds());
  w.times.render.push_back(w.game.LastDrawSeconds());
  w.times.frame.push_back(w.game.LastLogicSeconds() + w.game.LastDrawSeconds());
  if (w.times.frame.size() > 2000) w.times = {};
}

// What the settings' full-screen switch shows (its knob's place), whether or not it is on screen.
bool FullScreenSwitchShowsOn() {
  const MenuBase* menu = MenuManager::Instance() != nullptr ? MenuManager::Instance()->settingsMenu.Get() : nullptr;
  const auto* settings = dynamic_cast<const MenuSettings*>(menu);
  const ToggleItem* toggle = settings != nullptr ? settings->fullScreenToggle.Get() : nullptr;
  const jw::RectTransform* knob = toggle != nullptr ? toggle->toggle.Get() : nullptr;
  return knob != nullptr && knob->AnchoredPosition().x == toggle->onPosition.x;
}

}  // namespace

extern "C" {

// What the game shows now, as JSON (read by the page's tests; valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* jetwash_status() {
  if (web == nullptr) return "{}";
  jw::Engine& engine = web->game.GetEngine();
  const std::string& sceneName = web->options.scene;
  nlohmann::json j;
  j["frames"] = web->game.FrameCount();
  j["time"] = engine.Clock().time;
  j["scene"] = sceneName;
  const jw::Scene* active = engine.Scenes().ActiveScene();
  j["activeScene"] = active != nullptr ? active->Name() : "";
  j["interactive"] = web->interactive;
  j["width"] = web->platform.DrawableWidth();
  j["height"] = web->platform.DrawableHeight();
  j["pixelRatio"] = web->platform.DevicePixelRatio();
  j["audio"] = web->audio && web->audio->Running();
  j["audioSuspended"] = web->audio && web->audio->Suspended();
  const jw::FrameRenderStats& drawn = web->renderer ? web->renderer->LastFrame() : jw::FrameRenderStats{};
  const jw::RenderScaleController& scaler = engine.Service<jw::RenderScaleController>();
  j["render"] = {{"sceneWidth", drawn.sceneWidth}, {"sceneHeight", drawn.sceneHeight}, {"scale", scaler.Scale()},
                 {"targetFps", scaler.TargetFrameRate()}, {"changes", scaler.Changes()},
                 {"deviceLevel", jw::QualitySettings::DeviceLevel()}, {"renderer", web->device.renderer}};
  const jw::Haptics& haptics = engine.Service<jw::Haptics>();
  const auto* vibration = dynamic_cast<const jw::PatternHaptics*>(haptics.Device());
  j["haptics"] = {{"pulses", haptics.PulseCount()}, {"vibrated", vibration != nullptr ? vibration->Played() : 0}};
  j["persisted"] = jw::WebStorage::PersistedCount();
  j["unsaved"] = jw::PreferenceStore::Current().HasUnsavedChanges();
  j["coins"] = SaveData::Coins();
  j["consent"] = {{"showing", KTConsentManagement::ConsentFormShowing()},
                  {"answered", KTConsentManagement::HasChoice()},
                  {"advertsStarted", KTAdvertManager::IsCreated()}};
  const std::vector<std::string>& qualities = jw::QualitySettings::Names();
  const int applied = jw::QualitySettings::GetQualityLevel();
  j["quality"] = {{"applied", applied >= 0 && applied < static_cast<int>(qualities.size()) ? qualities[static_cast<size_t>(applied)] : ""},
                  {"saved", jw::PreferenceStore::Current().GetString(QualityController::kKey)}};
  j["fullScreen"] = {{"page", jw::Application::FullScreen()}, {"saved", PlayerSettings::FullScreen()}, {"switch", FullScreenSwitchShowsOn()}};
  const SandboxStatus s = GetSandboxStatus();
  const MenuManager* menus = MenuManager::Instance();
  const MenuBase* top = menus != nullptr ? menus->Top() : nullptr;
  j["menu"] = top != nullptr ? top->GetSceneObject()->Name() : "";
  const MenuInGame* hud = MenuInGame::Instance();
  const jw::SceneObject* pausePanel = hud != nullptr && top == hud ? hud->pauseMenu.Get() : nullptr;
  j["paused"] = pausePanel != nullptr && pausePanel->ActiveInHierarchy();
  // Instance() would make a controller where there is none: ask only in the main scene.
  const bool mainScene = active != nullptr && active->BuildIndex() == static_cast<int>(SceneIds::Ids::MainGame);
  const LevelController* levels = mainScene ? LevelController::Instance() : nullptr;
  const LevelItem* level = levels != nullptr ? levels->createdLevel.Get() : nullptr;
  j["levelProgress"] = level != nullptr ? level->GetTotalCleanedPercentile() : -1.0f;
  j["sandbox"] = {{"built", s.built}, {"waterOn", s.waterOn}, {"progress", s.progress}, {"progressText", s.shownProgressText}, {"yaw", s.playerYaw}};
  const auto ms = [](const std::vector<double>& v, double p) { return FrameTimes::Percentile(v, p) * 1e3; };
  j["frameMs"] = {{"count", web->times.frame.size()},
                  {"median", ms(web->times.frame, 0.5)},
                  {"p99", ms(web->times.frame, 0.99)},
                  {"logicMedian", ms(web->times.logic, 0.5)},
                  {"renderMedian", ms(web->times.render, 0.5)}};
  web->status = j.dump();
  return web->status.c_str();
}

// Where an active interface object of that name is, as JSON {x, y, width, height} in drawable
// pixels from the bottom-left, or {} (the tests tap the game's own buttons with it).
EMSCRIPTEN_KEEPALIVE const char* jetwash_object_rect(const char* name) {
  static std::string answer;
  answer = "{}";
  const jw::Scene* scene = web != nullptr ? web->game.GetEngine().Scenes().ActiveScene() : nullptr;
  if (scene == nullptr || name == nullptr) return answer.c_str();
  for (const jw::SceneObject* root : scene->GetRootObjects()) {
    const jw::SceneObject* found = FindActive(root, name);
    const auto* rect = found != nullptr ? found->GetComponent<jw::RectTransform>() : nullptr;
    if (rect == nullptr) continue;
    const jw::Rect r = rect->WorldRect();
    answer = nlohmann::json{{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}}.dump();
    break;
  }
  return answer.c_str();
}

// Hands the game to the autoplay (with ?autoplay=1) from the next frames on; 0 without one.
EMSCRIPTEN_KEEPALIVE int jetwash_autoplay() {
  AutoplaySession* autoplay = web != nullptr ? web->game.Autoplay() : nullptr;
  if (autoplay == nullptr) return 0;
  autoplay->HandOverAt(web->game.GetEngine().Clock().frameCount + 3);
  return 1;
}

EMSCRIPTEN_KEEPALIVE void jetwash_reset_frame_stats() {
  if (web != nullptr) web->times = {};
}

// Saves now (the page calls it when it is being closed).
EMSCRIPTEN_KEEPALIVE int jetwash_flush() { return jw::PreferenceStore::Current().Save() ? 1 : 0; }
}

int main() {
  jw_web_mark("main");
  jw::Application::SetDataPath(jw::WebStorage::kFolder);
  jw::WebStorage::PersistAfterEverySave();
  jw::PreferenceStore::Current().Open(jw::WebStorage::kFolder);

  // Shipped with the page (made at build time by the same code): the reach rays, the icons'
  // pictures and the interface atlas are read, not made.
  ContentDatabase::SetSharedCacheFolder("/cache");
  look::InstallGameLook();
  jw::IconAtlas::SetKeptFile("/cache/interface-icons.bin");
  const auto content = ContentDatabase::Shared();
  if (!content) {
    jw_web_fail("Jetwash cannot start: the game's content is damaged (see the console).");
    return 1;
  }
  MaskCopyPool::FitIdleLimitTo(*content);
  MaskCopyPool::Warm(*content, MaskCopyPool::LargestLevel(*content));
  jw_web_mark("contentReady");

  jw::WebSettings settings;
  settings.fullscreenOnFirstTouch = Query("fullscreen") != "0";
  web = new WebGame(settings);  // lives as long as the page
  Options& options = web->options;
  options.scene = Query("scene");
  if (options.scene != "sandbox" && options.scene != "gallery") options.scene = "main";
  options.sandboxPitch = std::clamp(static_cast<float>(std::atof(Query("pitch").c_str())), -45.0f, 45.0f);
  // As --quality: kept as the player's setting.
  if (const std::string q = Query("quality"); q == "0" || q == "1" || q == "2") options.qualityLevel = q[0] - '0';
  // Tests only (as --spray-scale on the desktop): the page without it sprays as the game does.
  if (const std::string spray = Query("spray"); !spray.empty()) {
    options.sprayScale = std::clamp(static_cast<float>(std::atof(spray.c_str())), 0.01f, 1000.0f);
  }
  // Tests only: the autoplay waits until the page hands over (jetwash_autoplay()), after the
  // test's own taps; a software renderer's frames are slow, so the test may take its time.
  options.autoplay = options.scene == "main" && Query("autoplay") == "1";
  Game& game = web->game;
  game.autoplayLinger = -1;  // the page goes on after it
  game.adjustAutoplay = [](AutoplaySession::Settings& autoplay) {
    autoplay.out = nullptr;
    autoplay.redrawBar = false;
    autoplay.menusFromFrame = std::numeric_limits<long long>::max();
    autoplay.maxMenuSeconds = 1e6;
    autoplay.endScreenSeconds = 4.0;
  };

  std::string error;
  if (!web->platform.Open(error)) {
    jw_web_fail(error.c_str());
    return 3;
  }
  jw::GlProgram::SetGles(true);
  // A player who has not chosen a quality level starts at the one picked for this device.
  web->device = Device();
  jw::QualitySettings::SetDeviceLevel(jw::SuggestQualityLevel(web->device));
  web->renderer = std::make_unique<jw::GlRenderer>();
  web->renderer->SetScenePixelLimit(kScenePixelLimit);
  if (!web->renderer->Init(error)) {
    jw_web_fail(("Jetwash: renderer failed: " + error).c_str());
    return 4;
  }
  web->renderer->InstallTextMeasurer();
  jw::AudioMixer& mixer = game.GetEngine().Service<jw::AudioMixer>();
  web->audio = std::make_unique<jw::WebAudioOutput>([&mixer](int16_t* out, int frames) { mixer.Render(out, frames); });
  web->platform.SetFirstGestureHandler([] { web->audio->Start(); });
  // An idle menu skips frames; its music still plays.
  web->platform.SetAnimationFrameHandler([] { web->audio->Pump(); });
  // Hidden (another tab, a locked phone): saved and silent; the game pauses as for a lost focus
  // and is heard again when the page is back.
  web->platform.SetHiddenHandler([] {
    jw::PreferenceStore::Current().Save();
    web->audio->Suspend();
  });
  web->platform.SetShownHandler([] { web->audio->Resume(); });
  // Phones vibrate where the browser lets them; it takes a length, not a strength.
  game.GetEngine().Service<jw::Haptics>().SetDevice(
      std::make_shared<jw::PatternHaptics>([](float, int milliseconds) { return jw::WebPlatform::Vibrate(milliseconds); }));

  game.draw = [] {
    // The 3D view's resolution holds the player's frame rate; the interface stays sharp.
    jw::Engine& engine = web->game.GetEngine();
    web->renderer->SetDynamicScale(engine.Service<jw::RenderScaleController>().Update(engine.Clock().unscaledDeltaTime));
    web->renderer->Render(web->platform.DrawableWidth(), web->platform.DrawableHeight(),
                          static_cast<float>(web->game.GetEngine().Clock().time));
  };
  game.afterFrame = &AfterFrame;
  game.Init();
  web->platform.RunFrames([] { return web->game.Frame(); });
  return 0;
}
