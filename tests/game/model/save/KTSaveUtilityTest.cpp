/*
 * Checks what the saved value classes have in common: the exact form each one puts into the store,
 * the reset that makes them read again, and the flush to disk. SetValue changes the store in
 * memory and SaveAll writes it to the file. While a KTSave::FlushBatch is alive that write waits
 * until the outermost batch ends. FlushRecorder keeps a copy of each written file, so the batch
 * test can count the writes and look inside them.
 */
#include "game/model/save/KTSaveUtility.h"

#include "game/model/save/KTSaveArray.h"
#include "game/model/save/KTSaveBool.h"
#include "game/model/save/KTSaveClass.h"
#include "game/model/save/KTSaveDateTime.h"
#include "game/model/save/KTSaveEnum.h"
#include "game/model/save/KTSaveFloat.h"
#include "game/model/save/KTSaveInt.h"
#include "game/model/save/KTSaveList.h"
#include "game/model/save/KTSaveString.h"
#include "tests/game/model/save/FlushRecorder.h"
#include "tests/game/model/save/PersistenceFixture.h"

namespace {

enum class Mode { Off, On };

}  // namespace

template <>
struct KTSaveEnumTraits<Mode> {
  static constexpr KTSaveEnumMember<Mode> members[] = {{Mode::Off, "Off"}, {Mode::On, "On"}};
};

namespace {

struct Pair {
  int a = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Pair, a)

using KTSaveUtilityTest = jw::test::PersistenceFixture;

// The stored form of every class, read back from the raw store: key, slot and exact text.
TEST_F(KTSaveUtilityTest, StoredFormsOfEveryClass) {
  // Each object is a temporary that is gone at the end of its line, so the checks below see the
  // store and no cache.
  KTSaveInt("I", 0).SetValue(-12);
  KTSaveFloat("F", 0).SetValue(0.75f);
  KTSaveBool("B", false).SetValue(true);
  KTSaveString("S", "").SetValue("hello");
  KTSaveDateTime("D").SetValue(jw::DateTime::FromParts(2024, 3, 5, 7, 8, 9, 0, jw::DateTimeKind::Utc));
  KTSaveEnum<Mode>("E").SetValue(Mode::On);
  KTSaveArray<int32_t>("A").SetValue({1, 2});
  KTSaveList<std::string>("L").SetValue({"", "x"});
  KTSaveClass<Pair>("C").SetValue({3});

  EXPECT_EQ(Store().GetInt("I"), -12);
  EXPECT_EQ(Store().GetFloat("F"), 0.75f);
  EXPECT_EQ(Store().GetInt("B"), 1);
  EXPECT_EQ(Store().GetString("S"), "hello");
  EXPECT_EQ(Store().GetString("DDate"), "2024:3:5:7:8:9");
  EXPECT_EQ(Store().GetString("E"), "On");
  EXPECT_EQ(Store().GetString("A"), "1,2");
  EXPECT_EQ(Store().GetString("L"), " ,x");
  EXPECT_EQ(Store().GetString("C"), R"({"a":3})");
  // Nothing lands in another slot.
  EXPECT_FALSE(Store().HasKey("D"));
  // The key exists, but GetString looks only at the text slot, so the fallback comes back.
  EXPECT_EQ(Store().GetString("I", "none"), "none");
  EXPECT_EQ(Store().GetString("B", "none"), "none");
}

TEST_F(KTSaveUtilityTest, ResetMakesEveryValueReadAgain) {
  KTSaveInt i("I", 0);
  KTSaveString s("S", "");
  KTSaveArray<int32_t> a("A");
  (void)i.Value(), (void)s.Value(), (void)a.Value();
  // These writes go straight to the store, past the loaded objects, so i keeps answering 0 until
  // the reset.
  Store().SetInt("I", 4);
  Store().SetString("S", "new");
  Store().SetString("A", "9");
  EXPECT_EQ(i.Value(), 0);
  KTSaveUtility::ResetKTSaveClasses();
  EXPECT_EQ(i.Value(), 4);
  EXPECT_EQ(s.Value(), "new");
  EXPECT_EQ(a.Value(), (std::vector<int32_t>{9}));
}

TEST_F(KTSaveUtilityTest, ConstructionDoesNotTouchTheStore) {
  Store().SetInt("I", 1);
  KTSaveInt i("I", 0);
  // The store changes between construction and the first read; a constructor that read early would
  // have cached 1.
  Store().SetInt("I", 2);
  EXPECT_EQ(i.Value(), 2);
}

TEST_F(KTSaveUtilityTest, SaveAllFlushesTheStore) {
  KTSaveInt("I", 0).SetValue(77);
  EXPECT_TRUE(KTSaveUtility::SaveAll());
  // OnDisk parses the file itself, so this shows that the value left the store's memory.
  EXPECT_EQ(OnDisk().at("I").intValue, 77);
}

// A purchase's writes inside a batch reach the disk as one file: a kill keeps both or neither.
TEST_F(KTSaveUtilityTest, ABatchTurnsItsFlushesIntoOneWriteAtItsEnd) {
  using jw::test::FlushRecorder;
  // It must be declared before the batch: the write happens in the destructor of outer, and the
  // recorder has to be listening then.
  FlushRecorder saves(folder.Path());
  {
    const KTSave::FlushBatch outer;
    KTSaveInt("Coins", 0).SetValue(5);
    // Inside a batch SaveAll still returns true, although the write is only put off.
    EXPECT_TRUE(KTSaveUtility::SaveAll());
    {
      const KTSave::FlushBatch inner;
      KTSaveBool("gun_red", false).SetValue(true);
      KTSaveUtility::SaveAll();
    }
    EXPECT_TRUE(saves.Files().empty());  // only the outermost end writes
    EXPECT_TRUE(Store().HasUnsavedChanges());
  }
  ASSERT_EQ(saves.Files().size(), 1u);
  EXPECT_EQ(FlushRecorder::Int(saves.Files()[0], "Coins"), 5);
  EXPECT_EQ(FlushRecorder::Int(saves.Files()[0], "gun_red"), 1);

  {
    const KTSave::FlushBatch quiet;  // nobody asks for a flush: nothing is written
    KTSaveInt("Level", 0).SetValue(3);
  }
  EXPECT_EQ(saves.Files().size(), 1u);
  EXPECT_TRUE(KTSaveUtility::SaveAll());  // outside a batch: at once
  ASSERT_EQ(saves.Files().size(), 2u);
  // The level set in the quiet batch stayed pending in the store and goes out with this later
  // flush.
  EXPECT_EQ(FlushRecorder::Int(saves.Files()[1], "Level"), 3);
}

}  // namespace
