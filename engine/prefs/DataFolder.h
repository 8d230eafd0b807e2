// Where the player's data lives when the command line names no folder:
// $XDG_DATA_HOME/<product>, else $HOME/.local/share/<product>, else ./<product>-data.
#pragma once

#include <filesystem>
#include <string>

namespace jw {

std::filesystem::path DefaultDataFolder(const std::string& product = "jetwash");

}  // namespace jw
