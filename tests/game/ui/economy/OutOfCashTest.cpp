/*
 * Exercises the panel offered when a purchase fails for lack of coins: it shows the missing amount
 * and pays it out after a rewarded advert. Buy plays the part of the caller, trying to take the
 * price and opening the panel with the shortfall when that fails. The advert ends some time after
 * the click, so tests wait with StepUntil for the panel to close or the message box to appear.
 * Those that watch an advert set up the scripted services before they create the advert manager.
 */
#include "game/ui/economy/OutOfCash.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/model/economy/CurrencyController.h"
#include "game/model/save/SaveData.h"
#include "tests/support/game/ScriptedServices.h"
#include "tests/game/ui/UiFixture.h"

namespace {

using namespace jw;

class OutOfCashTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    box = MakeMessageBox();
    SceneObject* o = CreateObject("OutOfCash", &canvas->GetTransform());
    o->SetActive(false);
    panel = o->AddComponent<OutOfCash>();
    SceneObject* p = test::MakeElement("Panel", o->GetTransform(), {960, 540}, {800, 500});
    auto button = [&](const char* n, Vector2 at) {
      SceneObject* b = test::MakeElement(n, p->GetTransform(), at, {150, 80});
      b->AddComponent<Image>();
      return b->AddComponent<Button>();
    };
    panel->_panel = p;
    panel->okButton = button("Ok", {200, 100});
    panel->watchAdButton = button("WatchAd", {600, 100});
    panel->earnAmountText = test::MakeElement("Amount", p->GetTransform(), {400, 300}, {300, 80})->AddComponent<Text>();
    // The inner panel starts hidden under an active owner, so the component is awake and
    // Initialize decides when the panel is seen.
    p->SetActive(false);
    o->SetActive(true);
    StepFrame();
  }

  // What the buy button does with a tool of this price.
  void Buy(int price) {
    // A failed removal leaves the balance as it was, so the difference is the true shortfall: 500
    // - 120 = 380.
    if (!CurrencyController::RemoveCurrency(price)) OutOfCash::Instance()->Initialize(price - SaveData::Coins());
  }

  KTMsgBox* box = nullptr;
  OutOfCash* panel = nullptr;
};

TEST_F(OutOfCashTest, OffersTheShortfallAndTheRewardPaysItAndCloses) {
  ScriptedServices services;
  KTAdvertManager::Create({});
  SaveData::SetCoins(120);
  Buy(500);
  EXPECT_EQ(OutOfCash::Instance(), panel);
  EXPECT_TRUE(panel->IsPanelShowing());
  EXPECT_EQ(panel->earnAmountText->GetText(), "380");
  EXPECT_EQ(SaveData::Coins(), 120);

  panel->watchAdButton->Click();
  EXPECT_TRUE(panel->IsPanelShowing());  // open while the advert runs
  ASSERT_TRUE(StepUntil([&] { return !panel->IsPanelShowing(); }));
  EXPECT_EQ(SaveData::Coins(), 500);
  ASSERT_EQ(services.AdvertPresenter().shown.size(), 1u);
  EXPECT_EQ(services.AdvertPresenter().shown[0].second, "LevelSelectionUnlock");
  // 120 + 380 = 500 is exactly the price, so the same purchase now goes through and leaves
  // nothing.
  Buy(500);
  EXPECT_EQ(SaveData::Coins(), 0);
}

TEST_F(OutOfCashTest, ARewardNearTheTopStopsAtTheIntLimit) {
  ScriptedServices services;
  KTAdvertManager::Create({});
  // Only 10 below the limit, so adding 380 in plain int arithmetic would overflow, which is
  // undefined behaviour. The balance has to stop at INT32_MAX.
  SaveData::SetCoins(INT32_MAX - 10);
  panel->Initialize(380);
  panel->watchAdButton->Click();
  ASSERT_TRUE(StepUntil([&] { return !panel->IsPanelShowing(); }));
  EXPECT_EQ(SaveData::Coins(), INT32_MAX);
}

TEST_F(OutOfCashTest, ClosesWithTheScreenItWasOpenedOver) {
  SceneObject* screen = CreateObject("ToolMenuRoot", &canvas->GetTransform());
  // The screen is a sibling of the panel under the canvas, not its parent, so hiding it does not
  // hide the panel by itself. The panel has to notice through this reference, which is why a frame
  // is stepped after each change.
  panel->ownerScreen = screen;
  SaveData::SetCoins(0);
  panel->Initialize(300);
  StepFrame();
  EXPECT_TRUE(panel->IsPanelShowing());  // stays while its screen shows
  screen->SetActive(false);              // back to the main menu or the HUD
  StepFrame();
  EXPECT_FALSE(panel->IsPanelShowing());
  screen->SetActive(true);  // and the screen comes back without it
  StepFrame();
  EXPECT_FALSE(panel->IsPanelShowing());
  EXPECT_EQ(SaveData::Coins(), 0);
}

TEST_F(OutOfCashTest, OkClosesWithoutPayment) {
  SaveData::SetCoins(0);
  panel->Initialize(1234567);
  EXPECT_EQ(panel->earnAmountText->GetText(), "1234567");  // plain, no grouping
  panel->okButton->Click();
  EXPECT_FALSE(panel->IsPanelShowing());
  EXPECT_EQ(SaveData::Coins(), 0);
}

TEST_F(OutOfCashTest, AFailedAdvertShowsTheMessageAndKeepsThePanel) {
  ScriptedServices services;
  KTAdvertManager::Create({});
  services.SetNextRewardedResult(false);
  SaveData::SetCoins(100);
  Buy(150);
  panel->watchAdButton->Click();
  ASSERT_TRUE(StepUntil([&] { return KTMsgBox::IsShowingDialog(); }));
  // The box shows its titles in upper case, so the expected constant goes through the same
  // conversion.
  EXPECT_EQ(box->titleLabel->GetText(), KTMsgBox::ToUpperInvariant(KTMsgBox::kAdFailedTitle));
  EXPECT_TRUE(panel->IsPanelShowing());
  // 150 - 100 = 50 is still on offer, so a failed advert neither pays nor loses the offer.
  EXPECT_EQ(panel->earnAmountText->GetText(), "50");
  EXPECT_EQ(SaveData::Coins(), 100);
}

}  // namespace
