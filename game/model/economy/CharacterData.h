// The character catalogue: a scene component holding the authored character records
// (`dataList`, catalogue order, loaded from content/characters.json) with a static Instance
// set when the component is created. GetDataForId finds a record by id and falls back to the
// first record with a logged error.
// A record knows whether it is unlocked (a saved flag per character, written at once, not
// flushed), unlocks once (one "CharacterUnlocked" analytics event), and is bought with coins
// or gems when the player can afford it (the price and the unlock flushed in one write);
// otherwise a "Not Enough ..." message box shows and nothing changes. Buying unlocks but does
// not select; UnlockAndSelect also selects.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "game/model/economy/CharacterIds.h"
#include "game/model/economy/UnlockMethod.h"
#include "game/model/save/KTSaveBool.h"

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
    // The character as the player sees it in play: the sleeves and gloves of the hands that
    // hold the gun.
    jw::Color sleeveColor{0.35f, 0.37f, 0.4f, 1.0f};
    jw::Color gloveColor{0.95f, 0.78f, 0.2f, 1.0f};
    // Not authored: made on first use under savePrefsKey + "Unlocked", default false.
    std::optional<KTSaveBool> _isUnlocked;

    bool IsUnlocked();
    void Unlock(UnlockMethod::Method _method);
    void UnlockAndSelect(UnlockMethod::Method _method);
    void Purchase();
    bool CanAfford() const;

    static constexpr const char* kUnlockedEvent = "CharacterUnlocked";

   private:
    KTSaveBool& UnlockedFlag();
    void SetIsUnlocked(bool value) { UnlockedFlag().SetValue(value); }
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
