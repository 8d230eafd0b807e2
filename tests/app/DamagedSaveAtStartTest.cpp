// The game started on a data folder whose prefs.json was cut short, overwritten with random
// bytes, or written by a newer version: it starts, says so in exactly one line, and the
// player's coins are those of the last good save (the backup) or, for the newer file, its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tests/app/GameProcess.h"

namespace jw::test {
namespace {

namespace fs = std::filesystem;

struct DamagedSave {
  const char* name;
  const char* mentions;  // in the one error line
  int coinsAfter;        // what the restarted game reads
};

class DamagedSaveAtStartTest : public ::testing::TestWithParam<DamagedSave> {};

int LoadedCoins(const GameRun& run) {
  for (const auto& line : run.OutLines()) {
    int coins = 0;
    if (std::sscanf(line.c_str(), "save-stress: loaded coins=%d", &coins) == 1) return coins;
  }
  return -1;
}

TEST_P(DamagedSaveAtStartTest, OneLineAndNoValueLost) {
  const fs::path data = fs::temp_directory_path() / ("jetwash-damaged-" + std::string(GetParam().name) + "-" +
                                                     std::to_string(::getpid()));
  fs::remove_all(data);
  // Two runs of 5 rounds: prefs.json holds 170 coins, its backup a few rounds less.
  const std::vector<std::string> stress{"--headless", "--data-dir", data.string(), "--save-stress", "--frames", "5"};
  ASSERT_TRUE(RunGame(stress).exited);
  ASSERT_TRUE(RunGame(stress).exited);
  const fs::path main = data / "prefs.json";
  std::string text;
  {
    std::ifstream in(main, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_NE(text.find("\"Coins\""), std::string::npos);
  const std::string kind = GetParam().name;
  if (kind == "Truncated") {
    text.resize(text.size() / 2);
  } else if (kind == "RandomBytes") {
    std::mt19937 random(7);
    for (char& c : text) c = static_cast<char>(random());
  } else if (kind == "NewerVersion") {
    text.replace(text.find("\"version\": 1"), 12, "\"version\": 3");
    text.replace(text.find("\"values\": {"), 11, "\"values\": {\n    \"Trophies\": { \"list\": [1, 2] },");
  }
  std::ofstream(main, std::ios::binary | std::ios::trunc) << text;

  const GameRun run = RunGame({"--headless", "--data-dir", data.string(), "--save-stress", "--frames", "1"});
  ASSERT_TRUE(run.exited) << run.err;
  EXPECT_EQ(run.exitCode, 0);
  int errorLines = 0;
  for (const auto& line : run.ErrLines()) {
    if (line.find("Preferences") == std::string::npos) continue;
    ++errorLines;
    EXPECT_NE(line.find(GetParam().mentions), std::string::npos) << line;
  }
  EXPECT_EQ(errorLines, 1) << run.err;
  EXPECT_EQ(LoadedCoins(run), GetParam().coinsAfter) << run.out;
  if (kind == "NewerVersion") {
    std::ifstream in(main);
    const std::string after((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(after.find("Trophies"), std::string::npos) << "the newer game's value was dropped";
  }
  fs::remove_all(data);
}

// After two runs of 5 rounds the file holds 170 coins and its backup 169 (the save before).
INSTANTIATE_TEST_SUITE_P(Files, DamagedSaveAtStartTest,
                         ::testing::Values(DamagedSave{"Truncated", "damaged", 169},
                                           DamagedSave{"RandomBytes", "damaged", 169},
                                           DamagedSave{"NewerVersion", "newer version", 170}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jw::test
