/*
 * Checks the game's save entries from end to end: their first-run defaults, the store keys they
 * write, and when they reach the disk. Plain setters only change the store, while currency, tool
 * ownership and the sound and vibration switches flush at once. Currency changes are also recorded
 * as analytics events and announced through currencyUpdated. The entries cache what they read, so
 * a test that plants raw values after a read must call ResetKTSaveClasses before it reads them
 * through SaveData.
 */
#include "game/model/save/SaveData.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "game/model/services/KTCloudAnalytics.h"
#include "tests/support/game/ScriptedServices.h"
#include "tests/game/model/save/PersistenceFixture.h"

namespace {

// Adds an engine and scripted services to the store fixture. The analytics events SaveData sends
// can be looked up in services, which is new for each test, so event counts start from zero.
class SaveDataTest : public jw::test::PersistenceFixture {
 protected:
  jw::Engine engine;
  ScriptedServices services;
};

TEST_F(SaveDataTest, FreshInstallCatalogue) {
  // Later tests start from these two balances when they work out how much was earned or spent.
  EXPECT_EQ(SaveData::Coins(), 160);
  EXPECT_EQ(SaveData::Gems(), 10);
  EXPECT_TRUE(SaveData::SoundEnabled());
  EXPECT_TRUE(SaveData::VibrationEnabled());
  EXPECT_TRUE(SaveData::FirstOpen());
  EXPECT_EQ(SaveData::GameOpens(), 0);
  EXPECT_EQ(SaveData::RewardedVideosWatched(), 0);
  EXPECT_EQ(SaveData::CharacterSelected(), CharacterIds::Ids::Character1);
  EXPECT_EQ(SaveData::LastUnlockedLevel(), 0);
  EXPECT_EQ(SaveData::LastEquippedGunIndex(), 0);
  EXPECT_EQ(SaveData::LastEquippedNozzleIndex(), 0);
  EXPECT_FALSE(SaveData::IsLevelLocked(0));
  for (int level = 1; level < 10; ++level) EXPECT_TRUE(SaveData::IsLevelLocked(level)) << level;
  EXPECT_FALSE(SaveData::CompletedTutorial());
  EXPECT_FALSE(SaveData::HasCompletedToolMenuTutorial());
  EXPECT_FALSE(SaveData::HasCompletedTutorial());
  EXPECT_FALSE(SaveData::HasCompletedTurnOnWater());
  EXPECT_FALSE(SaveData::HasCompletedMovement());
  EXPECT_FALSE(SaveData::HasCompletedLookAround());
  EXPECT_FALSE(SaveData::HasCompletedEye());
}

// Every entry writes its own key in its own form.
TEST_F(SaveDataTest, EntriesUseTheirStoreKeys) {
  SaveData::SetFirstOpen(false);
  SaveData::SetGameOpens(3);
  SaveData::SetRewardedVideosWatched(4);
  SaveData::SetCompletedTutorial(true);
  SaveData::SetSoundEnabled(false);
  SaveData::SetVibrationEnabled(false);
  SaveData::SetCharacterSelected(CharacterIds::Ids::Character2);
  SaveData::SetLastUnlockedLevel(5);
  SaveData::SetLastEquippedGunIndex(6);
  SaveData::SetLastEquippedNozzleIndex(7);
  SaveData::SetHasCompletedToolMenuTutorial(true);
  SaveData::SetHasCompletedTutorial(true);
  SaveData::SetHasCompletedTurnOnWater(true);
  SaveData::SetHasCompletedMovement(true);
  SaveData::SetHasCompletedLookAround(true);
  SaveData::SetHasCompletedEye(true);
  const struct {
    const char* key;
    int value;
  } ints[] = {{"FirstOpen", 0},           {"GameOpens", 3},         {"RewardedVideosWatched", 4},
              {"CompletedTutorial", 1},   {"SoundEnabled", 0},      {"VibrationEnabled", 0},
              {"Level", 5},               {"EquippedGun", 6},       {"EquippedNozzle", 7},
              {"HasCompletedToolMenu", 1}, {"HasCompletedTutorial", 1}, {"HasCompletedTurnOnWater", 1},
              {"HasCompletedMovement", 1}, {"HasCompletedLookAround", 1}, {"HasCompletedEye", 1}};
  // The fallback -99 is none of the expected values, so a missing key cannot pass for a stored 0.
  for (const auto& e : ints) EXPECT_EQ(Store().GetInt(e.key, -99), e.value) << e.key;
  EXPECT_EQ(Store().GetString("CharacterSelected"), "Character2");
  // Plain setters do not flush.
  EXPECT_TRUE(Store().HasUnsavedChanges());
  // The sound and vibration setters above do flush, and a flush writes the whole store, so the
  // file already holds what was set before them. Level was set after them and is therefore still
  // missing.
  EXPECT_EQ(OnDisk().count("Level"), 0u);
}

TEST_F(SaveDataTest, StoredCharacterThatNamesNothingIsCharacter1) {
  // No reset is needed here: SetUp has just cleared the caches and nothing has read this entry
  // since.
  Store().SetString("CharacterSelected", "Character9");
  EXPECT_EQ(SaveData::CharacterSelected(), CharacterIds::Ids::Character1);
}

// The text has one character per level: 0 is unlocked, 1 is locked, and a level past its end
// counts as locked. Unlocking level 3 on a fresh save fills levels 1 and 2 with 1 and puts 0 at
// index 3, giving "0110". Unlocking level 1 then changes only its own character.
TEST_F(SaveDataTest, LevelLockText) {
  SaveData::UnlockLevel(3);
  EXPECT_EQ(SaveData::LevelUnlockString(), "0110");
  EXPECT_EQ(Store().GetString("LevelUnlockString"), "0110");
  EXPECT_FALSE(SaveData::IsLevelLocked(0));
  EXPECT_TRUE(SaveData::IsLevelLocked(1));
  EXPECT_TRUE(SaveData::IsLevelLocked(2));
  EXPECT_FALSE(SaveData::IsLevelLocked(3));
  EXPECT_TRUE(SaveData::IsLevelLocked(4));
  SaveData::UnlockLevel(1);
  EXPECT_EQ(SaveData::LevelUnlockString(), "0010");
}

TEST_F(SaveDataTest, LockTextEdgeCases) {
  // A level outside the text is locked: 0 in "", 1 in "0", and -1 in any case. Inside the text an
  // unknown character such as x does not lock.
  const struct {
    const char* text;
    int level;
    bool locked;
  } cases[] = {{"", 0, true}, {"0", 1, true}, {"1", 0, true}, {"x", 0, false}, {"01", -1, true}};
  for (const auto& c : cases) {
    Store().SetString("LevelUnlockString", c.text);
    KTSaveUtility::ResetKTSaveClasses();
    EXPECT_EQ(SaveData::IsLevelLocked(c.level), c.locked) << '"' << c.text << "\" " << c.level;
  }
  Store().SetString("LevelUnlockString", "");
  KTSaveUtility::ResetKTSaveClasses();
  // With an empty text there is no gap to fill, so level 0 adds just its own character.
  SaveData::UnlockLevel(0);
  EXPECT_EQ(SaveData::LevelUnlockString(), "0");
}

TEST_F(SaveDataTest, CoinSetterRecordsBroadcastsAndFlushes) {
  int broadcasts = 0;
  SaveData::currencyUpdated.Subscribe([&] { ++broadcasts; });

  SaveData::SetCoins(100);
  auto spends = services.EventsNamed(KTCloudAnalytics::kSpendCurrencyEvent);
  ASSERT_EQ(spends.size(), 1u);
  EXPECT_EQ(*spends[0].Find("virtual_currency_name"), KTAnalyticsParameter::ValueType(std::string("Coins")));
  // The record carries the size of the change, 160 - 100 = 60, as a positive number; the event
  // name tells spending from earning.
  EXPECT_EQ(*spends[0].Find("value"), KTAnalyticsParameter::ValueType(int64_t{60}));
  EXPECT_EQ(broadcasts, 1);
  EXPECT_FALSE(Store().HasUnsavedChanges());
  EXPECT_EQ(OnDisk().at("Coins").intValue, 100);

  SaveData::SetCoins(100);  // unchanged: nothing recorded, still broadcast and flushed
  EXPECT_EQ(services.AnalyticsEvents().size(), 1u);
  EXPECT_EQ(broadcasts, 2);

  SaveData::SetLastEquippedGunIndex(2);
  SaveData::SetCoins(130);
  auto earns = services.EventsNamed(KTCloudAnalytics::kEarnCurrencyEvent);
  ASSERT_EQ(earns.size(), 1u);
  EXPECT_EQ(*earns[0].Find("value"), KTAnalyticsParameter::ValueType(int64_t{30}));
  EXPECT_EQ(broadcasts, 3);
  EXPECT_EQ(OnDisk().at("EquippedGun").intValue, 2);  // the flush takes everything along
}

TEST_F(SaveDataTest, GemSetterUsesItsOwnCurrencyName) {
  SaveData::SetGems(25);
  const auto earns = services.EventsNamed(KTCloudAnalytics::kEarnCurrencyEvent);
  ASSERT_EQ(earns.size(), 1u);
  EXPECT_EQ(*earns[0].Find("virtual_currency_name"), KTAnalyticsParameter::ValueType(std::string("Gems")));
  // Gems start at 10, so setting 25 is an earning of 15.
  EXPECT_EQ(*earns[0].Find("value"), KTAnalyticsParameter::ValueType(int64_t{15}));
  EXPECT_EQ(OnDisk().at("Gems").intValue, 25);
}

// From INT32_MIN to INT32_MAX is a step of 4294967295, which no int can hold, so the difference
// has to be taken in 64 bits. The first call is a spend, which leaves one earning to find.
TEST_F(SaveDataTest, HugeCurrencySwingsDoNotOverflow) {
  SaveData::SetCoins(INT32_MIN);
  SaveData::SetCoins(INT32_MAX);
  const auto earns = services.EventsNamed(KTCloudAnalytics::kEarnCurrencyEvent);
  ASSERT_EQ(earns.size(), 1u);
  EXPECT_EQ(*earns[0].Find("value"), KTAnalyticsParameter::ValueType(int64_t{4294967295LL}));
}

// A total that would pass an int limit stays at it, for both currencies; the record is of
// what really changed.
TEST_F(SaveDataTest, EarningAndSpendingStopAtTheIntLimits) {
  constexpr int kMax = INT32_MAX, kMin = INT32_MIN;
  // The records count what the balance really moved, not what was asked for: 2147483600 + 100
  // stops at 2147483647, an earning of 47, and a spend of 100 from ten above the bottom moves only
  // 10. For the huge amount, 5 + INT64_MAX does not fit even 64 bits, so the limit has to be
  // applied without forming that plain sum.
  const struct {
    const char* what;
    int before;
    int64_t amount;
    int after;
    // These are 64-bit because a spend from 0 down to INT32_MIN is 2147483648, one more than an
    // int can hold.
    int64_t earned, spent;  // analytics values, 0 for no record
  } cases[] = {
      {"the reported wrap: +100 near the top", 2147483600, 100, kMax, 47, 0},
      {"at the top already", kMax, 1, kMax, 0, 0},
      {"a huge amount", 5, INT64_MAX, kMax, kMax - 5, 0},
      {"spending below the bottom", kMin + 10, -100, kMin, 0, 10},
      {"a huge spend", 0, INT64_MIN, kMin, 0, int64_t{0} - kMin},
      {"an ordinary earning", 160, 100, 260, 100, 0},
      {"an ordinary spend", 160, -60, 100, 0, 60},
  };
  for (const bool gems : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(gems ? "gems, " : "coins, ") + c.what);
      if (gems) SaveData::SetGems(c.before);
      else SaveData::SetCoins(c.before);
      // Setting the starting balance can record an event of its own, which must be gone before the
      // events of the add are counted.
      services.ClearAnalytics();
      if (gems) SaveData::AddGems(c.amount);
      else SaveData::AddCoins(c.amount);
      EXPECT_EQ(gems ? SaveData::Gems() : SaveData::Coins(), c.after);
      EXPECT_EQ(OnDisk().at(gems ? "Gems" : "Coins").intValue, c.after);
      const auto earns = services.EventsNamed(KTCloudAnalytics::kEarnCurrencyEvent);
      const auto spends = services.EventsNamed(KTCloudAnalytics::kSpendCurrencyEvent);
      ASSERT_EQ(earns.size(), c.earned != 0 ? 1u : 0u);
      ASSERT_EQ(spends.size(), c.spent != 0 ? 1u : 0u);
      if (c.earned != 0) EXPECT_EQ(*earns[0].Find("value"), KTAnalyticsParameter::ValueType(c.earned));
      if (c.spent != 0) EXPECT_EQ(*spends[0].Find("value"), KTAnalyticsParameter::ValueType(c.spent));
    }
  }
}

