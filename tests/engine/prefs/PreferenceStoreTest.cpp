/*
 * Drives the preference store against real temporary folders: values are set, saved and read back
 * through a second store on the same folder, which stands for a restart. Damage is made by
 * overwriting the main or backup file between stores, and a crash by a static crash point that
 * stops Save partway. Error lines are caught through the log sink, so a test can count them. The
 * crash point, the saved listener and the sink are shared by the whole process, so a test that
 * sets one has to leave it cleared for the next.
 */
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps zero bytes and line ends as they are, so damaged content can be compared
// exactly. A file that cannot be opened reads as empty text.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Matches the marker anywhere in the name, so set-aside copies of both the main file and the
// backup count. Directory order is unspecified, so index the result only when it holds one entry.
std::vector<fs::path> DamagedCopies(const fs::path& folder) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path());
  }
  return out;
}

// Collects error lines while alive.
class ErrorLines {
 public:
  // The sink holds this object's address, and the destructor clears the sink instead of restoring
  // an earlier one, so two collectors must not overlap. Create it after any step whose errors
  // should not be counted.
  ErrorLines() {
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) lines.emplace_back(line);
    });
  }
  ~ErrorLines() { Log::SetSink(nullptr); }
  std::vector<std::string> lines;
};

class PreferenceStoreTest : public ::testing::Test {
 protected:
  // Runs even when a failed ASSERT ends a test early, so a crash point cannot leak into the saves
  // of the next test.
  void TearDown() override { PreferenceStore::SetCrashPointForTests(std::nullopt); }
  fs::path MainFile() const { return folder.Path() / PreferenceStore::kFileName; }
  fs::path BackupFile() const { return folder.Path() / PreferenceStore::kBackupName; }

  test::TempFolder folder;
};

TEST_F(PreferenceStoreTest, AbsentKeysReadTheirFallback) {
  PreferenceStore store;
  ASSERT_TRUE(store.Open(folder.Path()));
  EXPECT_EQ(store.GetInt("missing", -7), -7);
  EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
  EXPECT_EQ(store.GetString("missing"), "");
  EXPECT_FALSE(store.HasKey("missing"));
}

TEST_F(PreferenceStoreTest, SlotsOfOneKeyAreSeparate) {
  PreferenceStore store;
  store.Open(folder.Path());
  store.SetInt("k", 3);
  // The key exists by now, but only with an int: the float read gives its fallback 9.0 and does
  // not convert the 3.
  EXPECT_EQ(store.GetFloat("k", 9.0f), 9.0f);
  EXPECT_EQ(store.GetString("k", "none"), "none");
  store.SetString("k", "text");
  EXPECT_EQ(store.GetInt("k", 0), 3);
  EXPECT_EQ(store.GetString("k"), "text");
  EXPECT_TRUE(store.HasKey("k"));
  store.DeleteKey("k");
  EXPECT_FALSE(store.HasKey("k"));
  EXPECT_EQ(store.GetInt("k", 1), 1);
  EXPECT_EQ(store.GetString("k"), "");
}

TEST_F(PreferenceStoreTest, DeleteAllEmptiesTheStore) {
  PreferenceStore store;
  store.Open(folder.Path());
  store.SetInt("a", 1);
  store.SetString("b", "x");
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("b"));
  ASSERT_TRUE(store.Save());
  PreferenceStore reopened;
  reopened.Open(folder.Path());
  EXPECT_FALSE(reopened.HasKey("a"));
}

