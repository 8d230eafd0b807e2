/*
 * Flies pooled coins across the screen. Both StartAnimation methods take coins from the pool and
 * hand each to MoveMoney, whose tween sequence ends in OnCoinArrived, where the coin goes back to
 * the pool. shouldShake is shared by all coins in flight and decides whether an arrival shakes the
 * top bar's counter.
 */
#include "game/ui/economy/MoneyControl.h"

#include <algorithm>

#include "engine/platform/Haptics.h"
#include "engine/tween/Tweens.h"
#include "game/model/save/SaveData.h"
#include "game/ui/MenuManager.h"
#include "game/ui/TopBar.h"

void MoneyControl::Awake() { EnsurePool(); }

// Called before each use as well as from Awake, so an animation can come first or the template can
// be set later. Without a template there is no pool and the callers leave.
void MoneyControl::EnsurePool() {
  if (moneyEntityPool || !moneyTemplate.IsValid()) return;
  moneyEntityPool = std::make_unique<ObjectPool<MoneyEntity>>(moneyTemplate, kInitialPoolSize, &GetTransform());
}

void MoneyControl::StartAnimation(int _amount) {
  shouldShake = true;
  EnsurePool();
  if (!moneyEntityPool) return;
  // The inner max keeps the upper bound from dropping below zero, which std::clamp does not allow.
  // Asking for 50 with maxSize 20 gives 20; a maxSize of -1 gives none.
  const int n = std::clamp(_amount, 0, std::max(maxSize, 0));
  for (int i = 0; i < n; ++i) {
    MoneyEntity* coin = moneyEntityPool->Get();
    if (coin == nullptr) return;
    coin->GetSceneObject()->SetActive(true);
    MoveMoney(coin);
  }
}

void MoneyControl::StartAnimationFromCoinPot(int _amount, jw::Vector3 _position) {
  shouldShake = false;
  EnsurePool();
  if (!moneyEntityPool) return;
  const int n = std::clamp(_amount, 0, std::max(maxSize, 0));
  for (int i = 0; i < n; ++i) {
    MoneyEntity* coin = moneyEntityPool->Get();
    if (coin == nullptr) return;
    coin->GetSceneObject()->SetActive(true);
    const float dx = random.Range(-20.0f, 20.0f);
    const float dy = random.Range(-20.0f, 20.0f);
    // Here _position is where the coins end; they start scattered up to 20 units each way around
    // targetPos.
    MoveMoney(coin, targetPos + jw::Vector3{dx, dy, 0.0f}, _position);
  }
}

void MoneyControl::MoveMoney(MoneyEntity* _money) {
  const float x = random.Range(-100.0f, 100.0f);
  // The shift puts y between -250 and 50, so most coins start below the origin.
  const float y = random.Range(-100.0f, 100.0f) - 150.0f;
  const jw::SceneObject* holder = coinHolder.Get();
  const jw::Vector3 end = holder != nullptr ? holder->GetTransform().Position() : GetTransform().Position();
  MoveMoney(_money, {x, y, 0.0f}, end);
}

void MoneyControl::MoveMoney(MoneyEntity* _money, jw::Vector3 _startPosition, jw::Vector3 _endPosition) {
  jw::Transform& t = _money->GetTransform();
  auto sequence = jw::Tweens::Sequence();
  t.SetLocalScale({0.0f, 0.0f, 0.0f});
  t.SetLocalPosition(_startPosition);
  sequence->Append(jw::Tweens::Scale(t, jw::Vector3::One(), 0.25f));
  sequence->Append(jw::Tweens::Scale(t, jw::Vector3::One() * 0.5f, 0.25f));
  // The random flight time spreads the arrivals: with the two scale steps a coin takes 1 to 1.5 s.
  sequence->Append(jw::Tweens::Move(t, _endPosition, random.Range(0.5f, 1.0f)));
  const jw::Handle<MoneyControl> self(this);
  const jw::Handle<MoneyEntity> coin(_money);
  // Either object can go away during the flight, so both are looked up again through handles.
  sequence->AppendCallback([self, coin] {
    MoneyControl* control = self.Get();
    MoneyEntity* money = coin.Get();
    if (control != nullptr && money != nullptr) control->OnCoinArrived(money);
  });
}

void MoneyControl::OnCoinArrived(MoneyEntity* _money) {
  // Returned first, so the early exit below cannot keep a coin out of the pool.
  moneyEntityPool->Return(_money);
  // The saved switch is read too, so a player who turned vibration off is never buzzed, even
  // before the settings menu has set the haptics switch in this run.
  if (SaveData::VibrationEnabled()) jw::Haptics::Get().Pulse(jw::HapticImpact::Medium);
  if (!shouldShake) return;
  // Coins that land during a shake skip it; the callback sets the flag again when the shake ends,
  // so a later coin can start another. Without a top bar it is set again at once.
  shouldShake = false;
  MenuManager* manager = MenuManager::Instance();
  TopBar* bar = manager != nullptr ? manager->topBar.Get() : nullptr;
  const jw::Handle<MoneyControl> self(this);
  auto again = [self] {
    if (MoneyControl* control = self.Get()) control->shouldShake = true;
  };
  if (bar != nullptr) bar->ShakeCoinHolder(again);
  else again();
}