// PLAY starts the last unlocked level; from a negative one it would start nothing.
TEST_F(SaveDataTest, AStoredNegativeLevelReadsAsZero) {
  // 2147483648 does not fit an int, so the lowest int is written as a difference and not as a
  // negated literal.
  for (const int stored : {-1, -2147483647 - 1}) {
    Store().SetInt("Level", stored);
    KTSaveUtility::ResetKTSaveClasses();
    EXPECT_EQ(SaveData::LastUnlockedLevel(), 0) << stored;
  }
  Store().SetInt("Level", 4);
  KTSaveUtility::ResetKTSaveClasses();
  EXPECT_EQ(SaveData::LastUnlockedLevel(), 4);
}

// The tool's id is the store key itself, without a prefix. An id equal to another entry's key,
// such as "Level", would share that entry's slot.
TEST_F(SaveDataTest, ToolOwnershipPersistsUnderTheBareId) {
  EXPECT_FALSE(SaveData::GetToolOwnship("gun_red").Value());
  SaveData::SetToolOwnship("gun_red");
  EXPECT_TRUE(SaveData::GetToolOwnship("gun_red").Value());
  EXPECT_EQ(OnDisk().at("gun_red").intValue, 1);

  // "Restart": a new process opens the same folder.
  Store().Close();
  ASSERT_TRUE(Store().Open(folder.Path()));
  // Reopening the store is not enough to act as a new process: the saved values still hold what
  // they cached, and only the reset makes them read the reopened file.
  KTSaveUtility::ResetKTSaveClasses();
  EXPECT_TRUE(SaveData::GetToolOwnship("gun_red").Value());
  EXPECT_FALSE(SaveData::GetToolOwnship("gun_blue").Value());
}

