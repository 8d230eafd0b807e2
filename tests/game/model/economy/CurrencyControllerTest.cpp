#include "game/model/economy/CurrencyController.h"

#include <gtest/gtest.h>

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

  EXPECT_FALSE(CurrencyController::RemoveCurrency(161));
  EXPECT_EQ(SaveData::Coins(), 160);
  EXPECT_EQ(CurrencyEvents(), 0u);
  EXPECT_EQ(refreshes, 0);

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

}  // namespace
