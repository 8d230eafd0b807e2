// Every command-line option a player can get wrong: the game does not start, exits with 2 and
// says in one line which option is wrong and what it expects. Nothing is written to the data
// folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/GameProcess.h"

namespace jw::test {
namespace {

namespace fs = std::filesystem;

// One row of the table below. The test appends args to a valid command line, runs the game once
// and looks for says in the single line it prints.
struct BadOption {
  // Serves twice, as the ending of the test's name and as part of its data folder's name. Keep it
  // unique and made of letters and digits only, as GoogleTest requires of parameter names.
  const char* name;
  std::vector<std::string> args;
  // Matched as an exact, case-sensitive piece of the line. Rows that give only the option leave
  // the wording free; rows such as "--level 99 does not exist" pin it, so rewording that message
  // means changing the row too.
  const char* says;  // part of the one message line
};

class BadOptionsTest : public ::testing::TestWithParam<BadOption> {};

TEST_P(BadOptionsTest, OneClearLineAndNoStart) {
  // Row name and process id together keep tests that run at the same time out of each other's
  // folders.
  const fs::path data = fs::temp_directory_path() / ("jetwash-badopt-" + std::string(GetParam().name) + "-" +
                                                     std::to_string(::getpid()));
  // Process ids come round again, and a failed ASSERT below skips the clean-up at the end, so an
  // old folder may still be here. A prefs.json left in it would fail the check that none was
  // written.
  fs::remove_all(data);
  // --frames first, so a case the game wrongly accepts ends instead of running on.
  std::vector<std::string> args{"--headless", "--frames", "1", "--data-dir", data.string()};
  // The row goes last so that "FramesMissingValue" really ends the command line with a bare
  // --frames; with anything after it, that word could be taken for the value. It also means some
  // rows repeat an option: "FramesNotANumber" gives --frames 1 and later --frames ten, and the
  // second must still be refused.
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const GameRun run = RunGame(args, std::chrono::seconds(20));
  ASSERT_TRUE(run.exited) << "killed or crashed (signal " << run.signal << ")";
  EXPECT_EQ(run.exitCode, 2) << run.err;
  const auto lines = run.ErrLines();
  // An ASSERT, because the checks below read lines[0], which does not exist when nothing was
  // printed.
  ASSERT_EQ(lines.size(), 1u) << run.err;
  // rfind with position 0 can match only at the very start, so this asks whether the line begins
  // with the prefix.
  EXPECT_EQ(lines[0].rfind("Jetwash: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(GetParam().says), std::string::npos) << lines[0];
  // Also holds when the folder itself was never made, since exists is then false as well.
  EXPECT_FALSE(fs::exists(data / "prefs.json"));
  fs::remove_all(data);
}

// Each row becomes a test of its own, such as
// Options/BadOptionsTest.OneClearLineAndNoStart/Unknown; without the lambda at the end they would
// be numbered. A row breaks one thing and supplies what else the option needs: "ResizeToZero" also
// passes --resize-at. The long runs of nines, 20 digits or more, exceed even an unsigned 64-bit
// number, whose largest value has 20 digits and starts with 18.
INSTANTIATE_TEST_SUITE_P(
    Options, BadOptionsTest,
    ::testing::Values(
        BadOption{"Unknown", {"--turbo"}, "--turbo"},
        BadOption{"StrayArgument", {"level3"}, "level3"},
        BadOption{"FramesNotANumber", {"--frames", "ten"}, "--frames"},
        BadOption{"FramesNegative", {"--frames", "-1"}, "whole number"},
        BadOption{"FramesTooLarge", {"--frames", "99999999999999999999999"}, "--frames"},
        BadOption{"FramesMissingValue", {"--frames"}, "--frames"},
        BadOption{"SceneUnknown", {"--scene", "moon"}, "--scene"},
        BadOption{"LevelPastTheLast", {"--level", "99"}, "--level 99 does not exist"},
        BadOption{"LevelsNotANumber", {"--autoplay", "--levels", "some"}, "--levels"},
        BadOption{"LevelsRunPastTheLast", {"--autoplay", "--levels", "50"}, "runs past the last level"},
        BadOption{"FrameStepTooLong", {"--frame-step", "2"}, "--frame-step"},
        BadOption{"QualityUnknown", {"--quality", "Ultra"}, "Low, Medium or High"},
        BadOption{"QualityWrongCase", {"--quality", "high"}, "--quality"},
        BadOption{"WindowWords", {"--window", "huge"}, "--window expects"},
        BadOption{"WindowTooSmall", {"--window", "10x10"}, "--window expects"},
        BadOption{"WindowTooLarge", {"--window", "100000x720"}, "--window expects"},
        BadOption{"WindowOneSide", {"--window", "1280x"}, "--window expects"},
        BadOption{"ResizeToZero", {"--resize-at", "3", "--resize-to", "0x0"}, "--resize-to expects"},
        BadOption{"ResizeAtWithoutSize", {"--resize-at", "3"}, "--resize-at needs --resize-to"},
        BadOption{"ResizeAtNegative", {"--resize-at", "-4", "--resize-to", "10x10"}, "--resize-at"},
        BadOption{"MinimiseAtWord", {"--minimise-at", "soon"}, "--minimise-at"},
        BadOption{"SafeAreaShort", {"--safe-area", "0,0,100"}, "--safe-area expects"},
        BadOption{"SafeAreaNegative", {"--safe-area", "0,-5,100,100"}, "--safe-area expects"},
        BadOption{"SafeAreaEmptySize", {"--safe-area", "0,0,0,100"}, "--safe-area expects"},
        BadOption{"SafeAreaTrailing", {"--safe-area", "0,0,100,100,7"}, "--safe-area expects"},
        BadOption{"PitchNotANumber", {"--sandbox-pitch", "down"}, "--sandbox-pitch"},
        BadOption{"PitchNaN", {"--sandbox-pitch", "nan"}, "--sandbox-pitch expects"},
        BadOption{"PitchTooSteep", {"--sandbox-pitch", "400"}, "--sandbox-pitch expects"},
        BadOption{"YawNaN", {"--sandbox-yaw", "nan"}, "--sandbox-yaw expects"},
        BadOption{"YawPastATurn", {"--sandbox-yaw", "720"}, "--sandbox-yaw expects"},
        BadOption{"SprayAtNegative", {"--sandbox-spray-at", "-2"}, "--sandbox-spray-at"},
        BadOption{"SprayFramesWord", {"--sandbox-spray-frames", "lots"}, "--sandbox-spray-frames"},
        BadOption{"RevealAtNegative", {"--sandbox-reveal-at", "-1"}, "--sandbox-reveal-at"},
        BadOption{"ScreenshotFolderMissing", {"--screenshot", "/no/such/folder/shot.png"}, "--screenshot"},
        BadOption{"TapWithoutFrame", {"--tap", "PlayButton"}, "--tap expects FRAME:BUTTON"},
        BadOption{"TapWithoutButton", {"--tap", "30:"}, "--tap expects FRAME:BUTTON"},
        BadOption{"TapNegativeFrame", {"--tap", "-3:PlayButton"}, "--tap expects FRAME:BUTTON"},
        BadOption{"TapSignedFrame", {"--tap", "+3:PlayButton"}, "--tap expects FRAME:BUTTON"},
        BadOption{"TapFrameTooLarge", {"--tap", "99999999999999999999:PlayButton"}, "--tap expects FRAME:BUTTON"},
        BadOption{"KeyWithoutFrame", {"--key", "W"}, "--key expects FRAME:KEY"},
        BadOption{"KeyWithoutKey", {"--key", "30:"}, "--key expects FRAME:KEY"},
        BadOption{"KeyTheGameDoesNotRead", {"--key", "30:Q"}, "--key expects FRAME:KEY"},
        BadOption{"KeyHeldNoFrames", {"--key", "30:W:0"}, "--key expects FRAME:KEY"},
        BadOption{"KeyNegativeFrame", {"--key", "-3:W"}, "--key expects FRAME:KEY"},
        BadOption{"KeyFramesNotANumber", {"--key", "30:W:5x"}, "--key expects FRAME:KEY"},
        BadOption{"TheOldClickSpelling", {"--click", "3:PlayButton"}, "--click"},
        BadOption{"FlagWithValue", {"--dev=maybe"}, "--dev"},
        BadOption{"EmptyDataDir", {"--data-dir", ""}, "--data-dir"},
        BadOption{"ContentDirWithoutContent", {"--content-dir", "/no/such/content"}, "--content-dir"}),
    [](const auto& info) { return std::string(info.param.name); });

// The data folder must be a folder: a file in its place is one line, and the file is untouched.
TEST(BadDataFolderTest, AFileInPlaceOfTheDataFolderIsOneLine) {
  const fs::path file = fs::temp_directory_path() / ("jetwash-datafile-" + std::to_string(::getpid()));
  // The unnamed stream closes at the end of this statement, so the text is in the file before the
  // game starts. Opening it also empties a file left by an earlier run.
  std::ofstream(file) << "not a folder";
  const GameRun run = RunGame({"--headless", "--frames", "1", "--data-dir", file.string()}, std::chrono::seconds(20));
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exitCode, 2) << run.err;
  ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
  EXPECT_NE(run.err.find("cannot use the data folder"), std::string::npos) << run.err;
  std::ifstream in(file);
  std::string text;
  // If the file was removed or emptied, nothing is read, text stays empty and the comparison
  // fails.
  std::getline(in, text);
  EXPECT_EQ(text, "not a folder");
  fs::remove(file);
}

// Help is not an error.
TEST(BadDataFolderTest, HelpListsTheOptionsAndExitsWithZero) {
  // Passed alone, so help has to work without --headless or a data folder being named.
  const GameRun run = RunGame({"--help"}, std::chrono::seconds(20));
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exitCode, 0);
  // Help is expected on standard output, unlike the refusals above, which are read from the error
  // stream. Two options stand in for the whole list.
  EXPECT_NE(run.out.find("--data-dir"), std::string::npos);
  EXPECT_NE(run.out.find("--save-stress"), std::string::npos);
}

}  // namespace
}  // namespace jw::test