// A level's best time: none until finished, then only a faster finish replaces it, kept by
// level index in one saved list that grows as needed; nonsense times are refused.
TEST_F(SaveDataTest, BestTimesKeepTheFastestFinishPerLevel) {
  EXPECT_EQ(SaveData::LevelBestTime(0), 0.0f);
  EXPECT_EQ(SaveData::LevelBestTime(-1), 0.0f);
  EXPECT_TRUE(SaveData::RecordLevelTime(2, 300.5f));
  // Recording level 2 grows the list to three places. The gaps hold 0, which is also what a level
  // without a time reads as.
  EXPECT_EQ(Store().GetString("LevelBestTimes"), "0,0,300.5");
  EXPECT_EQ(SaveData::LevelBestTime(2), 300.5f);
  EXPECT_EQ(SaveData::LevelBestTime(0), 0.0f);
  EXPECT_EQ(SaveData::LevelBestTime(3), 0.0f);
  // The result tells whether the time became the new best; a slower or an equal one did not.
  EXPECT_FALSE(SaveData::RecordLevelTime(2, 301.0f));
  EXPECT_FALSE(SaveData::RecordLevelTime(2, 300.5f));
  EXPECT_TRUE(SaveData::RecordLevelTime(2, 250.0f));
  EXPECT_TRUE(SaveData::RecordLevelTime(0, 90.0f));
  // Refusing only times <= 0 would let NaN through, since it fails every ordered comparison, and
  // accepting all times > 0 would let infinity in. Level 1 keeps its 0 in the stored text below.
  for (const float bad : {0.0f, -5.0f, std::nanf(""), INFINITY}) EXPECT_FALSE(SaveData::RecordLevelTime(1, bad)) << bad;
  EXPECT_FALSE(SaveData::RecordLevelTime(-1, 10.0f));
  EXPECT_EQ(Store().GetString("LevelBestTimes"), "90,0,250");
  // Read back as a later run reads it.
  KTSaveUtility::ResetKTSaveClasses();
  EXPECT_EQ(SaveData::LevelBestTime(2), 250.0f);
  EXPECT_EQ(SaveData::LevelBestTime(0), 90.0f);
}