// Writing back what a slot holds leaves nothing to save (no synced file for it); any other
// value, another slot of the same key, or a new key does.
TEST_F(PreferenceStoreTest, OnlyAChangedValueIsLeftToSave) {
  PreferenceStore store;
  store.Open(folder.Path());
  store.SetInt("i", 3);
  store.SetFloat("f", 0.0f);
  store.SetFloat("n", NAN);
  store.SetString("s", "on");
  ASSERT_TRUE(store.Save());
  struct Case {
    const char* what;
    void (*write)(PreferenceStore&);
    bool leftToSave;
  };
  // The rows run in order on one store, and the save after each makes its value the baseline for
  // the next: "i" goes from 3 to 4, then gains an empty text and a float. Since -0.0f == 0.0f and
  // NaN != NaN, change detection by plain == would fail the minus zero and NaN rows.
  const Case cases[] = {
      {"the same int", [](PreferenceStore& p) { p.SetInt("i", 3); }, false},
      {"the same float", [](PreferenceStore& p) { p.SetFloat("f", 0.0f); }, false},
      {"the same text", [](PreferenceStore& p) { p.SetString("s", "on"); }, false},
      {"another int", [](PreferenceStore& p) { p.SetInt("i", 4); }, true},
      {"minus zero over zero", [](PreferenceStore& p) { p.SetFloat("f", -0.0f); }, true},
      {"a NaN over a NaN", [](PreferenceStore& p) { p.SetFloat("n", NAN); }, false},
      {"another text", [](PreferenceStore& p) { p.SetString("s", "off"); }, true},
      {"the empty text over none", [](PreferenceStore& p) { p.SetString("i", ""); }, true},
      {"a float slot beside the int", [](PreferenceStore& p) { p.SetFloat("i", 3.0f); }, true},
      {"a new key", [](PreferenceStore& p) { p.SetInt("new", 0); }, true},
  };
  for (const Case& c : cases) {
    c.write(store);
    EXPECT_EQ(store.HasUnsavedChanges(), c.leftToSave) << c.what;
    ASSERT_TRUE(store.Save()) << c.what;
  }
  PreferenceStore reopened;
  reopened.Open(folder.Path());
  EXPECT_EQ(reopened.GetInt("i"), 4);
  // EXPECT_EQ could not tell -0.0f from 0.0f, so the sign bit is read instead.
  EXPECT_TRUE(std::signbit(reopened.GetFloat("f")));
  EXPECT_EQ(reopened.GetString("s"), "off");
  EXPECT_EQ(reopened.GetFloat("i"), 3.0f);
  EXPECT_TRUE(reopened.HasKey("new"));
}

TEST_F(PreferenceStoreTest, SavedValuesSurviveARestartExactly) {
  {
    PreferenceStore store;
    store.Open(folder.Path());
    store.SetInt("min", INT32_MIN);
    store.SetInt("max", INT32_MAX);
    // One third needs up to nine significant digits to come back bit for bit, and 1e-45f becomes
    // the smallest subnormal float, which a careless writer would round to zero.
    store.SetFloat("third", 1.0f / 3.0f);
    store.SetFloat("tiny", 1e-45f);
    store.SetFloat("nan", NAN);
    store.SetFloat("inf", -INFINITY);
    store.SetString("text", "a \"quoted\"\nline, with ünïcode");
    store.SetString("empty", "");
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
  }
  PreferenceStore store;
  store.Open(folder.Path());
  EXPECT_EQ(store.GetInt("min"), INT32_MIN);
  EXPECT_EQ(store.GetInt("max"), INT32_MAX);
  EXPECT_EQ(store.GetFloat("third"), 1.0f / 3.0f);
  EXPECT_EQ(store.GetFloat("tiny"), 1e-45f);
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
  EXPECT_EQ(store.GetFloat("inf"), -INFINITY);
  EXPECT_EQ(store.GetString("text"), "a \"quoted\"\nline, with ünïcode");
  // A stored empty text must stay distinct from an absent key, so the fallback "x" may not appear
  // below.
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_EQ(store.GetString("empty", "x"), "");
}

TEST_F(PreferenceStoreTest, UnsavedValuesAreWrittenOnDestruction) {
  {
    // The inner scope ends this store before the second one opens the folder. Save is not called,
    // so the write has to come from the destructor.
    PreferenceStore store;
    store.Open(folder.Path());
    store.SetInt("Coins", 5);
  }
  PreferenceStore store;
  store.Open(folder.Path());
  EXPECT_EQ(store.GetInt("Coins"), 5);
}

TEST_F(PreferenceStoreTest, WithoutAFolderTheStoreWorksInMemoryAndSaveFails) {
  PreferenceStore store;
  store.SetInt("a", 2);
  EXPECT_EQ(store.GetInt("a"), 2);
  EXPECT_FALSE(store.IsOpen());
  EXPECT_FALSE(store.Save());
}

