/*
 * Changes the player's coin total through SaveData, refusing to overdraw.
 */
#include "game/model/economy/CurrencyController.h"

#include <cstdint>

#include "game/model/save/SaveData.h"

void CurrencyController::AddCurrency(int _addedAmount) { SaveData::AddCoins(_addedAmount); }

bool CurrencyController::RemoveCurrency(int _removedAmount) {
  if (SaveData::Coins() < _removedAmount) return false;
  // Widened before negating, because -INT_MIN does not fit in an int.
  SaveData::AddCoins(-int64_t{_removedAmount});
  return true;
}