// A damaged list is no crash: it reads as no times, and the next finish starts it again.
TEST_F(SaveDataTest, DamagedBestTimesReadAsNone) {
  // One bad piece spoils the whole list, so even the readable 12 and 40 are not used.
  Store().SetString("LevelBestTimes", "12,banana,40");
  KTSaveUtility::ResetKTSaveClasses();
  EXPECT_EQ(SaveData::LevelBestTime(0), 0.0f);
  EXPECT_EQ(SaveData::LevelBestTime(2), 0.0f);
  EXPECT_TRUE(SaveData::RecordLevelTime(1, 33.0f));
  // The new list starts from nothing: level 0 is filled with 0, and the old 12 and 40 are gone.
  EXPECT_EQ(Store().GetString("LevelBestTimes"), "0,33");
}

// The settings menu's switches reach the disk at once.
TEST_F(SaveDataTest, SettingsAreFlushedWhenChanged) {
  SaveData::SetSoundEnabled(false);
  EXPECT_FALSE(Store().HasUnsavedChanges());
  EXPECT_EQ(OnDisk().at("SoundEnabled").intValue, 0);
  SaveData::SetVibrationEnabled(false);
  EXPECT_FALSE(Store().HasUnsavedChanges());
  EXPECT_EQ(OnDisk().at("VibrationEnabled").intValue, 0);
}

TEST_F(SaveDataTest, SaveAllFlushesPlainSetters) {
  // This setter does not write the file by itself, so a caller that needs the change to outlast
  // the process must follow it with a flush.
  SaveData::SetHasCompletedEye(true);
  SaveData::UnlockLevel(2);
  SaveData::SaveAll();
  const auto disk = OnDisk();
  EXPECT_EQ(disk.at("HasCompletedEye").intValue, 1);
  // Unlocking level 2 on a fresh save fills level 1 in as locked, hence "010".
  EXPECT_EQ(disk.at("LevelUnlockString").textValue, "010");
}

}  // namespace
