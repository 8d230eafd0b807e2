/*
 * Turns the progress and results of an autoplay run into plain text. Both functions only build and
 * return strings, keeping no state, so the caller decides where and when to print.
 */
#include "autoplay/AutoplayReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string AutoplayReport::ProgressLine(int level, const std::string& name, float cleanShare, int partsDone, int parts,
                                         int width) {
  // NaN and infinity count as nothing cleaned, since clamping alone would let NaN through to the
  // integer casts.
  const float share = std::clamp(std::isfinite(cleanShare) ? cleanShare : 0.0f, 0.0f, 1.0f);
  // With at least one cell and a share of at most 1, the count of dots below cannot go negative.
  width = std::max(1, width);
  // Floor, so a full bar and 100 % mean the object really is clean.
  const int filled = static_cast<int>(std::floor(share * static_cast<float>(width)));
  // A share of 0.996 gives 99 %, and 29 of 30 cells.
  const int percent = static_cast<int>(std::floor(share * 100.0f));
  std::string bar(static_cast<size_t>(filled), '#');
  bar.append(static_cast<size_t>(width - filled), '.');
  char line[256];
  std::snprintf(line, sizeof line, "Level %d %-20.20s [%s] %3d%% clean, %d/%d parts", level, name.c_str(), bar.c_str(),
                percent, partsDone, parts);
  return line;
}

std::string AutoplayReport::Table(const std::vector<AutoplayLevelResult>& results) {
  std::string out = "Level  Name                  Ended  Game s   Frames  Pixels cleaned  Coins after\n";
  int ended = 0;
  for (const AutoplayLevelResult& r : results) {
    char row[256];
    // Names are padded or cut to 20 bytes to keep the columns aligned.
    std::snprintf(row, sizeof row, "%5d  %-20.20s  %-5s  %6.1f  %7lld  %14lld  %11d\n", r.level, r.name.c_str(),
                  r.ended ? "yes" : "NO", r.gameSeconds, r.frames, r.pixelsCleaned, r.coinsAfter);
    out += row;
    ended += r.ended ? 1 : 0;
  }
  char last[128];
  std::snprintf(last, sizeof last, "%d of %zu levels ended with the level-end screen\n", ended, results.size());
  return out + last;
}
