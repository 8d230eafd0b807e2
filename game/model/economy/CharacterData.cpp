/*
 * Finds character records by linear search and carries a character from locked to owned. Purchase
 * checks and takes the price, then goes through Unlock, which is where the saved flag is set and
 * the analytics event is sent. Each record reaches its flag through UnlockedFlag, which creates it
 * on demand.
 */
#include "game/model/economy/CharacterData.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "game/model/save/KTSaveUtility.h"
#include "game/model/save/SaveData.h"
#include "game/model/services/AudioController.h"
#include "game/model/services/KTCloudManager.h"
#include "game/model/state/GameEvents.h"

using namespace jetwash;

// The returned pointer refers into dataList, so adding or removing records can leave it dangling.
CharacterData::Data* CharacterData::GetDataForId(CharacterIds::Ids _charId) {
  for (Data& d : dataList) {
    if (d.charId == _charId) return &d;
  }
  jw::Log::Error(std::string("Could not find monster for Id [") + CharacterIds::Name(_charId) + "]");
  return dataList.empty() ? nullptr : &dataList.front();
}

// Compares as plain integers, so a number that matches no known id can be looked up and logged as
// it is.
CharacterData::Data* CharacterData::GetDataForId(int32_t _charId) {
  for (Data& d : dataList) {
    if (static_cast<int32_t>(d.charId) == _charId) return &d;
  }
  jw::Log::Error("Could not find monster for Id [" + std::to_string(_charId) + "]");
  return dataList.empty() ? nullptr : &dataList.front();
}

// The key is built once, on first use, so savePrefsKey has to be filled in before anything asks
// about the lock; changing it later has no effect on this flag.
KTSaveBool& CharacterData::Data::UnlockedFlag() {
  if (!_isUnlocked) _isUnlocked.emplace(savePrefsKey + "Unlocked", false);
  return *_isUnlocked;
}

bool CharacterData::Data::IsUnlocked() { return UnlockedFlag().Value(); }

void CharacterData::Data::Unlock(UnlockMethod::Method _method) {
  if (IsUnlocked()) return;
  SetIsUnlocked(true);
  KTCloudManager::Analytics().LogEvent(
      kUnlockedEvent, {{"action", UnlockMethod::GetUnlockMethodName(_method)}, {"text", name}});
}

// Selects even when the character was already unlocked, since Unlock then just returns.
void CharacterData::Data::UnlockAndSelect(UnlockMethod::Method _method) {
  Unlock(_method);
  SaveData::SetCharacterSelected(charId);
}

// The batch object lives until the function returns, so it spans the deduction and the unlock on
// every path below. An owned character leaves before it, so it cannot be charged twice.
void CharacterData::Data::Purchase() {
  if (IsUnlocked()) return;
  // The price and the unlock reach the disk in one write.
  const KTSave::FlushBatch together;
  // A price of zero or less overrides the authored cost type, so such a character is given away
  // whatever currency it names.
  if (unlockCost <= 0) {
    unlockCostType = UnlockMethod::CostType::Free;
    Unlock(UnlockMethod::Method::Free);
    return;
  }
  switch (unlockCostType) {
    case UnlockMethod::CostType::Gems:
      // A balance equal to the price is enough: 100 gems buy a character costing 100 and leave 0.
      if (SaveData::Gems() >= unlockCost) {
        SaveData::AddGems(-int64_t{unlockCost});
        Unlock(UnlockMethod::Method::Gems);
      } else {
        GameEvents::Current().messageRequested.Invoke("Not Enough Gems!", "You don't have enough gems to purchase this character!", KTMsgBoxType::Ok);
      }
      return;
    case UnlockMethod::CostType::Coins:
      if (SaveData::Coins() >= unlockCost) {
        AudioController::OnCashChanged();
        SaveData::AddCoins(-int64_t{unlockCost});
        Unlock(UnlockMethod::Method::Coins);
      } else {
        GameEvents::Current().messageRequested.Invoke("Not Enough Coins!", "You don't have enough coins to purchase this character!",
                       KTMsgBoxType::Ok);
      }
      return;
    case UnlockMethod::CostType::Free:
      Unlock(UnlockMethod::Method::Free);
      return;
  }
  // Reached only when the cost type matches none of the cases above, as each of them returns.
  jw::Log::Error("Not purchase character [" + name + "] as it has an incompatible unlock cost type!");
}

// Looks at the balance alone, not at whether the character is already owned, and changes nothing.
bool CharacterData::Data::CanAfford() const {
  switch (unlockCostType) {
    case UnlockMethod::CostType::Gems:
      return SaveData::Gems() >= unlockCost;
    case UnlockMethod::CostType::Coins:
      return SaveData::Coins() >= unlockCost;
    default:
      return true;
  }
}
