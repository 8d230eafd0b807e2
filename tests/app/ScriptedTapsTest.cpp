// --tap headless, as the suite and the demos use it: each tap presses where its button is and
// lifts there a frame later, so a first run's taps buy the starter gun and nozzle; every tap
// is logged, and one naming no button on the screen is reported and skipped, not fatal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/app/GameProcess.h"

namespace jw::test {
namespace {

namespace fs = std::filesystem;

TEST(ScriptedTapsTest, TapsBuyTheStarterKitAndAMissingButtonIsReported) {
  const fs::path data = fs::temp_directory_path() / ("jetwash-taps-" + std::to_string(::getpid()));
  fs::remove_all(data);
  const GameRun run = RunGame({"--headless", "--frames", "30", "--data-dir", data.string(), "--tap", "3:BuyButton",
                               "--tap", "6:NextButton", "--tap", "9:BuyButton", "--tap", "15:NoSuchButton"},
                              std::chrono::seconds(60));
  ASSERT_TRUE(run.exited) << "killed or crashed (signal " << run.signal << ")";
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string all = run.out + run.err;
  for (const char* line : {"tap BuyButton at", "tap NextButton at"}) EXPECT_NE(all.find(line), std::string::npos) << all;
  EXPECT_NE(all.find("--tap: no button \"NoSuchButton\" on screen at frame 15"), std::string::npos) << all;
  std::ifstream in(data / "prefs.json");
  const std::string prefs((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(prefs.find("\"gun_starter\""), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("\"nozzle_standard\""), std::string::npos) << prefs;
  fs::remove_all(data);
}

}  // namespace
}  // namespace jw::test
