/*
 * Checks how a change of coins reaches the saved total, the analytics events and the
 * currencyUpdated listeners. The tests set a starting total through SaveData, make one change and
 * compare what came of it. Events are cleared after the setup where they are counted.
 */
#include "game/model/economy/CurrencyController.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/model/save/SaveData.h"
#include "tests/game/ui/UiFixture.h"

namespace {

class CurrencyControllerTest : public jw::test::UiFixture {
 protected:
  size_t CurrencyEvents() const {
    size_t n = 0;
    for (const auto& e : analytics->events) {
      if (e.name == KTCloudAnalytics::kSpendCurrencyEvent || e.name == KTCloudAnalytics::kEarnCurrencyEvent) ++n;
    }
    return n;
  }
};

TEST_F(CurrencyControllerTest, RemoveTakesCoinsOnlyWhenAffordable) {
  SaveData::SetCoins(160);
  analytics->events.clear();
  int refreshes = 0;
  SaveData::currencyUpdated.Subscribe([&] { ++refreshes; });

  // One coin too many: a refusal leaves no trace, neither a changed total nor an event nor a
  // refresh.
  EXPECT_FALSE(CurrencyController::RemoveCurrency(161));
  EXPECT_EQ(SaveData::Coins(), 160);
  EXPECT_EQ(CurrencyEvents(), 0u);
  EXPECT_EQ(refreshes, 0);

  // The exact total is still affordable and leaves 0.
  EXPECT_TRUE(CurrencyController::RemoveCurrency(160));
  EXPECT_EQ(SaveData::Coins(), 0);
  EXPECT_EQ(CurrencyEvents(), 1u);
  EXPECT_EQ(refreshes, 1);
  // The total is flushed: the next process's game, reading the store afresh, sees it.
  jw::PreferenceStore::Current().Close();
  ASSERT_TRUE(jw::PreferenceStore::Current().Open(folder.Path()));
  jw::Engine restarted;
  EXPECT_EQ(SaveData::Coins(), 0);
}

TEST_F(CurrencyControllerTest, AddRaisesTheTotal) {
  SaveData::SetCoins(10);
  CurrencyController::AddCurrency(25);
  EXPECT_EQ(SaveData::Coins(), 35);
}

// Once seen: 2147483600 + 100 became -2147483596, logged as a spend of 4294967196.
TEST_F(CurrencyControllerTest, TheTotalStopsAtTheIntLimitsInsteadOfWrapping) {
  SaveData::SetCoins(2147483600);
  analytics->events.clear();
  CurrencyController::AddCurrency(100);
  EXPECT_EQ(SaveData::Coins(), INT32_MAX);
  ASSERT_EQ(CurrencyEvents(), 1u);
  EXPECT_EQ(analytics->events.back().name, KTCloudAnalytics::kEarnCurrencyEvent);

  // Taking a negative amount adds it, and stops at the top too.
  SaveData::SetCoins(INT32_MAX - 1);
  // 2147483646 + 10 would pass the top by 9.
  EXPECT_TRUE(CurrencyController::RemoveCurrency(-10));
  EXPECT_EQ(SaveData::Coins(), INT32_MAX);
  SaveData::SetCoins(INT32_MIN + 5);
  // -2147483643 - 2147483648 would be -4294967291, so the total rests at the bottom limit.
  CurrencyController::AddCurrency(INT32_MIN);
  EXPECT_EQ(SaveData::Coins(), INT32_MIN);
}

}  // namespace