TEST_F(PreferenceStoreTest, OpenMakesAMissingFolder) {
  // Neither "a" nor "b" exists yet, so Open has to create the parent as well as the folder itself.
  const fs::path nested = folder.Path() / "a" / "b";
  PreferenceStore store;
  ASSERT_TRUE(store.Open(nested));
  store.SetInt("x", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(fs::is_regular_file(nested / PreferenceStore::kFileName));
}

TEST_F(PreferenceStoreTest, SaveKeepsThePreviousFileAsBackupAndLeavesNoTemporary) {
  PreferenceStore store;
  store.Open(folder.Path());
  store.SetInt("Coins", 1);
  ASSERT_TRUE(store.Save());
  // The first save finds no earlier file to keep. The second one does, so afterwards the backup
  // holds 1 while the main file holds 2.
  store.SetInt("Coins", 2);
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(fs::exists(folder.Path() / PreferenceStore::kTemporaryName));
  PreferenceMap backup;
  std::string error;
  ASSERT_TRUE(PreferenceFile::Parse(ReadAll(BackupFile()), backup, error)) << error;
  EXPECT_EQ(backup.at("Coins").intValue, 1);
}

// The web build copies the folder to browser storage from this listener: it must hear of every
// save that reached the disk, and of no other.
TEST_F(PreferenceStoreTest, SavedListenerHearsOnlySavesThatReachedTheDisk) {
  int heard = 0;
  PreferenceStore::SetSavedListener([&heard] { ++heard; });
  PreferenceStore store;
  store.Open(folder.Path());
  store.SetInt("Coins", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(heard, 1);
  ASSERT_TRUE(store.Save());  // nothing new: no write, nothing to copy
  EXPECT_EQ(heard, 1);
  store.SetInt("Coins", 2);
  // This save is stopped after the backup step and returns false, so the listener stays silent.
  // The same value 2 is still unsaved and is announced once, when the retry completes.
  PreferenceStore::SetCrashPointForTests(PreferenceStore::CrashPoint::AfterBackupMoved);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(heard, 1);
  PreferenceStore::SetCrashPointForTests(std::nullopt);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(heard, 2);
  // The static listener refers to the local counter, so it has to be cleared before the counter
  // goes out of scope.
  PreferenceStore::SetSavedListener(nullptr);
}

// A crash at either point of the save leaves the last completed save readable.
TEST_F(PreferenceStoreTest, CrashDuringSaveLeavesTheLastSavedValuesReadable) {
  for (const auto point : {PreferenceStore::CrashPoint::AfterTemporaryWritten,
                           PreferenceStore::CrashPoint::AfterBackupMoved}) {
    SCOPED_TRACE(static_cast<int>(point));
    // Each crash point gets its own folder, so leftovers of the first crash cannot influence the
    // second.
    test::TempFolder crashFolder;
    {
      PreferenceStore store;
      store.Open(crashFolder.Path());
      store.SetInt("Coins", 100);
      ASSERT_TRUE(store.Save());
      store.SetInt("Coins", 200);
      ASSERT_TRUE(store.Save());
      // With 100 and 200 saved and 300 interrupted, the restart must read 200: 100 would mean
      // falling back too far, and 300 would mean the stopped save counted.
      store.SetInt("Coins", 300);
      PreferenceStore::SetCrashPointForTests(point);
      EXPECT_FALSE(store.Save());
      // The "dead" process's store goes away with the crash point still set, so its final
      // save stops at the same place.
    }
    // Must come after the block above has destroyed its store: cleared any earlier, the
    // destructor's save would run to the end and write 300.
    PreferenceStore::SetCrashPointForTests(std::nullopt);
    ErrorLines errors;
    PreferenceStore restarted;
    restarted.Open(crashFolder.Path());
    EXPECT_EQ(restarted.GetInt("Coins"), 200);
    // Saving after the recovery works and replaces the leftovers.
    restarted.SetInt("Coins", 400);
    ASSERT_TRUE(restarted.Save());
    PreferenceStore again;
    again.Open(crashFolder.Path());
    EXPECT_EQ(again.GetInt("Coins"), 400);
  }
}

// One kind of damage: the content becomes the main file byte for byte, and the name becomes part
// of the test's name. The content is a std::string so that it can hold zero bytes.
struct DamagedCase {
  const char* name;
  std::string content;
};

class DamagedFileTest : public PreferenceStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFileTest, FallsBackToTheGoodBackupAndKeepsTheDamagedFile) {
  {
    PreferenceStore store;
    store.Open(folder.Path());
    store.SetInt("Coins", 111);
    ASSERT_TRUE(store.Save());
    store.SetInt("Coins", 222);
    ASSERT_TRUE(store.Save());  // backup now holds 111
  }
  // The first store is already gone with nothing unsaved, so no later save of its own can
  // overwrite this content.
  WriteAll(MainFile(), GetParam().content);

  ErrorLines errors;
  PreferenceStore store;
  store.Open(folder.Path());
  EXPECT_EQ(store.GetInt("Coins"), 111);
  // Damage and recovery from the backup together give a single error line.
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("damaged"), std::string::npos) << errors.lines[0];

  const auto damaged = DamagedCopies(folder.Path());
  ASSERT_EQ(damaged.size(), 1u);
  EXPECT_EQ(ReadAll(damaged[0]), GetParam().content);
  store.SetInt("Coins", 333);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadAll(damaged[0]), GetParam().content);  // the first flush did not touch it
}

