// The store on a folder it cannot write: read-only, or on a disk that is full. Each case gives
// one error line, keeps every value in memory, leaves the file on disk as it was, and saves
// everything once the folder is usable again. Both cases use a small tmpfs of their own, so
// they need root (CI runs as root); elsewhere the full disk is skipped and the read-only
// folder falls back to its permission bits.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

namespace fs = std::filesystem;

class ErrorLines {
 public:
  ErrorLines() {
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) lines.emplace_back(line);
    });
  }
  ~ErrorLines() { Log::SetSink(nullptr); }
  std::vector<std::string> lines;
};

// A tmpfs of `bytes` at `where`, unmounted on destruction.
class SmallDisk {
 public:
  SmallDisk(const fs::path& where, size_t bytes) : path(where) {
    fs::create_directories(path);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0) {
      mounted = true;
    } else {
      error = std::strerror(errno);
    }
  }
  ~SmallDisk() {
    if (mounted) ::umount2(path.c_str(), MNT_DETACH);
  }
  bool ReadOnly(bool on) {
    const unsigned long flags = MS_REMOUNT | (on ? MS_RDONLY : 0);
    return ::mount("tmpfs", path.c_str(), "tmpfs", flags, nullptr) == 0;
  }
  bool mounted = false;
  std::string error;
  fs::path path;
};

void Fill(const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  const std::string block(4096, 'x');
  while (out.write(block.data(), block.size())) {
  }
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void SaveStartingValues(const fs::path& folder) {
  PreferenceStore store;
  ASSERT_TRUE(store.Open(folder));
  store.SetInt("Coins", 250);
  store.SetString("LevelUnlockString", "000");
  ASSERT_TRUE(store.Save());
  store.SetInt("Coins", 260);
  ASSERT_TRUE(store.Save());
}

// Many flushes fail, with one line; the memory keeps the newest values; the disk the last saved.
void ExpectFailingFlushesKeepEverything(PreferenceStore& store, const fs::path& folder) {
  const std::string onDisk = ReadAll(folder / PreferenceStore::kFileName);
  ErrorLines errors;
  for (int coins = 261; coins <= 270; ++coins) {
    store.SetInt("Coins", coins);
    EXPECT_FALSE(store.Save());
  }
  store.SetString("LevelUnlockString", "0000");
  EXPECT_FALSE(store.Save());
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("save failed, values kept in memory"), std::string::npos) << errors.lines[0];
  EXPECT_EQ(store.GetInt("Coins"), 270);
  EXPECT_EQ(store.GetString("LevelUnlockString"), "0000");
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(ReadAll(folder / PreferenceStore::kFileName), onDisk);
}

TEST(PreferenceStoreDiskTest, AReadOnlyDataFolderKeepsValuesInMemoryWithOneErrorLine) {
  test::TempFolder temp;
  const fs::path data = temp.Path() / "data";
  SmallDisk disk(data, 1 << 20);
  const bool viaMount = disk.mounted;
  SaveStartingValues(data);

  PreferenceStore store;
  ASSERT_TRUE(store.Open(data));
  EXPECT_EQ(store.GetInt("Coins"), 260);
  if (viaMount) {
    ASSERT_TRUE(disk.ReadOnly(true)) << std::strerror(errno);
  } else {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores permission bits and tmpfs cannot be mounted: " << disk.error;
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
  }
  ExpectFailingFlushesKeepEverything(store, data);

  if (viaMount) {
    ASSERT_TRUE(disk.ReadOnly(false));
  } else {
    fs::permissions(data, fs::perms::owner_all);
  }
  EXPECT_TRUE(store.Save());
  PreferenceStore reopened;
  reopened.Open(data);
  EXPECT_EQ(reopened.GetInt("Coins"), 270);
  EXPECT_EQ(reopened.GetString("LevelUnlockString"), "0000");
}

TEST(PreferenceStoreDiskTest, AFullDiskKeepsValuesInMemoryWithOneErrorLine) {
  test::TempFolder temp;
  const fs::path data = temp.Path() / "data";
  SmallDisk disk(data, 64 * 1024);
  if (!disk.mounted) {
    GTEST_SKIP() << "a full disk needs a small tmpfs, and mounting one needs root (" << disk.error
                 << "); run the tests as root, as CI does";
  }
  SaveStartingValues(data);
  PreferenceStore store;
  ASSERT_TRUE(store.Open(data));
  Fill(data / "filler");
  ExpectFailingFlushesKeepEverything(store, data);
  EXPECT_FALSE(fs::exists(data / PreferenceStore::kTemporaryName));  // no half-written leftovers

  fs::remove(data / "filler");
  EXPECT_TRUE(store.Save());
  PreferenceStore reopened;
  reopened.Open(data);
  EXPECT_EQ(reopened.GetInt("Coins"), 270);
}

}  // namespace
}  // namespace jw
