/*
 * Reads and writes the player's progress, currencies, switches and tool ownership, mostly through
 * saved values that the current game context holds in one Fields. Coins and gems pass through
 * SetCurrency, which logs the difference, stores the total, raises currencyUpdated and asks for a
 * flush. Level completion and tool ownership use short-lived handles whose keys come from the
 * level index or the tool id. Currency, switch and tool-ownership setters ask for a flush; the
 * other setters leave that to a later SaveAll.
 */
#include "game/model/save/SaveData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/model/save/KTSaveInt.h"
#include "game/model/save/KTSaveList.h"
#include "game/model/save/KTSaveString.h"
#include "game/model/save/KTSaveUtility.h"
#include "game/model/services/KTCloudManager.h"

using namespace jetwash;

namespace {

// Created together on a game's first use of SaveData; creation reads nothing from the store.
struct Fields {
  KTSaveBool _firstOpen{"FirstOpen", true};
  KTSaveInt _gameOpens{"GameOpens", 0};
  KTSaveInt _rewardedVideosWatched{"RewardedVideosWatched", 0};
  KTSaveBool _completedTutorial{"CompletedTutorial", false};
  KTSaveBool _soundEnabled{"SoundEnabled", true};
  KTSaveBool _vibrationEnabled{"VibrationEnabled", true};
  KTSaveBool _musicEnabled{"MusicEnabled", true};
  KTSaveInt _coins{"Coins", 160};
  KTSaveInt _gems{"Gems", SaveData::kStartingGems};
  KTSaveEnum<CharacterIds::Ids> _characterSelected{"CharacterSelected", CharacterIds::Ids::Character1};
  KTSaveInt _lastUnlockedLevel{"Level", 0};
  // One character per level, by index: '1' is locked, and the default opens level 0 alone.
  KTSaveString _levelUnlockString{"LevelUnlockString", "0"};
  KTSaveList<float> _levelBestTimes{"LevelBestTimes"};
  KTSaveInt _lastEquippedGunIndex{"EquippedGun", 0};
  KTSaveInt _lastEquippedNozzleIndex{"EquippedNozzle", 0};
  KTSaveBool _hasCompletedToolMenuTutorial{"HasCompletedToolMenu", false};
  // A separate key from "CompletedTutorial" above: setting one leaves the other as it was.
  KTSaveBool _hasCompletedTutorial{"HasCompletedTutorial", false};
  KTSaveBool _hasComletedTurnOnWaterTutorial{"HasCompletedTurnOnWater", false};
  KTSaveBool _hasCompletedMovementTutorial{"HasCompletedMovement", false};
  KTSaveBool _hasCompletedLookAroundTutorial{"HasCompletedLookAround", false};
  KTSaveBool _hasCompletedEyeTutorial{"HasCompletedEye", false};
  jw::Event<> currencyUpdated;
};

Fields& F() { return GameContext::Current().State<Fields>(); }

}  // namespace

constinit const GameContext::Event<> SaveData::currencyUpdated{[]() -> jw::Event<>& { return F().currencyUpdated; }};

