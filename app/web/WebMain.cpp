// Jetwash in the browser: opens the player's browser storage and the packed content, then hands
// the frame loop to the page's requestAnimationFrame. The page's address picks the scene
// (?scene=main|sandbox|gallery, main by default) like --scene does on the desktop; ?pitch=N
// tilts the sandbox's view like --sandbox-pitch; ?quality=0|1|2 picks the quality level;
// ?spray=N scales every level's spray footprint like --spray-scale (tests); ?autoplay=1 readies
// the autoplay, which plays once the page calls jetwash_autoplay() (tests, after their own taps).
// jetwash_status() answers the page (and the browser test) with what the game shows.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/FrameTimes.h"
#include "app/GameSetup.h"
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
#include "engine/ui/IconAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/model/cleaning/MaskCopyPool.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/levels/ContentDatabase.h"
#include "game/flow/levels/LevelController.h"
#include "game/ui/MenuBase.h"
#include "game/ui/MenuManager.h"
#include "game/ui/look/GameLook.h"
#include "game/model/state/SceneIds.h"
#include "scenes/AutoplaySession.h"
#include "scenes/Sandbox.h"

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

EM_JS(void, jw_web_fail, (const char* message), {
  if (Module.onJetwashFail) Module.onJetwashFail(UTF8ToString(message));
});

std::string Query(const char* name) {
  char* value = jw_web_query(name);
  std::string out = value;
  std::free(value);
  return out;
}

struct WebGame {
  explicit WebGame(jw::WebSettings settings) : platform(std::move(settings)) {}
  jw::Engine engine;
  jw::WebPlatform platform;
  std::unique_ptr<jw::GlRenderer> renderer;
  std::unique_ptr<jw::WebAudioOutput> audio;
  std::unique_ptr<AutoplaySession> autoplay;
  std::string scene;
  long long frames = 0;
  bool interactive = false;
  FrameTimes times;
  std::string status;
};

WebGame* game = nullptr;

const jw::SceneObject* FindActive(const jw::SceneObject* o, std::string_view name) {
  if (o == nullptr || !o->ActiveInHierarchy()) return nullptr;
  if (o->Name() == name) return o;
  for (const jw::Transform* c : o->GetTransform().Children()) {
    if (const jw::SceneObject* found = FindActive(c->GetSceneObject(), name)) return found;
  }
  return nullptr;
}

bool SceneReady(const WebGame& g) {
  if (g.scene == "sandbox") return GetSandboxStatus().built;
  return g.frames >= 2;  // menus draw from their first frame
}

void Frame() {
  WebGame& g = *game;
  if (g.platform.Hidden()) return;
  g.platform.PumpEvents();
  if (g.autoplay) g.autoplay->BeforeFrame();
  const auto t0 = std::chrono::steady_clock::now();
  g.engine.RunFrame(g.platform.NextFrameDelta());
  const auto t1 = std::chrono::steady_clock::now();
  if (g.autoplay) g.autoplay->AfterFrame();
  g.renderer->Render(g.platform.DrawableWidth(), g.platform.DrawableHeight(), static_cast<float>(g.engine.Clock().time));
  const auto t2 = std::chrono::steady_clock::now();
  if (g.audio) g.audio->Pump();
  ++g.frames;
  if (g.frames == 1) jw_web_mark("firstFrame");
  if (!g.interactive && SceneReady(g)) {
    g.interactive = true;
    jw_web_mark("interactive");
  }
  g.times.logic.push_back(std::chrono::duration<double>(t1 - t0).count());
  g.times.render.push_back(std::chrono::duration<double>(t2 - t1).count());
  g.times.frame.push_back(std::chrono::duration<double>(t2 - t0).count());
  if (g.times.frame.size() > 2000) g.times = {};
}

}  // namespace

extern "C" {

// What the game shows now, as JSON (read by the page's tests; valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* jetwash_status() {
  if (game == nullptr) return "{}";
  nlohmann::json j;
  j["frames"] = game->frames;
  j["time"] = game->engine.Clock().time;
  j["scene"] = game->scene;
  j["interactive"] = game->interactive;
  j["width"] = game->platform.DrawableWidth();
  j["height"] = game->platform.DrawableHeight();
  j["pixelRatio"] = game->platform.DevicePixelRatio();
  j["audio"] = game->audio && game->audio->Running();
  const jw::Haptics& haptics = game->engine.Service<jw::Haptics>();
  const auto* vibration = dynamic_cast<const jw::PatternHaptics*>(haptics.Device());
  j["haptics"] = {{"pulses", haptics.PulseCount()}, {"vibrated", vibration != nullptr ? vibration->Played() : 0}};
  j["persisted"] = jw::WebStorage::PersistedCount();
  j["unsaved"] = jw::PreferenceStore::Current().HasUnsavedChanges();
  const SandboxStatus s = GetSandboxStatus();
  const MenuBase* top = MenuManager::Instance() != nullptr ? MenuManager::Instance()->Top() : nullptr;
  j["menu"] = top != nullptr ? top->GetSceneObject()->Name() : "";
  // Instance() would make a controller where there is none: ask only in the main scene.
  const LevelController* levels = game->scene == "main" ? LevelController::Instance() : nullptr;
  const LevelItem* level = levels != nullptr ? levels->createdLevel.Get() : nullptr;
  j["levelProgress"] = level != nullptr ? level->GetTotalCleanedPercentile() : -1.0f;
  j["sandbox"] = {{"built", s.built}, {"waterOn", s.waterOn}, {"progress", s.progress}, {"progressText", s.shownProgressText}, {"yaw", s.playerYaw}};
  const auto ms = [](const std::vector<double>& v, double p) { return FrameTimes::Percentile(v, p) * 1e3; };
  j["frameMs"] = {{"count", game->times.frame.size()},
                  {"median", ms(game->times.frame, 0.5)},
                  {"p99", ms(game->times.frame, 0.99)},
                  {"logicMedian", ms(game->times.logic, 0.5)},
                  {"renderMedian", ms(game->times.render, 0.5)}};
  game->status = j.dump();
  return game->status.c_str();
}

