// What the autoplay prints: one progress bar per level while it plays (share clean, parts
// done) and, at the end, a table with one row per level. Text only, so tests read it back.
#pragma once

#include <string>
#include <vector>

struct AutoplayLevelResult {
  int level = 0;
  std::string name;
  bool ended = false;          // the level-end screen opened
  double gameSeconds = 0.0;    // from the level's first frame to its end screen (or to giving up)
  long long frames = 0;
  long long pixelsCleaned = 0; // mask pixels that went from dirty to clean
  int coinsAfter = 0;
  size_t recordBytes = 0;      // the level's CleanRecord at its end
  size_t recordSteps = 0;
};

struct AutoplayReport {
  // "Level 1 Garden Bench   [##########..........]  50% clean, 4/8 parts" (width = bar cells).
  static std::string ProgressLine(int level, const std::string& name, float cleanShare, int partsDone, int parts,
                                  int width = 30);
  // A header, one row per level and a last line saying whether every level ended.
  static std::string Table(const std::vector<AutoplayLevelResult>& results);
};
