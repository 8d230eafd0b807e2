/*
 * Launches coin animations and steps time by hand to check how many coins fly, when they land and
 * what a landing sets off. The control takes coins from a pool, sends them to the coin counter of
 * the top bar and puts them back on arrival; an arrival pulses the haptics and may shake the
 * counter. Flights advance 0.02 s per frame, which turns flight times into frame counts. Flying
 * reads the coins in use, while built counts the coins ever made.
 */
#include "game/ui/economy/MoneyControl.h"

#include <gtest/gtest.h>

#include "engine/platform/Haptics.h"
#include "engine/tween/TweenManager.h"
#include "tests/game/ui/UiFixture.h"

namespace jw {
namespace {

class MoneyControlTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    manager = MakeManager(MakeMenu("Main"));
    bar = MakeTopBar(manager);
    SceneObject* node = CreateObject("MoneyControl", &canvas->GetTransform());
    RectOf(node)->Place({0.5f, 0.5f}, {100, 100});
    node->SetActive(false);  // wire before it wakes, as the scene does
    control = node->AddComponent<MoneyControl>();
    control->moneyTemplate = TemplateOf<MoneyEntity>(Template("Coin", [this](Transform* parent) {
      // Counting here tells a new coin from a recycled one, as the pool calls this factory only
      // when it needs another object.
      ++built;
      SceneObject* coin = CreateObject("Coin", parent);
      RectOf(coin)->Place({0.5f, 0.5f}, {60, 60});
      coin->AddComponent<Image>();
      coin->AddComponent<MoneyEntity>();
      return coin;
    }));
    control->coinHolder = bar->coinsHolder.Get();
    control->targetPos = {0, -300, 0};
    node->SetActive(true);
    StepFrame();
  }
  int Flying() const { return static_cast<int>(control->moneyEntityPool->GetActiveObjects().size()); }
  long long Pulses() const { return Haptics::Get().PulseCount(); }

  MenuManager* manager = nullptr;
  TopBar* bar = nullptr;
  MoneyControl* control = nullptr;
  int built = 0;
};

TEST_F(MoneyControlTest, PoolOfTenIsMadeWhenTheControlWakes) {
  EXPECT_EQ(built, 10);
  EXPECT_EQ(control->moneyEntityPool->IdleCount(), 10u);
  EXPECT_EQ(MoneyControl::Instance(), control);
}

TEST_F(MoneyControlTest, CoinCountIsClampedToTheMaximum) {
  // Amounts above 10 are cut to 10, as 250 shows, and zero or a negative amount launches nothing.
  struct Case {
    int amount, coins;
  } cases[] = {{250, 10}, {3, 3}, {0, 0}, {-5, 0}, {10, 10}};
  for (const Case& c : cases) {
    control->StartAnimation(c.amount);
    EXPECT_EQ(Flying(), c.coins) << c.amount;
    StepFrames(100, 0.02);  // 2 s: every coin has landed
    EXPECT_EQ(Flying(), 0);
  }
  EXPECT_EQ(built, 10);  // recycled, never more made
}

