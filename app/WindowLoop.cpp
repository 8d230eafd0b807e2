// The windowed frame loop: SDL2 window and input, the OpenGL renderer, the sound device and
// gamepad rumble. Only built when the window backend is.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/FrameTimes.h"
#include "app/GameSetup.h"
#include "app/ScriptedInput.h"
#include "autoplay/AutoplaySession.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/Screenshot.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/sdl/SdlHaptics.h"
#include "engine/platform/sdl/SdlPlatform.h"

int RunWindowed(const Options& options, const std::function<int()>& contentReady) {
  // The sizes were checked with the rest of the command line (Options).
  jw::WindowSettings ws;
  ws.width = options.windowWidth;
  ws.height = options.windowHeight;
  ws.fullscreen = options.fullscreen;
  ws.vsync = !options.noVsync && !options.uncapped;
  ws.paced = !options.uncapped;
  ws.fixedStep = options.fixedStep;
  ws.gles = options.gles;

  jw::Engine engine;
  SetUpEngine(engine, options);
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
    if (const int code = contentReady(); code != 0) {
      renderer.reset();
      platform.Close();
      return code;
    }
    jw::AudioMixer& mixer = engine.Service<jw::AudioMixer>();
    platform.SetAudioSource([&mixer](float* out, int frames) { mixer.Render(out, frames); });
    jw::Haptics::Get().SetDevice(std::make_shared<jw::SdlHaptics>(
        [&platform](float strength, int milliseconds) { return platform.Rumble(strength, milliseconds); }));

    TapScript taps(options.taps, options.keys);
    StartScene(engine, options);
    const std::unique_ptr<AutoplaySession> autoplay = StartAutoplay(engine, options);
    long long autoplayDoneFrame = -1;
    FrameTimes times;
    long long frame = 0;
    bool menuInteractive = false;
    auto last = std::chrono::steady_clock::now();
    while (!platform.QuitRequested() && !jw::Application::IsQuitRequested()) {
      if (frame == options.resizeAt) platform.ResizeWindow(options.resizeWidth, options.resizeHeight);
      if (frame == options.minimiseAt) platform.MinimiseWindow(true);
      if (options.minimiseAt >= 0 && frame == options.minimiseAt + 30) platform.MinimiseWindow(false);
      platform.PumpEvents();
      taps.Feed(engine, frame);
      const auto t0 = std::chrono::steady_clock::now();
      const double delta = platform.NextFrameDelta();
      if (autoplay) autoplay->BeforeFrame();
      engine.RunFrame(options.frameStep > 0.0 ? options.frameStep : delta);
      const auto t1 = std::chrono::steady_clock::now();
      renderer->Render(platform.DrawableWidth(), platform.DrawableHeight(), static_cast<float>(engine.Clock().time));
      const auto t2 = std::chrono::steady_clock::now();
      ++frame;
      bool autoplayOver = false;
      if (autoplay) {
        autoplay->AfterFrame();
        // A second and a half on the last end screen (the --screenshot frame), then the window
        // closes by itself.
        if (autoplay->Done() && autoplayDoneFrame < 0) autoplayDoneFrame = frame;
        autoplayOver = autoplayDoneFrame >= 0 && frame - autoplayDoneFrame >= 90;
      }
      const bool lastFrame = (options.frames > 0 && frame >= options.frames) || autoplayOver;
      if (lastFrame && !options.screenshot.empty()) {
        if (!jw::SaveScreenshot(options.screenshot, platform.DrawableWidth(), platform.DrawableHeight(), error)) {
          std::fprintf(stderr, "Jetwash: %s\n", error.c_str());
          status = 5;
        } else {
          jw::Log::Info("Jetwash: wrote " + options.screenshot);
        }
      }
      for (const auto& [at, file] : options.shotsAt) {
        if (at != frame) continue;
        if (!jw::SaveScreenshot(file, platform.DrawableWidth(), platform.DrawableHeight(), error)) {
          std::fprintf(stderr, "Jetwash: %s\n", error.c_str());
          status = 5;
        } else {
          jw::Log::Info("Jetwash: wrote " + file);
        }
      }
      platform.EndFrame();
      const auto t3 = std::chrono::steady_clock::now();
      if (frame == 1 && options.stats) {
        // Start-up benchmarks time the process up to this line.
        std::printf("first_frame\n");
        std::fflush(stdout);
      }
      if (options.stats && !menuInteractive && MainMenuInteractive()) {
        menuInteractive = true;
        std::printf("menu_interactive frame %lld\n", frame);
        std::fflush(stdout);
      }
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
      std::printf("%s\n", PlayerPositionLine().c_str());
      std::fflush(stdout);
    }
    platform.SetAudioSource(nullptr);
    jw::Haptics::Get().SetDevice(nullptr);
    if (autoplay && status == 0) status = autoplay->ExitCode(options.frames > 0 && frame >= options.frames);
  }
  platform.Close();
  jw::Log::Info("Jetwash: ran " + std::to_string(engine.Clock().frameCount) + " frames");
  return status;
}
