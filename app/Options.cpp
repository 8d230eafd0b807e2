#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "engine/core/Application.h"

namespace {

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

}  // namespace

int ParseOptions(int argc, char** argv, Options& options) {
  CLI::App cli{"Jetwash: a first-person pressure-washing game"};
  cli.add_flag("--headless", options.headless, "Run without a window or sound device");
  cli.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  cli.add_flag("--realtime", options.realtime, "Headless: pace frames to real time");
  cli.add_option("--data-dir", options.dataDir, "Folder for preferences, analytics and logs");
  cli.add_flag("--dev", options.dev, "In-house developer build features");
  cli.add_flag("--autoplay", options.autoplay, "The game cleans the level being played by itself");
  cli.add_option("--window", options.window, "Window size, WIDTHxHEIGHT (default 1280x720)");
  cli.add_flag("--fullscreen", options.fullscreen, "Full screen at the desktop's resolution (kept as the setting)");
  cli.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame (use with --frames)");
  cli.add_option("--safe-area", options.safeArea, "Safe area in pixels: x,y,width,height (origin lower left)");
  cli.add_option("--quality", options.quality, "Quality level: Low, Medium or High (kept as the setting)");
  cli.add_option("--scene", options.scene, "main (the game from its preloader, default), sandbox (one level, no menus), gallery (interface test card) or solar (the solar panel)")
      ->check(CLI::IsMember({"sandbox", "gallery", "main", "solar"}));
  cli.add_flag("--gles", options.gles, "Render through an OpenGL ES 3.0 context (as on a phone)");
  cli.add_flag("--no-vsync", options.noVsync, "Do not wait for the display's refresh");
  cli.add_flag("--uncapped", options.uncapped, "No vsync and no frame-rate pacing (frame-time benchmarks)");
  cli.add_flag("--fixed-step", options.fixedStep, "Every frame advances 1 / target frame rate (repeatable runs)");
  cli.add_flag("--stats", options.stats, "Print frame-time statistics at exit");
  cli.add_option("--resize-at", options.resizeAt, "Test: frame at which the window is resized to --resize-to");
  cli.add_option("--click", options.clicks, "Test: FRAME:NAME clicks the active button of that name on that frame (repeatable)");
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

  if (!options.safeArea.empty()) {
    if (!ParseSafeArea(options.safeArea, options.safeAreaRect)) {
      std::fprintf(stderr, "Jetwash: --safe-area expects x,y,width,height in pixels, got \"%s\"\n",
                   options.safeArea.c_str());
      return 2;
    }
    options.hasSafeArea = true;
  }
  if (!options.quality.empty()) {
    options.qualityLevel = QualityIndex(options.quality);
    if (options.qualityLevel < 0) {
      std::fprintf(stderr, "Jetwash: --quality expects Low, Medium or High, got \"%s\"\n", options.quality.c_str());
      return 2;
    }
  }
  if (!options.screenshot.empty() && options.frames == 0) options.frames = 60;
  return -1;
}
