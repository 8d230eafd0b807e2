/*
 * Linear searches of dataList that return pointers into the vector, so growing or reordering the
 * list can invalidate a result.
 */
#include "game/economy/CharacterData.h"

#include "engine/core/Log.h"

CharacterData::Data* CharacterData::GetDataForId(CharacterIds::Ids _charId) {
  for (Data& d : dataList) {
    if (d.charId == _charId) return &d;
  }
  jw::Log::Error(std::string("Could not find monster for Id [") + CharacterIds::Name(_charId) + "]");
  return dataList.empty() ? nullptr : &dataList.front();
}

CharacterData::Data* CharacterData::GetDataForId(int32_t _charId) {
  // Compares as integers, so a number matching no enumerator just falls through to the fallback.
  for (Data& d : dataList) {
    if (static_cast<int32_t>(d.charId) == _charId) return &d;
  }
  jw::Log::Error("Could not find monster for Id [" + std::to_string(_charId) + "]");
  return dataList.empty() ? nullptr : &dataList.front();
}