// Where an active interface object of that name is, as JSON {x, y, width, height} in drawable
// pixels from the bottom-left, or {} (the tests tap the game's own buttons with it).
EMSCRIPTEN_KEEPALIVE const char* jetwash_object_rect(const char* name) {
  static std::string answer;
  answer = "{}";
  const jw::Scene* scene = game != nullptr ? game->engine.Scenes().ActiveScene() : nullptr;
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
  if (game == nullptr || !game->autoplay) return 0;
  game->autoplay->HandOverAt(game->engine.Clock().frameCount + 3);
  return 1;
}

EMSCRIPTEN_KEEPALIVE void jetwash_reset_frame_stats() {
  if (game != nullptr) game->times = {};
}

// Saves now (the page calls it when it is being closed).
EMSCRIPTEN_KEEPALIVE int jetwash_flush() { return jw::PreferenceStore::Current().Save() ? 1 : 0; }
}

int main() {
  jw_web_mark("main");
  jw::Application::SetDataPath(jw::WebStorage::kFolder);
  jw::WebStorage::PersistAfterEverySave();
  jw::PreferenceStore::Current().Open(jw::WebStorage::kFolder);
  if (jw::Application::TargetFrameRate() <= 0) jw::Application::SetTargetFrameRate(60);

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
  if (const std::string q = Query("quality"); q == "0" || q == "1" || q == "2") jw::QualitySettings::SetQualityLevel(q[0] - '0');

  jw::WebSettings settings;
  settings.fullscreenOnFirstTouch = Query("fullscreen") != "0";
  game = new WebGame(settings);  // lives as long as the page
  Options options;
  options.scene = Query("scene");
  if (options.scene != "sandbox" && options.scene != "gallery") options.scene = "main";
  options.sandboxPitch = std::clamp(static_cast<float>(std::atof(Query("pitch").c_str())), -45.0f, 45.0f);
  // Tests only (as --spray-scale on the desktop): the page without it sprays as the game does.
  if (const std::string spray = Query("spray"); !spray.empty()) {
    options.sprayScale = std::clamp(static_cast<float>(std::atof(spray.c_str())), 0.01f, 1000.0f);
  }
  game->scene = options.scene;
  SetUpEngine(game->engine, options);

  std::string error;
  if (!game->platform.Open(error)) {
    jw_web_fail(error.c_str());
    return 3;
  }
  jw::GlProgram::SetGles(true);
  game->renderer = std::make_unique<jw::GlRenderer>();
  if (!game->renderer->Init(error)) {
    jw_web_fail(("Jetwash: renderer failed: " + error).c_str());
    return 4;
  }
  game->renderer->InstallTextMeasurer();
  jw::AudioMixer& mixer = game->engine.Service<jw::AudioMixer>();
  game->audio = std::make_unique<jw::WebAudioOutput>([&mixer](int16_t* out, int frames) { mixer.Render(out, frames); });
  game->platform.SetFirstGestureHandler([] { game->audio->Start(); });
  game->platform.SetHiddenHandler([] { jw::PreferenceStore::Current().Save(); });
  // Phones vibrate where the browser lets them; it takes a length, not a strength.
  game->engine.Service<jw::Haptics>().SetDevice(
      std::make_shared<jw::PatternHaptics>([](float, int milliseconds) { return jw::WebPlatform::Vibrate(milliseconds); }));

  // The page's own loading bar stands in for the preloader: the content is loaded before the
  // first frame, so the page opens the main scene, which asks for consent itself.
  if (options.scene == "main") {
    game->engine.Scenes().LoadSceneNow(static_cast<int>(SceneIds::Ids::MainGame));
  } else {
    StartScene(game->engine, options);
  }
  if (options.scene == "main" && Query("autoplay") == "1") {
    AutoplaySession::Settings autoplay;
    autoplay.mainScene = true;
    autoplay.menusFromFrame = std::numeric_limits<long long>::max();  // until jetwash_autoplay()
    // A software renderer's frames are slow: the page's test may take its time before it hands over.
    autoplay.maxMenuSeconds = 1e6;
    autoplay.endScreenSeconds = 4.0;
    game->autoplay = std::make_unique<AutoplaySession>(game->engine, SandboxOptions{}, autoplay);
    game->autoplay->Start();
  }
  game->platform.RunFrames(&Frame);
  return 0;
}
