#include "game/model/state/TempData.h"

#include "engine/core/Application.h"
#include "game/model/state/GameConstants.h"

jw::DateTime TempData::DateTimeNow() {
  if (dateTimeNowDirty) {
    _dateTimeNow = jw::DateTime::Now();
    dateTimeNowDirty = false;
  }
  return _dateTimeNow;
}

bool TempData::IsPotato() {
  if (!_isPotatoLoaded) {
    _isPotato = GameConstants::IsAndroid() && jw::SystemInfo::SystemMemorySize() < 2201;
    _isPotatoLoaded = true;
  }
  return _isPotato;
}

void TempData::ResetForTests() {
  currentGameState = GameState::Menus;
  deltaTime = 0.0f;
  dateTimeNowDirty = true;
  isCrouched = false;
  _dateTimeNow = {};
  _isPotato = false;
  _isPotatoLoaded = false;
}
