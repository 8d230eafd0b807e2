// Files handed to the player: names kept to safe characters, a new file every time (never over
// one), a backend's own offerer (the browser's download) taking over, and a folder that cannot
// be written giving a reason and no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/FileBytes.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

// A character outside the safe set becomes one '-' per byte, so the two UTF-8 bytes of the
// accented letter give two. Leading dots are dropped: "../../etc/passwd" loses its first two dots
// and has its slashes replaced. If nothing is left, the name is "file".
TEST(OfferFileTest, NamesKeepOnlySafeCharacters) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Pickup Truck-2027-01-02-101500.png", "Pickup-Truck-2027-01-02-101500.png"},
      {"../../etc/passwd", "-..-etc-passwd"},
      {"..hidden", "hidden"},
      {"a/b\\c:d*e?.png", "a-b-c-d-e-.png"},
      {"Caf\xc3\xa9.png", "Caf--.png"},
      {"", "file"},
      {"...", "file"},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeFileName(c.in), c.out) << c.in;
}

TEST(OfferFileTest, WritesANewFileEveryTimeAndNeverOverOne) {
  const test::TempFolder temp;
  // Neither level of this folder exists yet, so the first write has to create both.
  const std::filesystem::path folder = temp.Path() / "pictures" / "deeper";
  const OfferedFile first = Application::WriteFileInto(folder, "shot.png", "one");
  const OfferedFile second = Application::WriteFileInto(folder, "shot.png", "two");
  ASSERT_TRUE(first.ok) << first.error;
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_EQ(std::filesystem::path(first.where), folder / "shot.png");
  EXPECT_EQ(std::filesystem::path(second.where), folder / "shot-2.png");
  // Read back after both writes, to show that the second left the first file's bytes alone.
  EXPECT_EQ(*ReadFileBytes(folder / "shot.png"), "one");
  EXPECT_EQ(*ReadFileBytes(folder / "shot-2.png"), "two");
  // A name taken by a folder is skipped as well.
  std::filesystem::create_directories(folder / "shot-3.png");
  // shot.png and shot-2.png are files and shot-3.png is a folder, so the first free name is
  // shot-4.png.
  const OfferedFile third = Application::WriteFileInto(folder, "shot.png", "three");
  EXPECT_EQ(std::filesystem::path(third.where), folder / "shot-4.png");
}

TEST(OfferFileTest, AFolderThatCannotBeMadeSaysWhyAndWritesNothing) {
  const test::TempFolder temp;
  // A plain file sits where the folder should go, so creating the folder fails. The error must
  // name the path, and the file must keep its bytes.
  ASSERT_TRUE(WriteFileReplacing(temp.Path() / "pictures", "a file in the way"));
  const OfferedFile result = Application::WriteFileInto(temp.Path() / "pictures", "shot.png", "bytes");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("pictures"), std::string::npos) << result.error;
  EXPECT_EQ(*ReadFileBytes(temp.Path() / "pictures"), "a file in the way");
}

TEST(OfferFileTest, TheDataFolderUnlessTheBackendOffersFilesItself) {
  const test::TempFolder temp;
  // The data path is shared by the whole process, so it is put back at the end. The checks in
  // between are EXPECTs, which carry on after a failure and so still reach that step.
  const std::string before = Application::DataPath();
  Application::SetDataPath(temp.Path().string());
  const OfferedFile written = Application::OfferFile("pictures", "a b.png", "png");
  EXPECT_TRUE(written.ok) << written.error;
  EXPECT_EQ(std::filesystem::path(written.where), temp.Path() / "pictures" / "a-b.png");
  std::string offeredName, offeredBytes;
  // The handler captures these local strings by reference, so it has to be removed before the test
  // returns.
  Application::SetFileOfferer([&](const std::string&, const std::string& name, std::string_view bytes) {
    offeredName = name;
    offeredBytes = bytes;
    return OfferedFile{true, name, {}};
  });
  const OfferedFile offered = Application::OfferFile("pictures", "c.png", "data");
  Application::SetFileOfferer(nullptr);
  Application::SetDataPath(before);
  EXPECT_TRUE(offered.ok);
  EXPECT_EQ(offeredName, "c.png");
  EXPECT_EQ(offeredBytes, "data");
  EXPECT_FALSE(std::filesystem::exists(temp.Path() / "pictures" / "c.png"));
}

}  // namespace
}  // namespace jw
