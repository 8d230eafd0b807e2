// The window front-end: SDL2 window and input, the OpenGL renderer, the sound device and
// gamepad rumble around the one game loop. Only built when the window backend is.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/FrameTimes.h"
#include "app/HeapStats.h"
#include "app/FrontEnds.h"
#include "app/Game.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/Screenshot.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/sdl/SdlHaptics.h"
#include "engine/platform/sdl/SdlPlatform.h"

// Opens the window, then the renderer, then checks the content, and only after that starts the
// game; a failure at any step ends the run before the next. Returns 3 when the window cannot open,
// 4 when the renderer fails, contentReady's own code when that is not zero, 5 when a screenshot
// could not be written, and otherwise what the game's shutdown returns.
int RunWindowed(Options& options, const std::function<int()>& contentReady) {
  // The sizes were checked with the rest of the command line (Options).
  jw::WindowSettings ws;
  ws.width = options.windowWidth;
  ws.height = options.windowHeight;
  ws.fullscreen = options.fullscreen;
  // Uncapped switches off both vsync and pacing, while noVsync alone leaves the pacing on.
  ws.vsync = !options.noVsync && !options.uncapped;
  ws.paced = !options.uncapped;
  ws.fixedStep = options.fixedStep;
  ws.scripted = options.fixedStep || !options.taps.empty() || !options.keys.empty() || !options.shotsAt.empty();
  ws.gles = options.gles;

  // Declared before the game, so it is destroyed after it.
  jw::SdlPlatform platform(ws);
  Game game(platform, options);
  jw::Engine& engine = game.GetEngine();
  std::string error;
  if (!platform.Open(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 3;
  }
  int status = 0;
  {
    // Set before the renderer's Init, and taken from the opened platform rather than from
    // options.gles.
    jw::GlProgram::SetGles(platform.IsGles());
    auto renderer = std::make_unique<jw::GlRenderer>();
    if (!renderer->Init(error)) {
      std::fprintf(stderr, "Jetwash: renderer failed: %s\n", error.c_str());
      platform.Close();
      return 4;
    }
    renderer->InstallTextMeasurer();
    // Runs with the window and renderer already up but before game.Init(), so a refusal here means
    // the game was never initialised.
    if (const int code = contentReady(); code != 0) {
      // The renderer goes before the window closes, the same order that the end of this block
      // gives a normal run.
      renderer.reset();
      platform.Close();
      return code;
    }
    jw::AudioMixer& mixer = engine.Service<jw::AudioMixer>();
    // The callback holds a reference to the engine's mixer, so it has to be removed before the
    // game shuts down; the haptics device likewise refers to the local platform. Both are cleared
    // after the loop.
    platform.SetAudioSource([&mixer](float* out, int frames) { mixer.Render(out, frames); });
    jw::Haptics::Get().SetDevice(std::make_shared<jw::SdlHaptics>(
        [&platform](float strength, int milliseconds) { return platform.Rumble(strength, milliseconds); }));

    // A second and a half on the autoplay's last end screen (the --screenshot frame), then the
    // window closes by itself.
    game.autoplayLinger = 90;
    game.Init();
    FrameTimes times;
    double heapPeak = 0.0;
    bool menuInteractive = false;
    auto last = std::chrono::steady_clock::now();
    // A failed write does not stop the run: it is reported and remembered in status, and a later
    // successful shot does not clear it.
    const auto saveShot = [&](const std::string& file) {
      if (!jw::SaveScreenshot(file, platform.DrawableWidth(), platform.DrawableHeight(), error)) {
        std::fprintf(stderr, "Jetwash: %s\n", error.c_str());
        status = 5;
      } else {
        jw::Log::Info("Jetwash: wrote " + file);
      }
    };
    game.beforeFrame = [&] {
      const long long frame = game.FrameCount();
      if (frame == options.resizeAt) platform.ResizeWindow(options.resizeWidth, options.resizeHeight);
      if (frame == options.minimiseAt) platform.MinimiseWindow(true);
      // The window comes back 30 frames after it was minimised. The check for >= 0 is needed
      // because the default of -1 would otherwise trigger a restore at frame 29.
      if (options.minimiseAt >= 0 && frame == options.minimiseAt + 30) platform.MinimiseWindow(false);
    };
    game.draw = [&] {
      renderer->Render(platform.DrawableWidth(), platform.DrawableHeight(), static_cast<float>(engine.Clock().time));
    };
    game.needsPicture = [&](long long frame) {
      // Uses >= rather than ==, so every frame from the requested last one onwards counts; the
      // extra shots match their exact frame only.
      if (!options.screenshot.empty() && options.frames > 0 && frame >= options.frames) return true;
      for (const auto& shot : options.shotsAt) {
        if (shot.first == frame) return true;
      }
      return false;
    };
    game.afterFrame = [&] {
      const long long frame = game.FrameCount();
      if (game.Over() && !options.screenshot.empty()) saveShot(options.screenshot);
      // No early exit, so several files asked for at the same frame are all written.
      for (const auto& [at, file] : options.shotsAt) {
        if (at == frame) saveShot(file);
      }
    };
    game.presented = [&] {
      const long long frame = game.FrameCount();
      if (frame == 1 && options.stats) {
        // Start-up benchmarks time the process up to this line.
        std::printf("first_frame\n");
        std::fflush(stdout);
      }
      // The first interactive frame the player sees: a drawn one.
      if (options.stats && !menuInteractive && game.LastFrameDrawn() && MainMenuInteractive()) {
        // Latched, so the line appears once a run even if the player returns to the menu.
        menuInteractive = true;
        std::printf("menu_interactive frame %lld\n", frame);
        std::fflush(stdout);
      }
      // Sampled on every tenth frame and once more after the loop, so the figure is the highest
      // sample and a short run still has one.
      if (options.stats && frame % 10 == 0) heapPeak = std::max(heapPeak, HeapInUseMegabytes());
      const auto now = std::chrono::steady_clock::now();
      // The first frame is left out because its interval would start before the loop did. Undrawn
      // frames are left out as well, since they have no render times of their own. Each list gets
      // one entry per counted frame, so equal indexes describe the same frame.
      if (frame > 1 && game.LastFrameDrawn()) {
        times.frame.push_back(std::chrono::duration<double>(now - last).count());
        times.logic.push_back(game.LastLogicSeconds());
        times.render.push_back(game.LastDrawSeconds());
        times.submit.push_back(renderer->LastFrame().submitSeconds);
        times.upload.push_back(renderer->LastFrame().uploadSeconds);
        times.prepare.push_back(renderer->LastFrame().prepareSeconds);
        times.driver.push_back(renderer->LastFrame().driverSeconds);
      }
      // Moved on for uncounted frames too, so the next interval does not include the time they
      // took.
      last = now;
    };
    platform.RunFrames([&game] { return game.Frame(); });
    if (options.stats) {
      times.Print();
      const jw::FrameRenderStats& r = renderer->LastFrame();
      heapPeak = std::max(heapPeak, HeapInUseMegabytes());
      std::printf("heap_peak_MB %.1f\n", heapPeak);
      std::printf("render_target %dx%d samples %d shadows %d quality %s\n", r.sceneWidth, r.sceneHeight, r.samples,
                  renderer->Quality().shadows ? 1 : 0, renderer->Quality().name);
      std::fflush(stdout);
    }
    platform.SetAudioSource(nullptr);
    jw::Haptics::Get().SetDevice(nullptr);
    // Called inside the block, while the renderer and the other locals that the game's callbacks
    // refer to still exist.
    const int code = game.Shutdown();
    // A screenshot failure takes precedence over the shutdown's code.
    if (status == 0) status = code;
  }
  platform.Close();
  return status;
}
