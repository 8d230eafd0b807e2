// The catalogue of everything the player keeps between runs: currencies, settings, level
// locks, equipped tools, tool ownership and tutorial progress. Each entry is a saved value
// behind a static getter/setter pair (`Coins()` / `SetCoins(v)`); the values belong to the
// current engine's game (its GameContext), are created on its first use of SaveData and read
// the store lazily, so a fresh engine reads the store afresh.
//
// Setters write into the store without flushing, except SetCoins and SetGems, which record
// the spend or earning with analytics, raise currencyUpdated and flush; SetToolOwnship and
// SaveAll flush too (a KTSave::FlushBatch makes those one write). Main thread only.
// Every earning and spending goes through AddCoins and AddGems, which stop at the int limits:
// a total never wraps round to the other end.
#pragma once

#include <cstdint>
#include <string>

#include "game/model/GameContext.h"
#include "game/model/economy/CharacterIds.h"
#include "game/model/save/KTSaveBool.h"
#include "game/model/save/KTSaveEnum.h"
#include "game/model/save/KTSaveInt.h"

template <>
struct KTSaveEnumTraits<CharacterIds::Ids> {
  static constexpr KTSaveEnumMember<CharacterIds::Ids> members[] = {
      {CharacterIds::Ids::Character1, "Character1"},
      {CharacterIds::Ids::Character2, "Character2"},
  };
};

class SaveData {
 public:
  // What a fresh install holds.
  static constexpr int kStartingGems = 10;

  // Raised after every write of Coins or Gems.
  static const jetwash::GameContext::Event<> currencyUpdated;

  static bool FirstOpen();
  static void SetFirstOpen(bool value);
  static int GameOpens();
  static void SetGameOpens(int value);
  static int RewardedVideosWatched();
  static void SetRewardedVideosWatched(int value);
  static bool CompletedTutorial();
  static void SetCompletedTutorial(bool value);
  static bool SoundEnabled();
  // The switches flush the store (a switch stays as the player left it).
  static void SetSoundEnabled(bool value);
  // The music alone; the sound switch above silences it too.
  static bool MusicEnabled();
  static void SetMusicEnabled(bool value);
  static bool VibrationEnabled();
  static void SetVibrationEnabled(bool value);
  static int Coins();
  static void SetCoins(int value);
  static int Gems();
  static void SetGems(int value);
  // The total plus `amount` (negative to spend), held at the int limits.
  static void AddCoins(int64_t amount);
  static void AddGems(int64_t amount);
  static CharacterIds::Ids CharacterSelected();
  static void SetCharacterSelected(CharacterIds::Ids value);
  // A stored negative index reads as 0.
  static int LastUnlockedLevel();
  static void SetLastUnlockedLevel(int value);
  // LastUnlockedLevel as stored, for the start-up before any engine (and so any game) runs.
  static int StoredLastUnlockedLevel();
  static int LastEquippedGunIndex();
  static void SetLastEquippedGunIndex(int value);
  static int LastEquippedNozzleIndex();
  static void SetLastEquippedNozzleIndex(int value);
  static bool HasCompletedToolMenuTutorial();
  static void SetHasCompletedToolMenuTutorial(bool value);
  static bool HasCompletedTutorial();
  static void SetHasCompletedTutorial(bool value);
  static bool HasCompletedTurnOnWater();
  static void SetHasCompletedTurnOnWater(bool value);
  static bool HasCompletedMovement();
  static void SetHasCompletedMovement(bool value);
  static bool HasCompletedLookAround();
  static void SetHasCompletedLookAround(bool value);
  static bool HasCompletedEye();
  static void SetHasCompletedEye(bool value);

  // "0" at an index is unlocked, "1" locked; indices past the end of the text are locked.
  static bool IsLevelLocked(int _levelIndex);
  // Lengthens the text with "1"s as needed and marks the level unlocked; does not flush.
  static void UnlockLevel(int _levelIndex);
  // The level-lock text itself (cheats, tests).
  static const std::string& LevelUnlockString();

  // Whether the level at `_levelIndex` has been won at least once (saved as
  // "LevelCompleted" + the index, default false); the set does not flush.
  static bool HasCompletedLevel(int _levelIndex);
  static void SetCompletedLevel(int _levelIndex);
  // The fastest finish of each level, seconds of play (0: not finished yet), one saved list
  // "LevelBestTimes" by level index beside the level locks. A damaged list reads as no times
  // (logged) and is replaced by the next record.
  static float LevelBestTime(int _levelIndex);
  // Keeps `seconds` as the level's best when it has none or a slower one; does not flush.
  // False when it was not kept.
  static bool RecordLevelTime(int _levelIndex, float seconds);

  // A saved bool under the bare tool id, default false.
  static KTSaveBool GetToolOwnship(const std::string& _toolId);
  // Marks the tool owned and flushes.
  static void SetToolOwnship(const std::string& _toolId);

  static void SaveAll();

 private:
  static void SetCurrency(KTSaveInt& saved, const char* currency, int value);
};
