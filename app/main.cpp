// Jetwash entry point: reads the command line, picks a backend and runs the frame loop.
// Default: the SDL2 window with the OpenGL renderer. --headless: no window, no sound device.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Screen.h"
#include "game/flow/SceneIds.h"
#include "game/services/KTNativeUtilsManager.h"
#include "scenes/GameScenes.h"
#include "scenes/Sandbox.h"
#include "scenes/SandboxGallery.h"

#ifdef JETWASH_HAS_WINDOW
#include "engine/gl/GlRenderer.h"
#include "engine/gl/Screenshot.h"
#include "engine/platform/sdl/SdlHaptics.h"
#include "engine/platform/sdl/SdlPlatform.h"
#endif

namespace {

struct Options {
  bool headless = false;
  long long frames = 0;  // 0: until quit
  bool realtime = false;
  std::string dataDir;
  bool dev = false;
  std::string window = "1280x720";
  bool fullscreen = false;
  std::string screenshot;
  std::string safeArea;
  std::string quality;
  std::string scene = "sandbox";
  bool noVsync = false;
  bool gles = false;
  bool uncapped = false;
  bool fixedStep = false;
  bool stats = false;
  int sprayAt = -1;
  int sprayFrames = 0;
  int revealAt = -1;
  float sandboxPitch = 0.0f;
  bool sandboxYard = false;
  bool sandboxSweep = false;
  int resizeAt = -1;
  std::string resizeTo;
  bool hasSafeArea = false;
  jw::Rect safeAreaRect;
};

// "x,y,w,h" in pixels, origin lower left.
bool ParseSafeArea(const std::string& text, jw::Rect& out) {
  float v[4];
  char tail = 0;
  if (std::sscanf(text.c_str(), "%f,%f,%f,%f%c", &v[0], &v[1], &v[2], &v[3], &tail) != 4) return false;
  if (v[2] <= 0 || v[3] <= 0 || v[0] < 0 || v[1] < 0) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

int QualityIndex(const std::string& name) {
  const auto& names = jw::QualitySettings::Names();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

struct FrameTimes {
  std::vector<double> frame, logic, render, submit, upload, prepare, driver;
  static double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
  }
  void Print() const {
    std::printf("frames %zu\n", frame.size());
    std::printf("frame_ms median %.3f p99 %.3f\n", Percentile(frame, 0.5) * 1e3, Percentile(frame, 0.99) * 1e3);
    std::printf("logic_ms median %.3f p99 %.3f\n", Percentile(logic, 0.5) * 1e3, Percentile(logic, 0.99) * 1e3);
    std::printf("render_total_ms median %.3f p99 %.3f\n", Percentile(render, 0.5) * 1e3, Percentile(render, 0.99) * 1e3);
    std::printf("draw_submit_ms median %.3f p99 %.3f\n", Percentile(submit, 0.5) * 1e3, Percentile(submit, 0.99) * 1e3);
    std::printf("upload_ms median %.3f p99 %.3f\n", Percentile(upload, 0.5) * 1e3, Percentile(upload, 0.99) * 1e3);
    std::printf("draw_prepare_ms median %.3f p99 %.3f\n", Percentile(prepare, 0.5) * 1e3, Percentile(prepare, 0.99) * 1e3);
    std::printf("gl_calls_ms median %.3f p99 %.3f\n", Percentile(driver, 0.5) * 1e3, Percentile(driver, 0.99) * 1e3);
    std::vector<double> cpu(logic.size());
    for (size_t i = 0; i < logic.size(); ++i) cpu[i] = logic[i] + prepare[i] + upload[i];
    std::printf("game_cpu_ms median %.3f p99 %.3f\n", Percentile(cpu, 0.5) * 1e3, Percentile(cpu, 0.99) * 1e3);
    std::fflush(stdout);
  }
};

void StartScene(jw::Engine& engine, const Options& options) {
  if (options.hasSafeArea) jw::Screen::SetSafeArea(options.safeAreaRect);
  if (options.scene == "main") {
    engine.Scenes().LoadSceneNow(static_cast<int>(SceneIds::Ids::Preloader));
  } else if (options.scene == "gallery") {
    engine.Scenes().LoadSceneNow(kGallerySceneIndex);
  } else {
    engine.Scenes().LoadSceneNow(kSandboxSceneIndex);
  }
}

SandboxOptions SandboxFrom(const Options& options) {
  SandboxOptions s;
  s.sprayStartFrame = options.sprayAt;
  s.sprayFrames = options.sprayFrames;
  s.revealFrame = options.revealAt;
  s.extraPitch = options.sandboxPitch;
  s.forceOutdoor = options.sandboxYard;
  s.sweep = options.sandboxSweep;
  return s;
}

int RunHeadless(Options options) {
  jw::Engine engine;
  RegisterGameScenes(engine.Scenes());
  RegisterSandboxScene(engine.Scenes(), SandboxFrom(options));
  RegisterGalleryScene(engine.Scenes());
  jw::HeadlessPlatform platform(options.realtime);
  std::string error;
  if (!platform.Open(error)) {
    jw::Log::Error(error);
    return 1;
  }
  StartScene(engine, options);
  long long frame = 0;
  while (!platform.QuitRequested() && !jw::Application::IsQuitRequested()) {
    platform.PumpEvents();
    engine.RunFrame(platform.NextFrameDelta());
    platform.EndFrame();
    if (options.frames > 0 && ++frame >= options.frames) break;
  }
  platform.Close();
  jw::Log::Info("Jetwash: ran " + std::to_string(engine.Clock().frameCount) + " frames (" +
                std::to_string(engine.Clock().time) + " s of game time)");
  return 0;
}

#ifdef JETWASH_HAS_WINDOW
int RunWindowed(const Options& options) {
  jw::WindowSettings ws;
  if (!jw::ParseWindowSize(options.window, ws.width, ws.height)) {
    std::fprintf(stderr, "Jetwash: --window expects WIDTHxHEIGHT (e.g. 1280x720), got \"%s\"\n", options.window.c_str());
    return 2;
  }
  ws.fullscreen = options.fullscreen;
  ws.vsync = !options.noVsync && !options.uncapped;
  ws.paced = !options.uncapped;
  ws.fixedStep = options.fixedStep;
  ws.gles = options.gles;
  int resizeW = 0, resizeH = 0;
  if (options.resizeAt >= 0 && !jw::ParseWindowSize(options.resizeTo, resizeW, resizeH)) {
    std::fprintf(stderr, "Jetwash: --resize-to expects WIDTHxHEIGHT, got \"%s\"\n", options.resizeTo.c_str());
    return 2;
  }

  jw::Engine engine;
  RegisterGameScenes(engine.Scenes());
  RegisterSandboxScene(engine.Scenes(), SandboxFrom(options));
  RegisterGalleryScene(engine.Scenes());
  jw::SdlPlatform platform(ws);
  std::string error;
  if (!platform.Open(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 3;
  }
  int status = 0;
  {
    jw::GlProgram::SetGles(platform.IsGles());
    auto renderer = std::make_unique<jw::GlRenderer>();
    if (!renderer->Init(error)) {
      std::fprintf(stderr, "Jetwash: renderer failed: %s\n", error.c_str());
      platform.Close();
      return 4;
    }
    renderer->InstallTextMeasurer();
    jw::AudioMixer& mixer = engine.Service<jw::AudioMixer>();
    platform.SetAudioSource([&mixer](float* out, int frames) { mixer.Render(out, frames); });
    jw::Haptics::Get().SetDevice(std::make_shared<jw::SdlHaptics>(
        [&platform](float strength, int milliseconds) { return platform.Rumble(strength, milliseconds); }));

    StartScene(engine, options);
    FrameTimes times;
    long long frame = 0;
    auto last = std::chrono::steady_clock::now();
    while (!platform.QuitRequested() && !jw::Application::IsQuitRequested()) {
      if (frame == options.resizeAt) platform.ResizeWindow(resizeW, resizeH);
      platform.PumpEvents();
      const auto t0 = std::chrono::steady_clock::now();
      engine.RunFrame(platform.NextFrameDelta());
      const auto t1 = std::chrono::steady_clock::now();
      renderer->Render(platform.DrawableWidth(), platform.DrawableHeight(), static_cast<float>(engine.Clock().time));
      const auto t2 = std::chrono::steady_clock::now();
      ++frame;
      const bool lastFrame = options.frames > 0 && frame >= options.frames;
      if (lastFrame && !options.screenshot.empty()) {
        if (!jw::SaveScreenshot(options.screenshot, platform.DrawableWidth(), platform.DrawableHeight(), error)) {
          std::fprintf(stderr, "Jetwash: %s\n", error.c_str());
          status = 5;
        } else {
          jw::Log::Info("Jetwash: wrote " + options.screenshot);
        }
      }
      platform.EndFrame();
      const auto t3 = std::chrono::steady_clock::now();
      if (frame > 1) {
        times.frame.push_back(std::chrono::duration<double>(t3 - last).count());
        times.logic.push_back(std::chrono::duration<double>(t1 - t0).count());
        times.render.push_back(std::chrono::duration<double>(t2 - t1).count());
        times.submit.push_back(renderer->LastFrame().submitSeconds);
        times.upload.push_back(renderer->LastFrame().uploadSeconds);
        times.prepare.push_back(renderer->LastFrame().prepareSeconds);
        times.driver.push_back(renderer->LastFrame().driverSeconds);
      }
      last = t3;
      if (lastFrame) break;
    }
    if (options.stats) {
      times.Print();
      const jw::FrameRenderStats& r = renderer->LastFrame();
      std::printf("render_target %dx%d samples %d shadows %d quality %s\n", r.sceneWidth, r.sceneHeight, r.samples,
                  renderer->Quality().shadows ? 1 : 0, renderer->Quality().name);
      std::fflush(stdout);
    }
    platform.SetAudioSource(nullptr);
    jw::Haptics::Get().SetDevice(nullptr);
  }
  platform.Close();
  jw::Log::Info("Jetwash: ran " + std::to_string(engine.Clock().frameCount) + " frames");
  return status;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App cli{"Jetwash: a first-person pressure-washing game"};
  cli.add_flag("--headless", options.headless, "Run without a window or sound device");
  cli.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  cli.add_flag("--realtime", options.realtime, "Headless: pace frames to real time");
  cli.add_option("--data-dir", options.dataDir, "Folder for preferences, analytics and logs");
  cli.add_flag("--dev", options.dev, "In-house developer build features");
  cli.add_option("--window", options.window, "Window size, WIDTHxHEIGHT (default 1280x720)");
  cli.add_flag("--fullscreen", options.fullscreen, "Full screen at the desktop's resolution");
  cli.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame (use with --frames)");
  cli.add_option("--safe-area", options.safeArea, "Safe area in pixels: x,y,width,height (origin lower left)");
  cli.add_option("--quality", options.quality, "Quality level: Low, Medium or High");
  cli.add_option("--scene", options.scene, "sandbox (default), gallery (interface test card) or main")
      ->check(CLI::IsMember({"sandbox", "gallery", "main"}));
  cli.add_flag("--gles", options.gles, "Render through an OpenGL ES 3.0 context (as on a phone)");
  cli.add_flag("--no-vsync", options.noVsync, "Do not wait for the display's refresh");
  cli.add_flag("--uncapped", options.uncapped, "No vsync and no frame-rate pacing (frame-time benchmarks)");
  cli.add_flag("--fixed-step", options.fixedStep, "Every frame advances 1 / target frame rate (repeatable runs)");
  cli.add_flag("--stats", options.stats, "Print frame-time statistics at exit");
  cli.add_option("--resize-at", options.resizeAt, "Test: frame at which the window is resized to --resize-to");
  cli.add_option("--resize-to", options.resizeTo, "Test: new window size, WIDTHxHEIGHT");
  cli.add_option("--sandbox-spray-at", options.sprayAt, "Sandbox script: frame that turns the water on");
  cli.add_option("--sandbox-spray-frames", options.sprayFrames, "Sandbox script: frames the water stays on");
  cli.add_option("--sandbox-pitch", options.sandboxPitch, "Sandbox: degrees to look further down at the start");
  cli.add_flag("--sandbox-sweep", options.sandboxSweep, "Sandbox script: sway the view left and right");
  cli.add_flag("--sandbox-yard", options.sandboxYard, "Sandbox: the outdoor environment instead of the garage");
  cli.add_option("--sandbox-reveal-at", options.revealAt, "Sandbox script: frame that reveals the dirt");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }

  // The player's data: --data-dir, else $XDG_DATA_HOME/jetwash (or ~/.local/share/jetwash).
  const std::filesystem::path dataFolder = options.dataDir.empty() ? jw::DefaultDataFolder() : std::filesystem::path(options.dataDir);
  std::error_code folderError;
  std::filesystem::create_directories(dataFolder, folderError);
  if (folderError) {
    std::fprintf(stderr, "Jetwash: cannot use the data folder %s (%s)\n", dataFolder.string().c_str(), folderError.message().c_str());
    return 2;
  }
  jw::Application::SetDataPath(dataFolder.string());
  jw::PreferenceStore::Current().Open(dataFolder);
  KTNativeUtilsManager::SetInHouseDevFlag(options.dev);
  if (!options.safeArea.empty()) {
    jw::Rect area;
    if (!ParseSafeArea(options.safeArea, area)) {
      std::fprintf(stderr, "Jetwash: --safe-area expects x,y,width,height in pixels, got \"%s\"\n", options.safeArea.c_str());
      return 2;
    }
    options.hasSafeArea = true;
    options.safeAreaRect = area;
  }
  if (!options.quality.empty()) {
    const int level = QualityIndex(options.quality);
    if (level < 0) {
      std::fprintf(stderr, "Jetwash: --quality expects Low, Medium or High, got \"%s\"\n", options.quality.c_str());
      return 2;
    }
    jw::QualitySettings::SetQualityLevel(level);
  }
  if (!options.screenshot.empty() && options.frames == 0) options.frames = 60;
  if (jw::Application::TargetFrameRate() <= 0) jw::Application::SetTargetFrameRate(60);

  int status = 0;
#ifdef JETWASH_HAS_WINDOW
  status = options.headless ? RunHeadless(options) : RunWindowed(options);
#else
  if (!options.headless) {
    std::fprintf(stderr, "Jetwash: this build has no window backend; run with --headless\n");
    return 3;
  }
  status = RunHeadless(options);
#endif
  jw::PreferenceStore::Current().Save();
  return status;
}
