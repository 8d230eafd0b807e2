#include "engine/prefs/DataFolder.h"

#include <cstdlib>

namespace jw {

std::filesystem::path DefaultDataFolder(const std::string& product) {
  // Relative values are not valid per the XDG rules and are ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / product;
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".local" / "share" / product;
  }
  return std::filesystem::path(product + "-data");
}

}  // namespace jw
