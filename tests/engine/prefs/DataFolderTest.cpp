/*
 * Checks which folder DefaultDataFolder picks under three settings of XDG_DATA_HOME and HOME, each
 * put in place by a scoped guard that puts the earlier environment back.
 */
#include "engine/prefs/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace jw {
namespace {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name(name) {
    if (const char* old = std::getenv(name)) saved = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (saved) setenv(name, saved->c_str(), 1);
    else unsetenv(name);
  }

 private:
  // The pointer is kept, not the text, so the name must outlive the guard; the literals used here
  // do.
  const char* name;
  std::optional<std::string> saved;
};

TEST(DataFolderTest, FollowsTheXdgRules) {
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
    ScopedEnv home("HOME", "/home/p");
    EXPECT_EQ(DefaultDataFolder(), std::filesystem::path("/data/xdg/jetwash"));
  }
  {
    // A relative XDG_DATA_HOME is passed over, so the path is built from HOME.
    ScopedEnv xdg("XDG_DATA_HOME", "relative");
    ScopedEnv home("HOME", "/home/p");
    EXPECT_EQ(DefaultDataFolder(), std::filesystem::path("/home/p/.local/share/jetwash"));
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(DefaultDataFolder("x"), std::filesystem::path("x-data"));
  }
}

}  // namespace
}  // namespace jw
