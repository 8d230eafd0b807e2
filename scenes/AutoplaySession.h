// The autoplay from start to finish: plays levels in order with one AutoplayBot (kept across
// scene loads), prints a progress bar per level while it plays and the table at the end, and
// answers whether every level asked for ended with the level-end screen.
//
// Each level is the play sandbox showing that level; the session loads the next one once the
// end screen is up. A level that has not ended after `maxLevelSeconds` of game time is given
// up (and counted as not ended), so a stuck bot cannot hang a test run.
//
// Call AfterFrame once after every engine frame, on the main thread.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/core/Handle.h"
#include "scenes/AutoplayReport.h"
#include "scenes/Sandbox.h"

class AutoplayBot;
class LevelItem;

namespace jw {
class Engine;
}

class AutoplaySession {
 public:
  struct Settings {
    int firstLevel = 0;
    int levelCount = 1;             // levels played from firstLevel on
    uint64_t seed = 1;
    double maxLevelSeconds = 900.0; // game time
    std::FILE* out = nullptr;       // progress and table; none: silent
    bool redrawBar = false;         // one bar redrawn in place (a terminal) instead of a line per 10 %
  };

  AutoplaySession(jw::Engine& engine, SandboxOptions sandbox, Settings settings);

  // Loads the first level and attaches the bot.
  void Start();
  void AfterFrame();
  bool Done() const { return done; }
  // 0 when every level asked for ended with the level-end screen, else 1.
  int ExitCode() const;
  const std::vector<AutoplayLevelResult>& Results() const { return results; }
  AutoplayBot* Bot() const;

 private:
  void LoadLevel(int level);
  void FinishLevel(bool ended);
  void PrintProgress(bool final);
  long long DirtyPixels() const;

  jw::Engine& engine;
  SandboxOptions sandbox;
  Settings settings;
  jw::Handle<AutoplayBot> bot;
  jw::Handle<LevelItem> item;
  int level = 0;
  bool done = false;
  bool tracking = false;
  double startTime = 0.0;
  long long startFrame = 0;
  long long startDirty = 0;
  int lastPrintedStep = -1;
  std::vector<AutoplayLevelResult> results;
};
