// --key headless, with --stats's last line: a first run taps its way into level 0, then holds a
// walk key from the level's start; W ends against the car and S against the garage's wall,
// the same after 300 frames of holding as after 600.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/app/GameProcess.h"

namespace jw::test {
namespace {

namespace fs = std::filesystem;

struct Position {
  float x = 0, y = 0, z = 0;
};

// A first run into level 0 (the consent form answered, the starter gun and nozzle bought on the
// way), the key held from frame 420 (the level plays a few frames after PLAY) for `frames` frames; the
// camera's place at exit.
Position WalkFromTheStart(const std::string& key, int frames) {
  const fs::path data = fs::temp_directory_path() / ("jetwash-keys-" + std::to_string(::getpid()));
  fs::remove_all(data);
  const GameRun run = RunGame({"--headless", "--frames", std::to_string(430 + frames), "--data-dir", data.string(),
                               "--tap", "370:ConsentDecline", "--tap", "380:BuyButton", "--tap", "383:NextButton", "--tap",
                               "386:BuyButton", "--tap", "389:PlayButton", "--key", "420:" + key + ":" + std::to_string(frames), "--stats"},
                              std::chrono::seconds(60));
  fs::remove_all(data);
  EXPECT_TRUE(run.exited) << "killed or crashed (signal " << run.signal << ")";
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const auto lines = run.OutLines();
  Position p;
  EXPECT_FALSE(lines.empty());
  if (lines.empty()) return p;
  // The last line of the statistics.
  EXPECT_EQ(std::sscanf(lines.back().c_str(), "player_position %f %f %f", &p.x, &p.y, &p.z), 3) << run.out;
  return p;
}

TEST(ScriptedKeysTest, HeldWalkKeysEndAgainstTheCarAndTheWall) {
  const Position start = WalkFromTheStart("W", 1);
  EXPECT_NEAR(start.z, -4.5f, 0.2f);  // level 0's start, one frame's walk on
  EXPECT_NEAR(start.y, 1.4f, 1e-3f);
  for (const char* key : {"W", "S"}) {
    const Position shorter = WalkFromTheStart(key, 300);
    const Position longer = WalkFromTheStart(key, 600);
    EXPECT_NEAR(shorter.x, longer.x, 1e-3f) << key;
    EXPECT_NEAR(shorter.z, longer.z, 1e-3f) << key;
    EXPECT_NEAR(longer.y, 1.4f, 1e-3f) << key;  // on the floor, not on the car
    if (std::string(key) == "W") {
      // In front of the car (it stands round the room's middle), not in it or past it.
      EXPECT_GT(longer.z, start.z + 1.0f);
      EXPECT_LT(longer.z, -1.5f);
    } else {
      // The garage's front wall: at z = -6, 0.2 thick; the body keeps its radius from it.
      EXPECT_NEAR(longer.z, -6.0f + 0.1f + 0.3f, 1e-3f);
    }
  }
}

TEST(ScriptedKeysTest, StatsEndWithThePlayerPositionAlsoWithoutALevel) {
  const fs::path data = fs::temp_directory_path() / ("jetwash-keys-menu-" + std::to_string(::getpid()));
  fs::remove_all(data);
  const GameRun run = RunGame({"--headless", "--frames", "5", "--data-dir", data.string(), "--stats"}, std::chrono::seconds(60));
  fs::remove_all(data);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const auto lines = run.OutLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("player_position ", 0), 0u) << run.out;
}

}  // namespace
}  // namespace jw::test
