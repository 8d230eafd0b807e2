// --tap headless, as the suite and the demos use it: each tap presses where its button is and
// lifts there a frame later, so a first run's taps answer the preloader's consent form (shown
// after its three-second wait, frame 363 at its 120 frames a second) and buy the starter gun
// and nozzle; every tap is logged, and one naming no button on the screen is reported and
// skipped, not fatal.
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
  const GameRun run = RunGame({"--headless", "--frames", "400", "--data-dir", data.string(), "--tap", "370:ConsentDecline",
                               "--tap", "380:BuyButton", "--tap", "383:NextButton", "--tap", "386:BuyButton", "--tap",
                               "392:NoSuchButton"},
                              std::chrono::seconds(60));
  ASSERT_TRUE(run.exited) << "killed or crashed (signal " << run.signal << ")";
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string all = run.out + run.err;
  for (const char* line : {"tap ConsentDecline at", "tap BuyButton at", "tap NextButton at"}) {
    EXPECT_NE(all.find(line), std::string::npos) << all;
  }
  EXPECT_NE(all.find("--tap: no button \"NoSuchButton\" on screen at frame 392"), std::string::npos) << all;
  std::ifstream in(data / "prefs.json");
  const std::string prefs((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(prefs.find("\"gun_starter\""), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("\"nozzle_standard\""), std::string::npos) << prefs;
  fs::remove_all(data);
}

}  // namespace
}  // namespace jw::test
