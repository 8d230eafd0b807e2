// The coin flights: after a level, coins pop up in a patch below this node and fly into the
// top bar's coin counter (the first arrival shakes the counter, and not again until that
// shake ends); after a purchase, coins fly from the coin pot (targetPos) to the buy button.
// Each coin scales up, shrinks to half, flies, and on arrival goes back to the pool with one
// medium haptic pulse. Decoration only: callers change the coin total themselves.
//
// Coins are pooled: the pool (10 copies under this node) is made when the component wakes with
// its template set (or on first use), and grows when more coins fly at once.
// Scene singleton on a node of the screen-space interface; main thread only.
#pragma once

#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "game/model/economy/MoneyEntity.h"
#include "game/model/util/ObjectPool.h"
#include "game/model/util/Singleton.h"

class MoneyControl : public Singleton<MoneyControl> {
 public:
  jw::TemplateOf<MoneyEntity> moneyTemplate;
  std::unique_ptr<ObjectPool<MoneyEntity>> moneyEntityPool;
  int maxSize = 10;
  bool shouldShake = true;
  // Start of coins flying to a purchase, in this node's local space.
  jw::Vector3 targetPos{};
  // The coin counter coins fly into.
  jw::Handle<jw::SceneObject> coinHolder;

  void StartAnimation(int _amount);
  void StartAnimationFromCoinPot(int _amount, jw::Vector3 _position);

  static constexpr int kInitialPoolSize = 10;

  // Tests: a fixed seed for the scatter and flight times.
  void SeedRandom(uint64_t seed) { random.Seed(seed); }

 protected:
  void Awake() override;

 private:
  void EnsurePool();
  void MoveMoney(MoneyEntity* _money);
  void MoveMoney(MoneyEntity* _money, jw::Vector3 _startPosition, jw::Vector3 _endPosition);
  void OnCoinArrived(MoneyEntity* _money);

  jw::Random random{0x4d6f6e6579ULL};
};