bool SaveData::FirstOpen() { return F()._firstOpen.Value(); }
void SaveData::SetFirstOpen(bool value) { F()._firstOpen.SetValue(value); }
int SaveData::GameOpens() { return F()._gameOpens.Value(); }
void SaveData::SetGameOpens(int value) { F()._gameOpens.SetValue(value); }
int SaveData::RewardedVideosWatched() { return F()._rewardedVideosWatched.Value(); }
void SaveData::SetRewardedVideosWatched(int value) { F()._rewardedVideosWatched.SetValue(value); }
bool SaveData::CompletedTutorial() { return F()._completedTutorial.Value(); }
void SaveData::SetCompletedTutorial(bool value) { F()._completedTutorial.SetValue(value); }
bool SaveData::SoundEnabled() { return F()._soundEnabled.Value(); }
// The switches are flushed at once: the player expects a switch to stay as left, even if
// the game is killed before it next saves.
void SaveData::SetSoundEnabled(bool value) {
  F()._soundEnabled.SetValue(value);
  KTSaveUtility::SaveAll();
}
bool SaveData::MusicEnabled() { return F()._musicEnabled.Value(); }
void SaveData::SetMusicEnabled(bool value) {
  F()._musicEnabled.SetValue(value);
  KTSaveUtility::SaveAll();
}
bool SaveData::VibrationEnabled() { return F()._vibrationEnabled.Value(); }
void SaveData::SetVibrationEnabled(bool value) {
  F()._vibrationEnabled.SetValue(value);
  KTSaveUtility::SaveAll();
}
int SaveData::Coins() { return F()._coins.Value(); }
void SaveData::SetCoins(int value) { SetCurrency(F()._coins, "Coins", value); }
int SaveData::Gems() { return F()._gems.Value(); }
void SaveData::SetGems(int value) { SetCurrency(F()._gems, "Gems", value); }
CharacterIds::Ids SaveData::CharacterSelected() { return F()._characterSelected.Value(); }
void SaveData::SetCharacterSelected(CharacterIds::Ids value) { F()._characterSelected.SetValue(value); }
// A damaged or hand-edited save can hold a negative index; nothing can be played from there.
int SaveData::LastUnlockedLevel() { return std::max(0, F()._lastUnlockedLevel.Value()); }
void SaveData::SetLastUnlockedLevel(int value) { F()._lastUnlockedLevel.SetValue(value); }
// A temporary Fields has nothing loaded yet, so this reads the store and not the value cached in
// F(). It also returns a negative index as stored, where LastUnlockedLevel would give 0.
int SaveData::StoredLastUnlockedLevel() { return Fields()._lastUnlockedLevel.Value(); }
int SaveData::LastEquippedGunIndex() { return F()._lastEquippedGunIndex.Value(); }
void SaveData::SetLastEquippedGunIndex(int value) { F()._lastEquippedGunIndex.SetValue(value); }
int SaveData::LastEquippedNozzleIndex() { return F()._lastEquippedNozzleIndex.Value(); }
void SaveData::SetLastEquippedNozzleIndex(int value) { F()._lastEquippedNozzleIndex.SetValue(value); }
bool SaveData::HasCompletedToolMenuTutorial() { return F()._hasCompletedToolMenuTutorial.Value(); }
void SaveData::SetHasCompletedToolMenuTutorial(bool value) { F()._hasCompletedToolMenuTutorial.SetValue(value); }
bool SaveData::HasCompletedTutorial() { return F()._hasCompletedTutorial.Value(); }
void SaveData::SetHasCompletedTutorial(bool value) { F()._hasCompletedTutorial.SetValue(value); }
bool SaveData::HasCompletedTurnOnWater() { return F()._hasComletedTurnOnWaterTutorial.Value(); }
void SaveData::SetHasCompletedTurnOnWater(bool value) { F()._hasComletedTurnOnWaterTutorial.SetValue(value); }
bool SaveData::HasCompletedMovement() { return F()._hasCompletedMovementTutorial.Value(); }
void SaveData::SetHasCompletedMovement(bool value) { F()._hasCompletedMovementTutorial.SetValue(value); }
bool SaveData::HasCompletedLookAround() { return F()._hasCompletedLookAroundTutorial.Value(); }
void SaveData::SetHasCompletedLookAround(bool value) { F()._hasCompletedLookAroundTutorial.SetValue(value); }
bool SaveData::HasCompletedEye() { return F()._hasCompletedEyeTutorial.Value(); }
void SaveData::SetHasCompletedEye(bool value) { F()._hasCompletedEyeTutorial.SetValue(value); }

// Going from 120 to 50 logs a spend of 70. An unchanged total logs nothing but is still stored,
// broadcast and flushed.
void SaveData::SetCurrency(KTSaveInt& saved, const char* currency, int value) {
  // 64-bit difference: the setter takes any int, and old minus new may not fit in 32 bits.
  const int64_t before = saved.Value();
  const int64_t after = value;
  if (after < before) {
    KTCloudManager::Analytics().LogSpendCurrency(currency, before - after);
  } else if (after > before) {
    KTCloudManager::Analytics().LogEarnCurrency(currency, after - before);
  }
  // Stored after the old total was read for the log and before the broadcast, so listeners that
  // ask for the total get the new one.
  saved.SetValue(value);
  if (!currencyUpdated.Empty()) currencyUpdated.Invoke();
  KTSaveUtility::SaveAll();
}

namespace {
// A total that would pass an int limit stays at it: wrapping would turn a rich player's coins
// negative (and log the gain as a spend of four billion).
int SaturatedTotal(int total, int64_t amount) {
  constexpr int64_t kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  // The amount is held first, so that the sum fits in 64 bits whatever is passed.
  const int64_t sum = int64_t{total} + std::clamp(amount, 2 * kMin, 2 * kMax);
  // With a total of 2147483000, adding 1000 gives 2147484000, which is held at 2147483647.
  return static_cast<int>(std::clamp(sum, kMin, kMax));
}
}  // namespace