TEST_F(MoneyControlTest, EachArrivalPulsesOnceAndTheCoinGoesBack) {
  const long long before = Pulses();
  control->StartAnimation(3);
  // The list is copied because the pool's active list empties as the coins land. The pooled
  // objects live on, so the pointers can still be inspected afterwards.
  std::vector<MoneyEntity*> coins = control->moneyEntityPool->GetActiveObjects();
  ASSERT_EQ(coins.size(), 3u);
  for (MoneyEntity* c : coins) {
    EXPECT_TRUE(c->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(c->GetTransform().LocalScale(), (Vector3{0, 0, 0}));
  }
  StepFrames(25, 0.02);  // 0.5 s: grown and shrunk to half, still flying
  EXPECT_NEAR(coins[0]->GetTransform().LocalScale().x, 0.5f, 1e-4f);
  EXPECT_EQ(Pulses(), before);
  // Together with the 0.5 s above this makes 1.7 s, past the 1.5 s that a coin can live.
  StepFrames(60, 0.02);
  EXPECT_EQ(Pulses(), before + 3);
  for (MoneyEntity* c : coins) {
    EXPECT_FALSE(c->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(c->GetTransform().Parent(), &control->GetTransform());
  }
}

TEST_F(MoneyControlTest, CoinsFlyIntoTheCounterAndTheFirstArrivalShakesIt) {
  // A fixed seed makes the random part of the flight the same on each run.
  control->SeedRandom(7);
  control->StartAnimation(1);
  MoneyEntity* coin = control->moneyEntityPool->GetActiveObjects().front();
  const Vector3 holder = bar->coinsHolder->GetTransform().Position();
  const float startDistance = Vector3::Distance(coin->GetTransform().Position(), holder);
  Vector3 lastSeen = coin->GetTransform().Position();
  bool landed = false;
  // 90 frames are 1.8 s, longer than a flight can last, so a coin that never lands ends the loop
  // and fails the assertion below.
  for (int i = 0; i < 90 && !landed; ++i) {
    StepFrame(0.02);
    landed = !coin->GetSceneObject()->ActiveSelf();
    // Recorded only while the coin is active; once it is back in the pool, its position no longer
    // tells where it landed.
    if (!landed) lastSeen = coin->GetTransform().Position();
  }
  ASSERT_TRUE(landed);
  EXPECT_GT(startDistance, 100.0f);
  EXPECT_LT(Vector3::Distance(lastSeen, holder), 0.1f * startDistance);
  EXPECT_FALSE(control->shouldShake);  // the shake is running
  float largestCounterScale = 1.0f;
  for (int i = 0; i < 20; ++i) {
    StepFrame(0.02);
    largestCounterScale = std::max(largestCounterScale, bar->coinsHolder->GetTransform().LocalScale().x);
  }
  EXPECT_GT(largestCounterScale, 1.1f);
  // The flag is raised again after the shake, 20 frames or 0.4 s later, so a further arrival can
  // start a new one.
  EXPECT_TRUE(control->shouldShake);
}

TEST_F(MoneyControlTest, PurchaseFliesPriceOverTenCoinsAndNeverShakes) {
  const int price = 45;
  // Integer division: 45 / 10 gives 4 coins, and the remaining 5 is not shown.
  control->StartAnimationFromCoinPot(price / 10, {1500, 200, 0});
  EXPECT_EQ(Flying(), 4);
  EXPECT_FALSE(control->shouldShake);
  float largest = 1.0f;
  for (int i = 0; i < 100; ++i) {
    StepFrame(0.02);
    largest = std::max(largest, bar->coinsHolder->GetTransform().LocalScale().x);
  }
  EXPECT_EQ(Flying(), 0);
  // An exact comparison is sound here, because largest starts at 1.0 and changes only when a
  // greater scale is seen.
  EXPECT_EQ(largest, 1.0f);
  EXPECT_FALSE(control->shouldShake);
  control->StartAnimation(1);
  // A flight from the coin pot leaves the flag down even after its coins have landed;
  // StartAnimation is what raises it again.
  EXPECT_TRUE(control->shouldShake);
}

TEST_F(MoneyControlTest, TwoQuickAnimationsGrowThePool) {
  control->StartAnimation(10);
  StepFrame(0.02);
  // The first ten coins are still in the air one frame later, so no idle coin is left and ten more
  // are built.
  control->StartAnimation(10);
  EXPECT_EQ(Flying(), 20);
  EXPECT_EQ(built, 20);
  StepFrames(100, 0.02);
  EXPECT_EQ(control->moneyEntityPool->IdleCount(), 20u);
  // The amount is clamped to 10, which the 20 idle coins cover.
  control->StartAnimation(15);
  EXPECT_EQ(built, 20);  // the grown pool is kept
}

TEST_F(MoneyControlTest, HapticsSwitchAndSavedSettingGateThePulses) {
  // The two gates are closed one at a time, first the haptics switch and then the saved setting.
  // Either one alone must stop the pulses.
  Haptics::Get().SetEnabled(false);
  control->StartAnimation(2);
  StepFrames(100, 0.02);
  EXPECT_EQ(Pulses(), 0);
  Haptics::Get().SetEnabled(true);
  SaveData::SetVibrationEnabled(false);
  control->StartAnimation(2);
  StepFrames(100, 0.02);
  EXPECT_EQ(Pulses(), 0);
  SaveData::SetVibrationEnabled(true);
  control->StartAnimation(2);
  StepFrames(100, 0.02);
  EXPECT_EQ(Pulses(), 2);
}

TEST_F(MoneyControlTest, FlightTimesSpreadTheArrivals) {
  control->SeedRandom(1);
  control->StartAnimation(10);
  int firstArrivalFrame = -1;
  int lastArrivalFrame = -1;
  for (int i = 1; i <= 100; ++i) {
    const int before = Flying();
    StepFrame(0.02);
    // Nothing is launched inside the loop, so the count can only fall, and a fall means that at
    // least one coin landed in this frame.
    if (Flying() < before) {
      if (firstArrivalFrame < 0) firstArrivalFrame = i;
      lastArrivalFrame = i;
    }
  }
  // One coin lives 1.0 to 1.5 s.
  EXPECT_GE(firstArrivalFrame, 50);
  // 1.5 s / 0.02 s is 75 frames, with one more allowed for the step in which the landing is
  // noticed.
  EXPECT_LE(lastArrivalFrame, 76);
  EXPECT_GT(lastArrivalFrame, firstArrivalFrame);
}

}  // namespace
}  // namespace jw
