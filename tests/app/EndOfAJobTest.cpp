// The end screen's REPLAY and SAVE PICTURE pressed in the real game binary, headless, through
// the pointer path: by the autoplay's taps (--autoplay-pictures, --autoplay-replays) and by
// scripted taps (--tap FRAME:ReplayButton, --tap FRAME:SavePictureButton, the bot playing the
// level and leaving the end screen to them). The replay runs and the level still ends, and the
// data folder's pictures/ holds one PNG of the level, the same object dirty on the left and
// clean on the right.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/FileBytes.h"
#include "engine/render/PngFile.h"
#include "tests/app/GameProcess.h"

namespace jw::test {
namespace {

namespace fs = std::filesystem;

// The one picture in `data`/pictures: level 0's, the same silhouette in both halves, the
// object a good share of it and clean on the right.
void ExpectOnePictureOfLevelZero(const fs::path& data) {
  std::vector<fs::path> pictures;
  if (fs::is_directory(data / "pictures")) {
    for (const auto& entry : fs::directory_iterator(data / "pictures")) pictures.push_back(entry.path());
  }
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].filename().string().rfind("Car-Cleaning-", 0), 0u) << pictures[0];
  const auto bytes = ReadFileBytes(pictures[0]);
  ASSERT_TRUE(bytes);
  const auto picture = DecodePng(*bytes);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->Width(), 2 * picture->Height());
  const int half = picture->Width() / 2;
  int object = 0, differ = 0, silhouette = 0;
  for (int y = 0; y < picture->Height(); ++y) {
    for (int x = 0; x < half; ++x) {
      const Color32 before = picture->Pixels32()[static_cast<size_t>(x + y * picture->Width())];
      const Color32 after = picture->Pixels32()[static_cast<size_t>(x + half + y * picture->Width())];
      silhouette += (before.a > 0) != (after.a > 0) ? 1 : 0;
      object += before.a > 0 ? 1 : 0;
      differ += before.Bits() != after.Bits() ? 1 : 0;
    }
  }
  EXPECT_EQ(silhouette, 0);  // the same object in the same place
  EXPECT_GT(object, half * picture->Height() / 10);
  EXPECT_GT(differ, object / 4);
}

TEST(EndOfAJobTest, TheBotReplaysAndSavesThePictureOfItsLevel) {
  const fs::path data = fs::temp_directory_path() / ("jetwash-end-of-a-job-" + std::to_string(::getpid()));
  fs::remove_all(data);
  const GameRun run = RunGame({"--headless", "--autoplay", "--autoplay-pictures", "--autoplay-replays", "--levels", "1", "--frame-step",
                               "0.05", "--data-dir", data.string()},
                              std::chrono::seconds(150));
  ASSERT_TRUE(run.exited) << "killed or crashed (signal " << run.signal << ")";
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string all = run.out + run.err;
  EXPECT_NE(all.find("Replay: "), std::string::npos) << all;
  EXPECT_NE(all.find("Picture saved: "), std::string::npos) << all;
  ExpectOnePictureOfLevelZero(data);
  fs::remove_all(data);
}

// The bot plays from the first frame with the footprint scaled up (the end screen is up by
// frame 500 or so at 0.05 s a frame); the end screen then waits for the scripted taps: REPLAY
// at frame 1000, SAVE PICTURE at 1200 once the six-second replay (120 frames) is over.
TEST(EndOfAJobTest, ScriptedTapsReplayAndSaveThePicture) {
  const fs::path data = fs::temp_directory_path() / ("jetwash-end-taps-" + std::to_string(::getpid()));
  fs::remove_all(data);
  const GameRun run = RunGame({"--headless", "--autoplay", "--autoplay-from", "0", "--spray-scale", "20", "--frame-step", "0.05",
                               "--data-dir", data.string(), "--tap", "1000:ReplayButton", "--tap", "1200:SavePictureButton"},
                              std::chrono::seconds(150));
  ASSERT_TRUE(run.exited) << "killed or crashed (signal " << run.signal << ")";
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string all = run.out + run.err;
  EXPECT_EQ(all.find("--tap: no button"), std::string::npos) << all;
  for (const char* line : {"tap ReplayButton at", "Replay: ", "tap SavePictureButton at", "Picture saved: ",
                           "1 of 1 levels ended with the level-end screen"}) {
    EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;
  }
  // The replay started from the tap (its release a frame later), not from the bot.
  const size_t replay = all.find("Replay: ");
  ASSERT_NE(replay, std::string::npos);
  const std::string line = all.substr(replay, all.find('\n', replay) - replay);
  EXPECT_NE(line.find(" at frame 1002"), std::string::npos) << line;
  ExpectOnePictureOfLevelZero(data);
  fs::remove_all(data);
}

}  // namespace
}  // namespace jw::test