// A negative amount spends. Since SetCoins works from the held total, a gain cut at the limit is
// logged only by the part that was kept: 647 when 1000 is added to 2147483000.
void SaveData::AddCoins(int64_t amount) { SetCoins(SaturatedTotal(Coins(), amount)); }
void SaveData::AddGems(int64_t amount) { SetGems(SaturatedTotal(Gems(), amount)); }

const std::string& SaveData::LevelUnlockString() { return F()._levelUnlockString.Value(); }

bool SaveData::IsLevelLocked(int _levelIndex) {
  const std::string& text = F()._levelUnlockString.Value();
  // Levels past the end of the text count as locked, so it need not cover every level: with "01",
  // level 1 and level 5 are both locked.
  if (text.empty() || _levelIndex < 0 || static_cast<size_t>(_levelIndex) >= text.size()) return true;
  return text[static_cast<size_t>(_levelIndex)] == '1';
}

// Opens this one level; LastUnlockedLevel is a separate value and does not move.
void SaveData::UnlockLevel(int _levelIndex) {
  if (_levelIndex < 0) return;
  const size_t index = static_cast<size_t>(_levelIndex);
  std::string text = F()._levelUnlockString.Value();
  if (text.size() < index + 1) {
    // Levels skipped on the way stay locked: unlocking level 3 in "0" pads it to "0111", and the
    // last character then turns to '0', giving "0110".
    text.append(index + 1 - text.size(), '1');
    F()._levelUnlockString.SetValue(text);
  }
  text[index] = '0';
  F()._levelUnlockString.SetValue(text);
}

bool SaveData::HasCompletedLevel(int _levelIndex) {
  // Each level has its own key, such as "LevelCompleted3". The handle lives for this one call, so
  // it caches nothing between calls.
  return _levelIndex >= 0 && KTSaveBool("LevelCompleted" + std::to_string(_levelIndex), false).Value();
}

void SaveData::SetCompletedLevel(int _levelIndex) {
  if (_levelIndex < 0) return;
  KTSaveBool("LevelCompleted" + std::to_string(_levelIndex), false).SetValue(true);
}

namespace {
// The saved best times; a text that does not read counts as none.
const std::vector<float>& BestTimes() {
  static const std::vector<float> none;
  try {
    return F()._levelBestTimes.Value();
  } catch (const KTSaveFormatError& e) {
    jw::Log::Error(std::string("SaveData: the best times do not read (") + e.what() + "); they start again");
    // Replaces the text that failed; left in the store, it would throw and be logged again at the
    // next read.
    F()._levelBestTimes.SetValue({});
    return none;
  }
}
}  // namespace

float SaveData::LevelBestTime(int _levelIndex) {
  const std::vector<float>& times = BestTimes();
  if (_levelIndex < 0 || static_cast<size_t>(_levelIndex) >= times.size()) return 0.0f;
  const float t = times[static_cast<size_t>(_levelIndex)];
  // The stored text may hold NaN, infinity or a negative number, so each of these reads as 0,
  // meaning no time.
  return std::isfinite(t) && t > 0.0f ? t : 0.0f;
}

bool SaveData::RecordLevelTime(int _levelIndex, float seconds) {
  if (_levelIndex < 0 || !std::isfinite(seconds) || seconds <= 0.0f) return false;
  const float best = LevelBestTime(_levelIndex);
  // Only a strictly shorter time replaces the best: against 42.5, another 42.5 is refused and 40
  // is stored. A best of 0 means none, so a first time passes.
  if (best > 0.0f && best <= seconds) return false;
  std::vector<float> times = BestTimes();
  // New slots get 0, no time: with two times stored, recording level 4 grows the list to five, and
  // levels 2 and 3 read as none.
  if (times.size() < static_cast<size_t>(_levelIndex) + 1) times.resize(static_cast<size_t>(_levelIndex) + 1, 0.0f);
  times[static_cast<size_t>(_levelIndex)] = seconds;
  F()._levelBestTimes.SetValue(std::move(times));
  return true;
}

// The tool id is the whole store key, with no prefix, so an id must not equal any other key in
// use. The default of false makes a tool that was never granted read as not owned.
KTSaveBool SaveData::GetToolOwnship(const std::string& _toolId) { return KTSaveBool(_toolId, false); }

void SaveData::SetToolOwnship(const std::string& _toolId) {
  KTSaveBool owned(_toolId, false);
  owned.SetValue(true);
  KTSaveUtility::SaveAll();
}

void SaveData::SaveAll() { KTSaveUtility::SaveAll(); }