TEST_P(DamagedFileTest, StartsEmptyWhenThereIsNoBackup) {
  WriteAll(MainFile(), GetParam().content);
  ErrorLines errors;
  PreferenceStore store;
  store.Open(folder.Path());
  // Several cases name Coins in their text, so this also checks that no half-read entry is kept.
  EXPECT_FALSE(store.HasKey("Coins"));
  EXPECT_EQ(errors.lines.size(), 1u);
  EXPECT_EQ(DamagedCopies(folder.Path()).size(), 1u);
}

// Puts a correct format and version around the given values text, so a case built with it is
// rejected for what the values hold and not for its header.
std::string ValidWith(const std::string& values) {
  return R"({"format":"jetwash-prefs","version":1,"values":)" + values + "}";
}

// Truncated keeps 40 characters, which ends just inside the name "values". IntTooLarge is
// INT32_MAX + 1, and 1e300 fits a double but not a float, whose limit is about 3.4e38. The binary
// cases pass a length because a zero byte would otherwise end the literal. The names feed gtest's
// test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFileTest,
    ::testing::Values(DamagedCase{"Empty", ""},
                      DamagedCase{"Truncated", ValidWith(R"({"Coins":{"int":5}})").substr(0, 40)},
                      DamagedCase{"NotJson", "Coins=5\n"},
                      DamagedCase{"Binary", std::string("\x00\xff\x10prefs", 8)},
                      DamagedCase{"ArrayRoot", "[1,2,3]"},
                      DamagedCase{"WrongFormat", R"({"format":"other","version":1,"values":{}})"},
                      DamagedCase{"VersionZero", R"({"format":"jetwash-prefs","version":0,"values":{}})"},
                      DamagedCase{"RandomBytes", std::string("\x7b\x22\x9c\x03\xe2\x28\xa1\x5d\x00\x81\x7f\xfe\x22\x3a", 14)},
                      DamagedCase{"IntAsText", ValidWith(R"({"Coins":{"int":"5"}})")},
                      DamagedCase{"IntTooLarge", ValidWith(R"({"Coins":{"int":2147483648}})")},
                      DamagedCase{"IntFraction", ValidWith(R"({"Coins":{"int":1.5}})")},
                      DamagedCase{"FloatOutOfRange", ValidWith(R"({"V":{"float":1e300}})")},
                      DamagedCase{"TextAsNumber", ValidWith(R"({"Name":{"text":3}})")},
                      DamagedCase{"UnknownSlot", ValidWith(R"({"Coins":{"integer":5}})")},
                      DamagedCase{"EntryNotObject", ValidWith(R"({"Coins":5})")},
                      DamagedCase{"EntryWithoutSlot", ValidWith(R"({"Coins":{}})")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, AFolderInPlaceOfTheFileCountsAsDamaged) {
  fs::create_directory(MainFile());
  ErrorLines errors;
  PreferenceStore store;
  store.Open(folder.Path());
  EXPECT_EQ(errors.lines.size(), 1u);
  store.SetInt("a", 1);
  // A regular file cannot be renamed over a directory, so the folder has to be moved out of the
  // way before the main file can take its place.
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(fs::is_regular_file(MainFile()));
}

TEST_F(PreferenceStoreTest, BothFilesDamagedStartsEmptyAndKeepsBoth) {
  WriteAll(MainFile(), "{");
  WriteAll(BackupFile(), "}");
  ErrorLines errors;
  PreferenceStore store;
  store.Open(folder.Path());
  EXPECT_FALSE(store.HasKey("Coins"));
  // Two files are set aside, yet the failed opening is reported in one line.
  EXPECT_EQ(errors.lines.size(), 1u);
  EXPECT_EQ(DamagedCopies(folder.Path()).size(), 2u);
}

TEST_F(PreferenceStoreTest, FailedWriteKeepsValuesAndTheNextSaveRetries) {
  const fs::path data = folder.Path() / "data";
  PreferenceStore store;
  store.Open(data);
  // The change has to be pending before the folder is replaced: with nothing new to save, Save
  // would return true without writing.
  store.SetInt("Coins", 42);
  // The data folder turns into a file: nothing can be written there.
  fs::remove_all(data);
  WriteAll(data, "in the way");

  ErrorLines errors;
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(errors.lines.size(), 1u);
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(store.GetInt("Coins"), 42);

  // This leaves no data folder at all, so the retry also has to create it again.
  fs::remove(data);
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.HasUnsavedChanges());
  PreferenceStore reopened;
  reopened.Open(data);
  EXPECT_EQ(reopened.GetInt("Coins"), 42);
}

