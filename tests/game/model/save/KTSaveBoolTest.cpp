/*
 * Checks the single saved values (bool, int, float and text) against the raw store. A value reads
 * the store on its first Value() and then answers from its own cache until ResetKTSaveClasses
 * makes it read again. Copies and short-lived objects have to join and leave that reset as well.
 */
#include "game/model/save/KTSaveBool.h"

#include "game/model/save/KTSaveFloat.h"
#include "game/model/save/KTSaveInt.h"
#include "game/model/save/KTSaveString.h"
#include "tests/game/model/save/PersistenceFixture.h"

namespace {

using KTSaveBoolTest = jw::test::PersistenceFixture;

TEST_F(KTSaveBoolTest, StoredAsOneOrZeroAndOnlyOneReadsTrue) {
  KTSaveBool flag("Flag", true);
  EXPECT_TRUE(flag.Value());  // nothing stored: the default
  flag.SetValue(false);
  EXPECT_EQ(Store().GetInt("Flag", -1), 0);
  flag.SetValue(true);
  EXPECT_EQ(Store().GetInt("Flag", -1), 1);

  // The key exists, so the default of true no longer applies, and an integer other than 1 reads as
  // false.
  for (const int stored : {2, -1, 0}) {
    Store().SetInt("Flag", stored);
    KTSaveUtility::ResetKTSaveClasses();
    EXPECT_FALSE(flag.Value()) << stored;
  }
}

TEST_F(KTSaveBoolTest, ReadsTheStoreOnceUntilAReset) {
  KTSaveInt coins("Coins", 160);
  EXPECT_EQ(coins.Value(), 160);
  Store().SetInt("Coins", 5);
  // A second object on the same key writes to the store but does not touch the cache of coins,
  // which turns to 7 only after the reset.
  KTSaveInt second("Coins", 0);
  second.SetValue(7);
  EXPECT_EQ(coins.Value(), 160);  // cached
  KTSaveUtility::ResetKTSaveClasses();
  EXPECT_EQ(coins.Value(), 7);
}

TEST_F(KTSaveBoolTest, AWriteBeforeAnyReadIsLoadedBackFromTheStore) {
  KTSaveFloat volume("Volume", 1.0f);
  // SetValue does not mark an unread value as loaded, so 0.25 reaches the store but is not what
  // the first read returns.
  volume.SetValue(0.25f);
  Store().SetFloat("Volume", 0.5f);  // the next read is the first, so it goes to the store
  EXPECT_EQ(volume.Value(), 0.5f);

  KTSaveString name("Name", "default");
  name.SetValue("player");
  EXPECT_EQ(name.Value(), "player");
  EXPECT_EQ(Store().GetString("Name"), "player");
}

TEST_F(KTSaveBoolTest, ShortLivedValuesLeaveTheResetBroadcast) {
  const size_t before = KTSaveUtility::ResetIsLoadedCount();
  {
    KTSaveBool a("ToolA", false);
    KTSaveBool copy = a;
    // The copy registers itself for the reset too, hence two more. Both must leave when they are
    // destroyed, or the broadcast would keep entries for dead objects.
    EXPECT_EQ(KTSaveUtility::ResetIsLoadedCount(), before + 2);
  }
  EXPECT_EQ(KTSaveUtility::ResetIsLoadedCount(), before);
}

TEST_F(KTSaveBoolTest, ACopyIsResetToo) {
  KTSaveInt original("N", 1);
  EXPECT_EQ(original.Value(), 1);
  KTSaveInt copy = original;
  Store().SetInt("N", 9);
  // The copy takes over the loaded state along with the value, so it answers 1 although the store
  // already holds 9.
  EXPECT_EQ(copy.Value(), 1);
  KTSaveUtility::ResetKTSaveClasses();
  EXPECT_EQ(copy.Value(), 9);
  EXPECT_EQ(original.Value(), 9);
}

}  // namespace
