#include "game/model/economy/CurrencyController.h"

#include "game/model/save/SaveData.h"

void CurrencyController::AddCurrency(int _addedAmount) { SaveData::SetCoins(SaveData::Coins() + _addedAmount); }

bool CurrencyController::RemoveCurrency(int _removedAmount) {
  const int total = SaveData::Coins();
  if (total < _removedAmount) return false;
  SaveData::SetCoins(total - _removedAmount);
  return true;
}