// A newer game's file: what this version knows is used, the rest goes back to disk unchanged.
TEST_F(PreferenceStoreTest, ANewerVersionsFileIsReadAndItsUnknownPartsKept) {
  // In a version 1 file, an int given as text or an unknown slot counts as damage (IntAsText and
  // UnknownSlot above). Here the higher version makes the store keep such parts aside and use the
  // rest.
  WriteAll(MainFile(), R"({"format":"jetwash-prefs","version":7,"values":{
      "Coins":{"int":321,"decimal":"321.5"},
      "Gems":{"int":"many"},
      "SeasonPass":{"struct":{"tier":3}},
      "Name":{"text":"Ann"}}})");
  {
    ErrorLines errors;
    PreferenceStore store;
    store.Open(folder.Path());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("newer version"), std::string::npos) << errors.lines[0];
    EXPECT_EQ(store.GetInt("Coins"), 321);
    EXPECT_EQ(store.GetString("Name"), "Ann");
    EXPECT_EQ(store.GetInt("Gems", 10), 10);  // a type this version cannot read
    // The key counts as present although none of its slots can be read by this version.
    EXPECT_TRUE(store.HasKey("SeasonPass"));
    EXPECT_TRUE(DamagedCopies(folder.Path()).empty());
    store.SetInt("Coins", 400);
    ASSERT_TRUE(store.Save());
  }
  PreferenceMap saved;
  std::string error;
  int version = 0;
  ASSERT_TRUE(PreferenceFile::Parse(ReadAll(MainFile()), saved, error, &version)) << error;
  // The store writes back the version it found, not its own, so the newer game still recognises
  // the file as its own kind.
  EXPECT_EQ(version, 7);
  EXPECT_EQ(saved.at("Coins").intValue, 400);
  // otherSlots holds the JSON text of a value, so a string keeps its quotes and an object its
  // braces. Setting the int of Coins to 400 left this neighbouring slot alone.
  EXPECT_EQ(saved.at("Coins").otherSlots.at("decimal"), "\"321.5\"");
  EXPECT_EQ(saved.at("Gems").otherSlots.at("int"), "\"many\"");
  EXPECT_EQ(saved.at("SeasonPass").otherSlots.at("struct"), R"({"tier":3})");
  EXPECT_EQ(saved.at("Name").textValue, "Ann");
}

TEST_F(PreferenceStoreTest, ARepeatedSaveFailureIsReportedOnce) {
  const fs::path data = folder.Path() / "data";
  PreferenceStore store;
  store.Open(data);
  fs::remove_all(data);
  WriteAll(data, "in the way");
  ErrorLines errors;
  // A new value each round keeps a change pending, so all five saves are real attempts. Only the
  // first is logged, and memory ends with the last value, 4.
  for (int i = 0; i < 5; ++i) {
    store.SetInt("Coins", i);
    EXPECT_FALSE(store.Save());
  }
  EXPECT_EQ(errors.lines.size(), 1u);
  EXPECT_EQ(store.GetInt("Coins"), 4);
}

// The main file is never missing, so a restart after any crash reads it without complaint.
TEST_F(PreferenceStoreTest, TheMainFileStaysInPlaceWhileTheBackupIsKept) {
  PreferenceStore store;
  store.Open(folder.Path());
  store.SetInt("Coins", 1);
  ASSERT_TRUE(store.Save());
  store.SetInt("Coins", 2);
  PreferenceStore::SetCrashPointForTests(PreferenceStore::CrashPoint::AfterBackupMoved);
  EXPECT_FALSE(store.Save());
  PreferenceStore::SetCrashPointForTests(std::nullopt);
  EXPECT_TRUE(fs::is_regular_file(MainFile()));
  EXPECT_TRUE(fs::is_regular_file(BackupFile()));
  // Created after the stopped save, so only lines from the restart count. The first store still
  // holds 2 unsaved, but it is destroyed after the checks and cannot disturb them.
  ErrorLines errors;
  PreferenceStore restarted;
  restarted.Open(folder.Path());
  EXPECT_EQ(restarted.GetInt("Coins"), 1);
  EXPECT_TRUE(errors.lines.empty());
}

TEST_F(PreferenceStoreTest, OpenReplacesTheValuesWithTheNewFolders) {
  test::TempFolder other;
  PreferenceStore store;
  store.Open(folder.Path());
  store.SetInt("a", 1);
  // Moving on saves the pending 1 to the old folder before the values are replaced; in the reverse
  // order it would be lost.
  store.Open(other.Path());
  EXPECT_FALSE(store.HasKey("a"));
  store.Open(folder.Path());
  EXPECT_EQ(store.GetInt("a"), 1);  // saved when the store moved on
}

}  // namespace
}  // namespace jw
