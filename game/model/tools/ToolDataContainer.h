// The tool catalogue. Position 0 of toolCategoryDataList holds the wash guns and position 1
// the nozzles; the rest of the game reads those positions directly. CheckRules lists every
// broken catalogue rule (empty when the catalogue is sound); the content loader refuses a
// catalogue that breaks any.
#pragma once

#include <string>
#include <vector>

#include "game/model/tools/ToolCategoryData.h"

struct ToolDataContainer {
  std::vector<ToolCategoryData> toolCategoryDataList;

  // Coins a new player starts with (SaveData's default).
  static constexpr int StartingCoins = 160;
  // Tools one category may hold: the tool menu's grid has room for this many (two rows of
  // three), and a tool it could not show could never be chosen.
  static constexpr int MaxToolsPerCategory = 6;

  // One message per violation, each starting with `file` and naming the field:
  //  - at least two categories; position 0 is WashGun, position 1 is Nozzle;
  //  - position 0 is not locked; every category has at least one tool and at most
  //    MaxToolsPerCategory;
  //  - each tool's category equals its list's;
  //  - ids are non-empty, unique, and none equals a key the preference store already uses;
  //  - each category's first tool costs at most StartingCoins (or 0), and the first tools of
  //    all unlocked categories together too, because the first run must buy one of each
  //    before it can play;
  //  - prices are not negative; wash guns have a footprint of at least 1 x 1 pixels.
  // `extraReservedKeys`: more keys ids must avoid (the characters' unlock keys).
  std::vector<std::string> CheckRules(const std::string& file, const std::vector<std::string>& extraReservedKeys = {}) const;

  // The preference-store keys tool ids must not take (SaveData's, the quality level's, and
  // each character's "<savePrefsKey>Unlocked").
  static std::vector<std::string> ReservedStoreKeys(const std::vector<std::string>& characterSaveKeys = {});
};
