// Adds and takes coins through SaveData::AddCoins (analytics, top-bar refresh and flush; the
// total stops at the int limits). Taking coins happens only when the player can afford them.
// No state; main thread only.
#pragma once

class CurrencyController {
 public:
  static void AddCurrency(int _addedAmount);
  // True with the coins taken when the total is at least the amount (the exact total is
  // affordable and leaves 0); false with nothing written otherwise.
  static bool RemoveCurrency(int _removedAmount);
};
