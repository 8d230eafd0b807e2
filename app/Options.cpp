/*
 * Turns the command line into an Options and decides whether the program goes on. CLI11 fills the
 * plain fields and keeps compound values such as sizes, taps and the safe area as text. After that
 * the checks run in a fixed sequence, turn those texts into typed fields and stop at the first bad
 * one with a single line on stderr. Checks between options come after parsing, because they need
 * both values. The fields must be complete before a Game is made, since its constructor already
 * hands the taps and keys to its TapScript.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/core/Application.h"

namespace {

// "x,y,w,h" in pixels, origin lower left.
bool ParseSafeArea(const std::string& text, jw::Rect& out) {
  float v[4];
  char tail = 0;
  // The extra %c catches trailing text: "0,0,800,600" converts four values and passes, while
  // "0,0,800,600px" converts five and fails. A missing number gives fewer than four.
  if (std::sscanf(text.c_str(), "%f,%f,%f,%f%c", &v[0], &v[1], &v[2], &v[3], &tail) != 4) return false;
  // The origin may be 0, but a rectangle without width or height is refused.
  if (v[2] <= 0 || v[3] <= 0 || v[0] < 0 || v[1] < 0) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

// "WIDTHxHEIGHT", each side from `least` to 16384 pixels.
bool ParseSize(const std::string& text, int least, int& width, int& height) {
  // Only the first x splits the text. In "1280x720x2" the second side becomes "720x2", which fails
  // the digit test.
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  const auto side = [least](std::string_view digits, int& out) {
    // Signs, blanks and empty sides fail here. Five digits at most also keep the atoi below from
    // overflowing an int.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
      return false;
    }
    out = std::atoi(std::string(digits).c_str());
    // `out` is already written when the range test fails, so the caller must not use the sizes
    // after a false result.
    return out >= least && out <= 16384;
  };
  const std::string_view t(text);
  return side(t.substr(0, x), width) && side(t.substr(x + 1), height);
}

// A whole number of at least 0, with a message CLI11 prints after the option's name.
std::string NonNegativeWhole(const std::string& text) {
  // A minus sign is not a digit, so negative numbers fail too. Eighteen digits always fit a signed
  // 64-bit integer, whose largest value has nineteen.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 18) {
    return "expects a whole number of 0 or more, got \"" + text + "\"";
  }
  // To CLI11 an empty result means the value is valid; a text is the error.
  return {};
}

// Prints one line and returns exit code 2, so a check can report and leave in one statement. The
// format must hold exactly one %s, which is why messages without a value still end in one.
int Bad(const char* format, const std::string& value) {
  std::fprintf(stderr, format, value.c_str());
  std::fputc('\n', stderr);
  return 2;
}

// The match is exact, including case, and -1 means no such name. The position matters beyond this
// file: Game::Init passes it to SetQualityLevel and saves the QualityLevel one above it.
int QualityIndex(const std::string& name) {
  const auto& names = jw::QualitySettings::Names();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// Returns -1 when the game should start; otherwise the result is the process exit code, from CLI11
// for a help request and 2 for a bad command line. The options may be partly filled when it is not
// -1.
int ParseOptions(int argc, char** argv, Options& options) {
  CLI::App cli{"Jetwash: a first-person pressure-washing game"};
  cli.add_flag("--headless", options.headless, "Run without a window or sound device");
  // 0 sets no limit, as Game::Frame stops only for a count above 0. For --resize-at and
  // --autoplay-from a value below 0 means not given, and the shared check keeps users from typing
  // one.
  cli.add_option("--frames", options.frames, "Stop after this many frames")->check(NonNegativeWhole);
  cli.add_flag("--realtime", options.realtime, "Headless: pace frames to real time");
  cli.add_option("--data-dir", options.dataDir, "Folder for preferences, analytics and logs");
  cli.add_option("--content-dir", options.contentDir, "Folder of the game's content (the one holding levels.json)");
  cli.add_flag("--dev", options.dev, "In-house developer build features");
  cli.add_flag("--autoplay", options.autoplay, "The game plays itself: the levels in order, from the main menu on");
  cli.add_flag("--autoplay-pictures", options.autoplayPictures,
               "Autoplay: press SAVE PICTURE on every end screen (the pictures go to the data folder's pictures/)");
  cli.add_flag("--autoplay-replays", options.autoplayReplays, "Autoplay: press REPLAY on every end screen and watch it");
  cli.add_option("--autoplay-from", options.autoplayFrom,
                 "Autoplay: the frame from which the bot taps (default: after the last --tap); an end screen's payout "
                 "still waits for the --tap taps after it")
      ->check(NonNegativeWhole);
  cli.add_option("--level", options.level, "Sandbox: the level to show and play first, 0 for the first")->check(NonNegativeWhole);
  // Kept as text because it may be a number or the word all; the end of this function sorts them
  // out.
  cli.add_option("--levels", options.levels, "Autoplay: how many levels to play in order from --level on, or all");
  cli.add_option("--seed", options.seed, "Autoplay: the bot's seed (the same seed plays the same game)");
  cli.add_option("--window", options.window, "Window size, WIDTHxHEIGHT (default 1280x720)");
  cli.add_flag("--fullscreen", options.fullscreen, "Full screen at the desktop's resolution (kept as the setting)");
  cli.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame (use with --frames or --autoplay)");
  cli.add_option("--safe-area", options.safeArea, "Safe area in pixels: x,y,width,height (origin lower left)");
  cli.add_option("--quality", options.quality, "Quality level: Low, Medium or High (kept as the setting)");
  // Game::StartUp opens the sandbox for any name it does not recognise, so the list here is what
  // turns a misspelt scene into an error. A new scene needs an entry here and a branch there.
  cli.add_option("--scene", options.scene, "main (the game from its preloader, default), sandbox (one level, no menus), gallery (interface test card) or solar (the solar panel)")
      ->check(CLI::IsMember({"sandbox", "gallery", "main", "solar"}));
  cli.add_flag("--gles", options.gles, "Render through an OpenGL ES 3.0 context (as on a phone)");
  cli.add_flag("--no-vsync", options.noVsync, "Do not wait for the display's refresh");
  cli.add_flag("--uncapped", options.uncapped, "No vsync and no frame-rate pacing (frame-time benchmarks)");
  cli.add_flag("--fixed-step", options.fixedStep, "Every frame advances 1 / target frame rate (repeatable runs)");
  // Game::Frame takes any step above 0 as given and uses it instead of the platform's delta, so
  // the range keeps 0 out.
  cli.add_option("--frame-step", options.frameStep,
                 "Every frame advances this many seconds of game time, up to 0.25 (accelerated autoplay)")
      ->check(CLI::Range(0.001, 0.25));
  cli.add_flag("--stats", options.stats,
               "Print frame-time statistics at exit (in the window), then player_position X Y Z (the camera's place in "
               "metres, headless too)");
  cli.add_flag("--save-stress", options.saveStress,
               "Test, headless: every frame write and flush coins, level unlocks and tool purchases");
  cli.add_option("--resize-at", options.resizeAt, "Test: frame at which the window is resized to --resize-to")
      ->check(NonNegativeWhole);
  cli.add_option("--resize-to", options.resizeTo, "Test: new window size, WIDTHxHEIGHT (down to 1x1)");
  cli.add_option("--minimise-at", options.minimiseAt, "Test: frame at which the window is minimised (restored 30 frames later)")
      ->check(NonNegativeWhole);
  cli.add_option("--sandbox-spray-at", options.sprayAt, "Sandbox script: frame that turns the water on")
      ->check(NonNegativeWhole);
  cli.add_option("--sandbox-spray-frames", options.sprayFrames, "Sandbox script: frames the water stays on")
      ->check(NonNegativeWhole);
  cli.add_option("--sandbox-pitch", options.sandboxPitch, "Sandbox: degrees to look further down at the start");
  cli.add_option("--sandbox-yaw", options.sandboxYaw, "Sandbox: degrees to turn right at the start (to look round the place)");
  cli.add_flag("--sandbox-sweep", options.sandboxSweep, "Sandbox script: sway the view left and right");
  cli.add_flag("--sandbox-yard", options.sandboxYard, "Sandbox: the outdoor environment instead of the garage");
  cli.add_option("--sandbox-reveal-at", options.revealAt, "Sandbox script: frame that reveals the dirt")
      ->check(NonNegativeWhole);
  cli.add_option("--tap", options.tapTexts,
                 "Test and demo: FRAME:BUTTON taps the active button of that name at that frame (repeatable)");
  cli.add_option("--key", options.keyTexts,
                 "Test and demo: FRAME:KEY[:FRAMES] holds the key (as SDL names it: W, Space, Escape, ...) from that "
                 "frame for FRAMES frames, 1 unless given (repeatable)");
  cli.add_option("--screenshot-at", options.shotTexts, "Test: FRAME:FILE writes a PNG after that frame (repeatable)");
  cli.add_option("--spray-scale", options.sprayScale, "Test and demo: scales every level's spray footprint")
      ->check(CLI::Range(0.01f, 1000.0f));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // Both help exceptions derive from ParseError, so their handlers must stay ahead of the
    // general one, or asking for help would be reported as a mistake.
    return cli.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    // One line, ours; CLI11's own texts name the option already.
    std::string what = e.what();
    while (!what.empty() && (what.back() == '\n' || what.back() == ' ')) what.pop_back();
    std::fprintf(stderr, "Jetwash: %s (see --help)\n", what.c_str());
    return 2;
  }

  // Runs even when --window was not given, so the default text has to pass the same test. A window
  // starts at 64 pixels a side or more, while the resize test below may go down to 1.
  if (!ParseSize(options.window, 64, options.windowWidth, options.windowHeight)) {
    return Bad("Jetwash: --window expects WIDTHxHEIGHT from 64x64 to 16384x16384 (e.g. 1280x720), got \"%s\"",
               options.window);
  }
  if (!options.resizeTo.empty() && !ParseSize(options.resizeTo, 1, options.resizeWidth, options.resizeHeight)) {
    return Bad("Jetwash: --resize-to expects WIDTHxHEIGHT from 1x1 to 16384x16384, got \"%s\"", options.resizeTo);
  }
  if (options.resizeAt >= 0 && options.resizeTo.empty()) {
    return Bad("Jetwash: --resize-at needs --resize-to WIDTHxHEIGHT%s", "");
  }
  // The finite test is needed because a NaN compares false with 80 and would otherwise pass.
  if (!std::isfinite(options.sandboxPitch) || std::fabs(options.sandboxPitch) > 80.0f) {
    return Bad("Jetwash: --sandbox-pitch expects degrees from -80 to 80, got %s", std::to_string(options.sandboxPitch));
  }
  if (!std::isfinite(options.sandboxYaw) || std::fabs(options.sandboxYaw) > 360.0f) {
    return Bad("Jetwash: --sandbox-yaw expects degrees from -360 to 360, got %s", std::to_string(options.sandboxYaw));
  }
  if (options.saveStress && !options.headless) return Bad("Jetwash: --save-stress needs --headless%s", "");
  if (options.dataDir.empty() && argc > 0) {
    // After parsing, an empty folder looks the same as an option never given, so the raw arguments
    // are searched for both spellings: "--data-dir=" and "--data-dir" followed by an empty
    // argument. The index test keeps the look-ahead inside argv.
    for (int i = 1; i < argc; ++i) {
      const std::string_view a(argv[i]);
      if (a == "--data-dir=" || (a == "--data-dir" && i + 1 < argc && argv[i + 1][0] == '\0')) {
        return Bad("Jetwash: --data-dir expects a folder, got an empty text%s", "");
      }
    }
  }
  if (!options.screenshot.empty()) {
    // A bare file name such as "end.png" has no parent and goes to the current folder, so only
    // "shots/end.png" and the like are checked. With the error code, a failed lookup counts as a
    // missing folder instead of throwing.
    const std::filesystem::path parent = std::filesystem::path(options.screenshot).parent_path();
    std::error_code ec;
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
      return Bad("Jetwash: --screenshot: the folder of \"%s\" does not exist", options.screenshot);
    }
  }
  if (!options.safeArea.empty()) {
    if (!ParseSafeArea(options.safeArea, options.safeAreaRect)) {
      std::fprintf(stderr, "Jetwash: --safe-area expects x,y,width,height in pixels, got \"%s\"\n",
                   options.safeArea.c_str());
      return 2;
    }
    // Game::Init applies the rectangle only when this flag is set.
    options.hasSafeArea = true;
  }
  if (!options.quality.empty()) {
    options.qualityLevel = QualityIndex(options.quality);
    if (options.qualityLevel < 0) {
      std::fprintf(stderr, "Jetwash: --quality expects Low, Medium or High, got \"%s\"\n", options.quality.c_str());
      return 2;
    }
  }
  for (const std::string& text : options.tapTexts) {
    ScriptedTap tap;
    std::string error;
    if (!ParseTap(text, tap, error)) {
      std::fprintf(stderr, "Jetwash: %s\n", error.c_str());
      return 2;
    }
    options.taps.push_back(tap);
  }
  for (const std::string& text : options.keyTexts) {
    ScriptedKey key;
    std::string error;
    if (!ParseKey(text, key, error)) {
      std::fprintf(stderr, "Jetwash: %s\n", error.c_str());
      return 2;
    }
    options.keys.push_back(key);
  }
  for (const std::string& text : options.shotTexts) {
    const auto colon = text.find(':');
    char* end = nullptr;
    // Without a colon strtoll is not called and `end` stays null; the first test below then ends
    // the condition before `end` is compared.
    const long long frame = colon == std::string::npos ? -1 : std::strtoll(text.c_str(), &end, 10);
    // The number must stop right at the first colon, so "12x:a.png" fails. ":a.png" reads as frame
    // 0 and fails too, as does "12:" with no file. Later colons belong to the name: "12:a:b.png"
    // writes "a:b.png".
    if (colon == std::string::npos || end != text.c_str() + colon || frame < 1 || colon + 1 >= text.size()) {
      std::fprintf(stderr, "Jetwash: --screenshot-at expects FRAME:FILE with FRAME 1 or more, got \"%s\"\n", text.c_str());
      return 2;
    }
    options.shotsAt.emplace_back(frame, text.substr(colon + 1));
  }
  if (!options.levels.empty() && options.levels != "all") {
    char* end = nullptr;
    const long n = std::strtol(options.levels.c_str(), &end, 10);
    // No digits, trailing text as in "3x", and counts outside 1 to 1000 are refused. A number too
    // large for long is clamped by strtol and fails the upper limit, so the cast to int below
    // loses nothing.
    if (end == options.levels.c_str() || *end != '\0' || n < 1 || n > 1000) {
      std::fprintf(stderr, "Jetwash: --levels expects a number of levels (1 or more) or all, got \"%s\"\n",
                   options.levels.c_str());
      return 2;
    }
    options.levelCount = static_cast<int>(n);
  }
  // An autoplay run takes its picture on its last frame, on the last end screen.
  if (!options.screenshot.empty() && options.frames == 0 && !options.autoplay) options.frames = 60;
  return -1;
}
