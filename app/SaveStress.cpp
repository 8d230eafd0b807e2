/*
 * Turns the catalogue and the saved coin count into a repeatable series of save writes, each
 * bracketed by two lines on stdout. The constructor flattens the catalogue into one ordered list,
 * which the load report walks and the tool step indexes. No round number is stored: it is worked
 * out from the saved coins, so a restarted process resumes from whatever count survived.
 */
#include "app/SaveStress.h"

#include <algorithm>
#include <cstdio>

#include "game/model/levels/ContentDatabase.h"
#include "game/model/save/SaveData.h"
#include "game/model/tools/ToolDataContainer.h"

using namespace jetwash;

namespace {

// One line per step, out at once: the process may die right after.
void Say(const char* what, const std::string& detail) {
  std::printf("save-stress: %s %s\n", what, detail.c_str());
  std::fflush(stdout);
}

}  // namespace

SaveStress::SaveStress(const ContentDatabase& content) {
  for (const auto& category : content.Tools().toolCategoryDataList) {
    for (const auto& tool : category.toolList) toolIds.push_back(tool.id);
  }
}

void SaveStress::ReportLoaded() const {
  size_t owned = 0;
  while (owned < toolIds.size() && SaveData::GetToolOwnship(toolIds[owned]).Value()) ++owned;
  const std::string& levels = SaveData::LevelUnlockString();
  const auto locked = std::count(levels.begin(), levels.end(), '1');
  std::printf("save-stress: loaded coins=%d levels=%zu locked=%td tools=%zu/%zu\n", SaveData::Coins(), levels.size(),
              locked, owned, toolIds.size());
  std::fflush(stdout);
}

void SaveStress::Round() {
  const int coins = SaveData::Coins() + 1;
  // A save holding exactly StartingCoins gives round 1. The checks for round > 0 matter because 0
  // and negative multiples also pass the modulo tests.
  const int round = coins - ToolDataContainer::StartingCoins;
  if (round > 0 && round % 10 == 0) {
    const std::string level = std::to_string(round / 10);
    Say("flushing level", level);
    SaveData::UnlockLevel(round / 10);
    SaveData::SetLastUnlockedLevel(round / 10);
    SaveData::SaveAll();
    Say("flushed level", level);
  }
  // Round 50 buys toolIds[1]; past the end of the list this step is skipped.
  if (round > 0 && round % 25 == 0 && static_cast<size_t>(round / 25) <= toolIds.size()) {
    const std::string& id = toolIds[static_cast<size_t>(round / 25) - 1];
    Say("flushing tool", id);
    SaveData::SetToolOwnship(id);
    Say("flushed tool", id);
  }
  // Coins go last: a process killed during the unlock or purchase keeps its old count, so the next
  // run repeats the same round.
  Say("flushing coins", std::to_string(coins));
  SaveData::SetCoins(coins);
  Say("flushed coins", std::to_string(coins));
}
