// The command line: what the player or a test asked for. ParseOptions validates everything a
// user can get wrong and answers with one clear message instead of starting.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Rect.h"

struct Options {
  bool headless = false;
  long long frames = 0;  // 0: until quit
  bool realtime = false;
  std::string dataDir;
  std::string contentDir;  // empty: found next to the program (build folder or install)
  bool dev = false;
  bool autoplay = false;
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
  bool stats = false;
  bool saveStress = false;
  int sprayAt = -1;
  int sprayFrames = 0;
  int revealAt = -1;
  float sandboxPitch = 0.0f;
  bool sandboxYard = false;
  bool sandboxSweep = false;
  int resizeAt = -1;
  std::string resizeTo;
  std::vector<std::string> clicks;
  int minimiseAt = -1;
  int windowWidth = 1280;
  int windowHeight = 720;
  int resizeWidth = 0;
  int resizeHeight = 0;
  bool hasSafeArea = false;
  jw::Rect safeAreaRect;
  int qualityLevel = -1;
};

// Fills `options`. Returns -1 to go on, or the exit code (0 after --help, 2 for a bad option,
// after one line on stderr that names the option and what it expects).
int ParseOptions(int argc, char** argv, Options& options);
