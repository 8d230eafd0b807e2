// The character catalogue: a scene component holding the authored character records
// (`dataList`, catalogue order, loaded from content/characters.json) with a static Instance
// set when the component is created. GetDataForId finds a record by id and falls back to the
// first record with a logged error.
// The buying and unlocking behaviour of a record (IsUnlocked, Unlock, UnlockAndSelect,
// Purchase, CanAfford) belongs to the economy code and is added to Data there.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "game/economy/CharacterIds.h"
#include "game/economy/UnlockMethod.h"
#include "game/persistence/KTSaveBool.h"

class CharacterData : public jw::Component {
 public:
  struct Data {
    std::string name;
    std::string description;
    std::string savePrefsKey;
    CharacterIds::Ids charId = CharacterIds::Ids::Character1;
    UnlockMethod::CostType unlockCostType = UnlockMethod::CostType::Free;
    int32_t unlockCost = 0;
    jw::Template objectTemplate;
    std::shared_ptr<jw::Sprite> objectIcon;
    // Not authored: made on first use under savePrefsKey + "Unlocked", default false.
    std::optional<KTSaveBool> _isUnlocked;
  };

  std::vector<Data> dataList;

  static CharacterData* Instance() { return _instance.Get(); }

  // First record whose charId matches; without one, logs "Could not find monster for Id [..]"
  // and returns the first record (none when the list is empty).
  Data* GetDataForId(CharacterIds::Ids _charId);
  Data* GetDataForId(int32_t _charId);

 protected:
  void Awake() override { _instance = this; }

 private:
  static inline jw::Handle<CharacterData> _instance;
};
