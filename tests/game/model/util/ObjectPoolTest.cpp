/*
 * Checks the order in which a pool hands out, takes back and creates its copies. The template's
 * factory stamps each Coin with the next value of the fixture's counter, so the serials collected
 * from successive Get calls show the queue order directly. One scene object is the pool's parent,
 * and a second stands for the place a borrower moves a copy to, which lets the tests tell apart
 * the calls that restore the parent from those that leave it alone.
 */
#include "game/model/util/ObjectPool.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/EngineFixture.h"

namespace {

class Coin : public jw::Component {
 public:
  int serial = 0;
};

class ObjectPoolTest : public jw::test::EngineFixture {
 protected:
  void SetUp() override {
    container = jw::CreateObject("container");
    other = jw::CreateObject("other");
  }
  jw::TemplateOf<Coin> CoinTemplate() {
    // The factory captures the fixture, so a pool built from it must not outlive the test. The
    // counter is raised before it is stored, which makes the first serial 1.
    return jw::TemplateOf<Coin>(jw::Template("Coin", [this](jw::Transform* parent) {
      jw::SceneObject* o = jw::CreateObject("Coin", parent);
      o->AddComponent<Coin>()->serial = ++made;
      return o;
    }));
  }
  static std::vector<int> Serials(const std::vector<Coin*>& coins) {
    std::vector<int> out;
    for (Coin* c : coins) out.push_back(c->serial);
    return out;
  }
  int made = 0;
  jw::SceneObject* container = nullptr;
  jw::SceneObject* other = nullptr;
};

TEST_F(ObjectPoolTest, HandsOutPooledCopiesInCreationOrderThenGrows) {
  ObjectPool<Coin> pool(CoinTemplate(), 10, &container->GetTransform());
  EXPECT_EQ(made, 10);
  EXPECT_EQ(container->GetTransform().ChildCount(), 10);
  for (jw::Transform* c : container->GetTransform().Children()) EXPECT_FALSE(c->GetSceneObject()->ActiveSelf());

  std::vector<Coin*> got;
  for (int i = 0; i < 11; ++i) got.push_back(pool.Get());
  // The ten copies made up front leave in the order they were built. The eleventh Get finds
  // nothing idle and builds serial 11.
  EXPECT_EQ(Serials(got), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_FALSE(got[0]->GetSceneObject()->ActiveSelf());  // pooled copies come back inactive
  EXPECT_TRUE(got[10]->GetSceneObject()->ActiveSelf());  // a new one has the template's state
  EXPECT_EQ(got[10]->GetTransform().Parent(), &container->GetTransform());
  EXPECT_EQ(pool.GetActiveObjects().size(), 11u);
}

TEST_F(ObjectPoolTest, ReturnPutsTheCopyAtTheFrontUnderTheParent) {
  ObjectPool<Coin> pool(CoinTemplate(), 2, &container->GetTransform());
  Coin* a = pool.Get();
  a->GetSceneObject()->SetActive(true);
  a->GetTransform().SetParent(&other->GetTransform());
  pool.Return(a);
  EXPECT_FALSE(a->GetSceneObject()->ActiveSelf());
  EXPECT_EQ(a->GetTransform().Parent(), &container->GetTransform());
  // Serial 2 was idle all along, so getting serial 1 again proves that a returned copy goes ahead
  // of the waiting ones.
  EXPECT_EQ(pool.Get(), a);
  // Returning a copy that was never handed out still pools it.
  Coin* b = pool.Get();
  pool.Return(b);
  pool.Return(b);
  // Both copies were out before the two returns, so each call added one idle entry, although it
  // was the same copy.
  EXPECT_EQ(pool.IdleCount(), 2u);
}

TEST_F(ObjectPoolTest, ReturnAllReversesTheOrderAndKeepsParents) {
  ObjectPool<Coin> pool(CoinTemplate(), 4, &container->GetTransform());
  Coin* a = pool.Get();
  Coin* b = pool.Get();
  Coin* c = pool.Get();
  for (Coin* x : {a, b, c}) x->GetTransform().SetParent(&other->GetTransform());
  pool.ReturnAll();
  EXPECT_TRUE(pool.GetActiveObjects().empty());
  std::vector<Coin*> next;
  for (int i = 0; i < 4; ++i) next.push_back(pool.Get());
  // Serials 1, 2 and 3 go back in hand-out order, each to the front, which leaves 3, 2, 1 ahead of
  // the untouched 4.
  EXPECT_EQ(Serials(next), (std::vector<int>{3, 2, 1, 4}));
  // Unlike Return, ReturnAll does not move a copy back under the pool's parent.
  EXPECT_EQ(a->GetTransform().Parent(), &other->GetTransform());
}

TEST_F(ObjectPoolTest, GetActiveObjectsIsACopy) {
  ObjectPool<Coin> pool(CoinTemplate(), 1, &container->GetTransform());
  pool.Get();
  auto list = pool.GetActiveObjects();
  list.clear();
  EXPECT_EQ(pool.GetActiveObjects().size(), 1u);
}

}  // namespace
