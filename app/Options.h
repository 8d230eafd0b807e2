// The command line: what the player or a test asked for. ParseOptions validates everything a
// user can get wrong and answers with one clear message instead of starting.
#pragma once

#include <string>
#include <vector>

#include <utility>
#include <vector>

#include "app/ScriptedInput.h"
#include "engine/ui/Rect.h"

struct Options {
  bool headless = false;
  long long frames = 0;  // 0: until quit
  bool realtime = false;
  std::string dataDir;
  std::string contentDir;  // empty: found next to the program (build folder or install)
  bool dev = false;
  bool autoplay = false;
  bool autoplayPictures = false;  // the autoplay saves each end screen's picture
  bool autoplayReplays = false;   // the autoplay watches each end screen's replay
  long long autoplayFrom = -1;    // the frame the bot starts tapping (-1: after the last --tap)
  int level = 0;  // which level the sandbox shows and the autoplay plays first
  std::string levels;      // autoplay: how many levels to play from --level on, or "all"
  int levelCount = 1;      // from --levels once the content is known (main)
  unsigned long long seed = 1;
  std::string window = "1280x720";
  bool fullscreen = false;
  std::string screenshot;
  std::string safeArea;
  std::string quality;
  std::string scene = "main";
  bool noVsync = false;
  bool gles = false;
  bool uncapped = false;
  bool fixedStep = false;
  double frameStep = 0.0;  // > 0: every frame advances this much game time
  bool stats = false;
  bool saveStress = false;
  int sprayAt = -1;
  int sprayFrames = 0;
  int revealAt = -1;
  float sandboxPitch = 0.0f;
  float sandboxYaw = 0.0f;
  bool sandboxYard = false;
  bool sandboxSweep = false;
  int resizeAt = -1;
  std::string resizeTo;
  int minimiseAt = -1;
  int windowWidth = 1280;
  int windowHeight = 720;
  int resizeWidth = 0;
  int resizeHeight = 0;
  bool hasSafeArea = false;
  jw::Rect safeAreaRect;
  int qualityLevel = -1;
  std::vector<std::string> tapTexts;
  std::vector<ScriptedTap> taps;
  std::vector<std::string> keyTexts;
  std::vector<ScriptedKey> keys;
  std::vector<std::string> shotTexts;
  std::vector<std::pair<long long, std::string>> shotsAt;  // extra screenshots: frame, file
  float sprayScale = 1.0f;
};

// Fills `options`. Returns -1 to go on, or the exit code (0 after --help, 2 for a bad option,
// after one line on stderr that names the option and what it expects).
int ParseOptions(int argc, char** argv, Options& options);
