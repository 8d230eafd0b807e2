// Saves survive kill -9: the real game runs headless on one data folder, writing and flushing
// coins, level unlocks and tool purchases every frame (--save-stress), alone or while the
// autoplay cleans its level, and is killed with SIGKILL at a random moment, again and again.
// After every kill the next start must load exactly what was flushed before the kill (or the
// one write whose flush was under way), from a file that loads without complaint, and never
// an emptied player.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "engine/prefs/PreferenceFile.h"
#include "tests/app/GameProcess.h"

namespace jw::test {
namespace {

namespace fs = std::filesystem;

constexpr int kStartingCoins = 160;

struct Shard {
  const char* name;
  bool autoplay;
  unsigned seed;
  int kills;
};

// What the previous runs have proven flushed, and the one write that may have got through.
struct Expected {
  int coins = kStartingCoins;
  std::optional<int> coinsInFlight;
};

struct Loaded {
  int coins = 0;
  int levels = 0;
  int locked = 0;
  int tools = 0;
  int toolCount = 0;
};

std::optional<Loaded> ParseLoaded(const std::string& line) {
  Loaded l;
  if (std::sscanf(line.c_str(), "save-stress: loaded coins=%d levels=%d locked=%d tools=%d/%d", &l.coins, &l.levels,
                  &l.locked, &l.tools, &l.toolCount) != 5) {
    return std::nullopt;
  }
  return l;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The unlock text and the tool count follow from the coins: round k = coins - 160 unlocked
// level k / 10 (every 10th round) and bought tool k / 25 (every 25th), each flushed before the
// coin. One more unlock or tool may be on disk when round k + 1 was killed after it.
void ExpectConsistent(const Loaded& l) {
  const int toolCount = l.toolCount;
  const int k = l.coins - kStartingCoins;
  ASSERT_GE(k, 0) << "fewer coins than a new player: the player was wiped";
  EXPECT_EQ(l.locked, 0) << "a level between the unlocked ones is locked";
  EXPECT_TRUE(l.levels == k / 10 + 1 || l.levels == (k + 1) / 10 + 1) << "coins " << l.coins << ", levels " << l.levels;
  const int tools = std::min(k / 25, toolCount);
  const int toolsNext = std::min((k + 1) / 25, toolCount);
  EXPECT_TRUE(l.tools == tools || l.tools == toolsNext) << "coins " << l.coins << ", tools owned " << l.tools;
}

class KillDuringSavesTest : public ::testing::TestWithParam<Shard> {};

TEST_P(KillDuringSavesTest, EveryFlushedValueSurvives) {
  const Shard& shard = GetParam();
  const fs::path data = fs::temp_directory_path() / ("jetwash-kill-" + std::string(shard.name) + "-" +
                                                     std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  std::mt19937 random(shard.seed);
  // A quarter of the kills land in the game's start-up (content loading, the store opening),
  // at a random moment within the time the last start-up took; the rest at a random moment
  // after the game said what it loaded, while it writes. Timed from the game's own line, so a
  // busy machine changes nothing but the test's length.
  std::bernoulli_distribution inStartUp(0.25);
  std::uniform_int_distribution<int> writingMs(5, 500);
  auto startUp = std::chrono::milliseconds(600);
  std::vector<std::string> args{"--headless", "--data-dir", data.string(), "--save-stress"};
  // The autoplay cleans the sandbox level's car; the plain shards run the main menu, once the
  // first run that gets that far has answered the preloader's consent form (it shows at frame
  // 363; later runs have the answer and find no form to tap).
  if (shard.autoplay) {
    args.insert(args.end(), {"--scene", "sandbox", "--autoplay"});
  } else {
    args.insert(args.end(), {"--tap", "370:ConsentDecline"});
  }

  Expected expected;
  std::string previousTail;
  int loadsChecked = 0;
  int killed = 0;
  for (int attempt = 0; attempt < shard.kills; ++attempt) {
    SCOPED_TRACE("seed " + std::to_string(shard.seed) + ", run " + std::to_string(attempt));
    GameProcess game(args);
    GameRun run;
    if (inStartUp(random)) {
      std::uniform_int_distribution<int> earlyMs(0, static_cast<int>(startUp.count()));
      run = game.KillAfter(std::chrono::milliseconds(earlyMs(random)));
    } else {
      std::chrono::milliseconds took{};
      run = game.KillAfterLine("save-stress: loaded", std::chrono::milliseconds(writingMs(random)),
                               std::chrono::seconds(60), &took);
      startUp = took;
    }
    if (!run.exited && run.signal == SIGKILL) ++killed;
    ASSERT_TRUE(run.signal == 0 || run.signal == SIGKILL) << "the game crashed with signal " << run.signal << "\n" << run.err;

    // Nothing about the preference file may be reported: it always loads, and first time.
    for (const auto& line : run.ErrLines()) {
      EXPECT_EQ(line.find("Preferences"), std::string::npos) << line;
    }
    std::optional<int> flushing;
    bool sawLoaded = false;
    for (const auto& line : run.OutLines()) {
      if (const auto loaded = ParseLoaded(line)) {
        sawLoaded = true;
        ++loadsChecked;
        if (expected.coinsInFlight && loaded->coins == *expected.coinsInFlight) {
          expected.coins = loaded->coins;
        } else {
          ASSERT_EQ(loaded->coins, expected.coins) << "a flushed coin total did not survive the kill; the run before "
                                                   << "ended with:\n" << previousTail;
        }
        expected.coinsInFlight.reset();
        ExpectConsistent(*loaded);
        continue;
      }
      int value = 0;
      if (std::sscanf(line.c_str(), "save-stress: flushing coins %d", &value) == 1) flushing = value;
      if (std::sscanf(line.c_str(), "save-stress: flushed coins %d", &value) == 1) {
        ASSERT_EQ(flushing, value);
        expected.coins = value;
        flushing.reset();
      }
    }
    // A run killed before it loaded wrote nothing: an earlier run's unfinished write stays open.
    if (sawLoaded) expected.coinsInFlight = flushing;
    previousTail = run.out.substr(run.out.size() > 300 ? run.out.size() - 300 : 0) + "\n[stderr] " + run.err;

    // The file on disk is whole (after the first flush ever) and nothing was set aside as damaged.
    const fs::path main = data / "prefs.json";
    if (fs::exists(main)) {
      PreferenceMap values;
      std::string error;
      EXPECT_TRUE(PreferenceFile::Parse(ReadAll(main), values, error)) << error;
    }
    for (const auto& entry : fs::directory_iterator(data)) {
      EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    }
    if (HasFatalFailure()) break;
  }
  // A last, clean start reads what the last run flushed.
  const GameRun last = RunGame({"--headless", "--data-dir", data.string(), "--save-stress", "--frames", "1"});
  ASSERT_TRUE(last.exited) << last.err;
  bool sawLoaded = false;
  for (const auto& line : last.OutLines()) {
    if (const auto loaded = ParseLoaded(line)) {
      sawLoaded = true;
      if (!(expected.coinsInFlight && loaded->coins == *expected.coinsInFlight)) {
        EXPECT_EQ(loaded->coins, expected.coins);
      }
      EXPECT_GT(loaded->coins, kStartingCoins) << "no round was ever flushed";
    }
  }
  EXPECT_TRUE(sawLoaded) << last.out;
  EXPECT_GE(killed, shard.kills * 9 / 10) << "most runs must end by the kill, not by themselves";
  EXPECT_GE(loadsChecked, shard.kills / 2);  // three quarters of the runs are killed after it
  RecordProperty("kills", killed);
  fs::remove_all(data);
}

// 8 x 30 = 240 kills, in parallel ctest entries; half of them while the autoplay plays.
INSTANTIATE_TEST_SUITE_P(Shards, KillDuringSavesTest,
                         ::testing::Values(Shard{"writes1", false, 11, 30}, Shard{"writes2", false, 22, 30},
                                           Shard{"writes3", false, 33, 30}, Shard{"writes4", false, 44, 30},
                                           Shard{"autoplay1", true, 55, 30}, Shard{"autoplay2", true, 66, 30},
                                           Shard{"autoplay3", true, 77, 30}, Shard{"autoplay4", true, 88, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jw::test
