#include "engine/core/FileBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path FreshFolder() {
  char pattern[] = "/tmp/jetwash-bytes-XXXXXX";
  const char* made = mkdtemp(pattern);
  return made != nullptr ? fs::path(made) : fs::temp_directory_path();
}

// Whole files back byte for byte, whatever their size against the read blocks; a replaced file
// leaves no temporary; a missing file or folder is none or false, never a throw.
TEST(FileBytesTest, WholeFilesRoundTripAndFailuresAreAnswers) {
  const fs::path folder = FreshFolder();
  std::string big(200000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 % 251);
  const std::string cases[] = {"", std::string("a\0b", 3), std::string(65536, 'x'), big};
  const fs::path file = folder / "file.bin";
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    ASSERT_TRUE(jw::WriteFileReplacing(file, bytes));
    const auto back = jw::ReadFileBytes(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, bytes);
  }
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, 1u);

  EXPECT_FALSE(jw::ReadFileBytes(folder / "missing").has_value());
  EXPECT_FALSE(jw::WriteFileReplacing(folder / "no-such-folder" / "file.bin", "x"));
  EXPECT_FALSE(fs::exists(folder / "no-such-folder"));
  fs::remove_all(folder);
}

}  // namespace
