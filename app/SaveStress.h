// A test driver for crash-safe saves (--save-stress): every frame, one round of the game's own
// flushed writes - coins, and now and then a level unlock and a tool purchase - each announced
// on stdout before it starts and after its flush returned, so a test that kills the process
// knows exactly what must survive. Round k (k = coins - starting coins) earns one coin; every
// 10th round first unlocks level k / 10, every 25th first buys the catalogue's next tool.
#pragma once

#include <string>
#include <vector>

namespace jetwash { class ContentDatabase; }

class SaveStress {
 public:
  explicit SaveStress(const jetwash::ContentDatabase& content);
  // Prints what this run starts from: "save-stress: loaded coins=C levels=<unlock text length> locked=<locked among them>
  // tools=<owned>/<in catalogue>"
  // (owned counts the catalogue's tools from the first, up to the first not owned).
  void ReportLoaded() const;
  void Round();

 private:
  std::vector<std::string> toolIds;  // every tool of the catalogue, in catalogue order
};
