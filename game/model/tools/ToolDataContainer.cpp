/*
 * Checks a tool catalogue against the rules the game relies on and reports each breach as a
 * message naming the file and the field. CheckRules first looks at the two fixed positions, then
 * walks the categories and their tools once, gathering ids and first-tool prices as it goes, and
 * ends with a check on the price total. It does not stop at the first breach, so one run can list
 * several. ReservedStoreKeys supplies names that tool ids must keep clear of.
 */
#include "game/model/tools/ToolDataContainer.h"

#include <algorithm>
#include <set>

#include "game/model/save/PlayerSettings.h"

namespace {

std::string At(size_t category) { return "toolCategoryDataList[" + std::to_string(category) + "]"; }
// At(1, 2) gives "toolCategoryDataList[1].toolList[2]", to which callers append the field name.
std::string At(size_t category, size_t tool) { return At(category) + ".toolList[" + std::to_string(tool) + "]"; }

}  // namespace

std::vector<std::string> ToolDataContainer::ReservedStoreKeys(const std::vector<std::string>& characterSaveKeys) {
  // A new key in the preference store must be added here, or a tool id equal to it would pass
  // CheckRules.
  std::vector<std::string> keys = {
      "FirstOpen",          "GameOpens",           "RewardedVideosWatched", "CompletedTutorial",
      "SoundEnabled",       "VibrationEnabled",    "Coins",                 "Gems",
      "CharacterSelected",  "Level",               "LevelUnlockString",     "EquippedGun",
      "EquippedNozzle",     "HasCompletedToolMenu", "HasCompletedTutorial", "HasCompletedTurnOnWater",
      "HasCompletedMovement", "HasCompletedLookAround", "HasCompletedEye",   "QualityLevel",
      "LevelBestTimes",
  };
  for (const char* k : PlayerSettings::kKeys) keys.emplace_back(k);
  for (const std::string& k : characterSaveKeys) keys.push_back(k + "Unlocked");
  return keys;
}

std::vector<std::string> ToolDataContainer::CheckRules(const std::string& file,
                                                       const std::vector<std::string>& extraReservedKeys) const {
  using C = ToolCategories::Categories;
  std::vector<std::string> errors;
  const auto fail = [&](const std::string& field, const std::string& what) { errors.push_back(file + ": " + field + ": " + what); };

  if (toolCategoryDataList.size() < 2) {
    fail("toolCategoryDataList", "needs at least two categories (wash guns at 0, nozzles at 1)");
  }
  // A short list was reported above but the checks go on, so each position is tested for existence
  // before it is read.
  if (!toolCategoryDataList.empty()) {
    if (toolCategoryDataList[0].category != C::WashGun) fail(At(0) + ".category", "position 0 must be the WashGun category");
    if (toolCategoryDataList[0].isLocked) fail(At(0) + ".isLocked", "the wash-gun category must not be locked");
  }
  if (toolCategoryDataList.size() >= 2 && toolCategoryDataList[1].category != C::Nozzle) {
    fail(At(1) + ".category", "position 1 must be the Nozzle category");
  }

  std::set<std::string> seen;
  // Called without character keys, so the characters' unlock keys are covered when the caller
  // passes them in extraReservedKeys.
  const std::vector<std::string> reservedList = ReservedStoreKeys();
  std::set<std::string> reserved(reservedList.begin(), reservedList.end());
  reserved.insert(extraReservedKeys.begin(), extraReservedKeys.end());
  long long firstToolsTotal = 0;
  bool firstTooDear = false;
  for (size_t c = 0; c < toolCategoryDataList.size(); ++c) {
    const ToolCategoryData& cat = toolCategoryDataList[c];
    if (cat.category == C::None) fail(At(c) + ".category", "must not be None");
    if (cat.toolList.empty()) {
      fail(At(c) + ".toolList", "must hold at least one tool");
      // The front() below is undefined on an empty list.
      continue;
    }
    if (cat.toolList.size() > static_cast<size_t>(MaxToolsPerCategory)) {
      fail(At(c) + ".toolList", "holds " + std::to_string(cat.toolList.size()) + " tools; the tool menu shows at most " +
                                    std::to_string(MaxToolsPerCategory) + " a category");
    }
    const int firstPrice = cat.toolList.front().price;
    if (firstPrice > StartingCoins) {
      fail(At(c, 0) + ".price", "the first tool of a category must cost at most " + std::to_string(StartingCoins) +
                                     " coins (the starting coins), not " + std::to_string(firstPrice));
      firstTooDear = true;
    }
    // A negative price counts as 0 so that it cannot hide the cost of others: -50, 100 and 100 add
    // up to 200, not 150.
    if (!cat.isLocked) firstToolsTotal += std::max(0, firstPrice);
    for (size_t t = 0; t < cat.toolList.size(); ++t) {
      const ToolData& tool = cat.toolList[t];
      if (tool.category != cat.category) {
        fail(At(c, t) + ".category", std::string("is ") + ToolCategories::Name(tool.category) + " but the list is " +
                                         ToolCategories::Name(cat.category));
      }
      if (tool.id.empty()) {
        fail(At(c, t) + ".id", "must not be empty");
      } else if (reserved.count(tool.id) != 0) {
        fail(At(c, t) + ".id", "\"" + tool.id + "\" is already a saved-data key");
      } else if (!seen.insert(tool.id).second) {
        // The set spans all categories. The first holder of an id passes and each later one is
        // reported.
        fail(At(c, t) + ".id", "\"" + tool.id + "\" is used by another tool");
      }
      if (tool.price < 0) fail(At(c, t) + ".price", "must not be negative");
      // Goes by the tool's own category, so a wash gun put in another list still has its footprint
      // checked.
      if (tool.category == C::WashGun) {
        if (tool.sizeX < 1) fail(At(c, t) + ".sizeX", "a wash gun's footprint must be at least 1 pixel wide");
        if (tool.sizeY < 1) fail(At(c, t) + ".sizeY", "a wash gun's footprint must be at least 1 pixel high");
      }
    }
  }
  // Only worth saying when each first tool is affordable on its own.
  if (!firstTooDear && firstToolsTotal > StartingCoins) {
    // First prices of 80 and 100 each pass the limit of 160 but together make 180, which is
    // reported here.
    fail("toolCategoryDataList", "the first tools of the unlocked categories cost " + std::to_string(firstToolsTotal) +
                                     " together; a new player has " + std::to_string(StartingCoins) +
                                     " and must buy one of each before playing");
  }
  return errors;
}
