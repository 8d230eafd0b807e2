/*
 * Pins down how Instance chooses its object: an active component already in the scene wins, and
 * otherwise a new object named after the type is created. Repeated calls give the same pointer
 * until that object is destroyed.
 */
#include "game/model/util/Singleton.h"

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

class MoneyControlLike : public Singleton<MoneyControlLike> {};

namespace {

using SingletonTest = jw::test::EngineFixture;

TEST_F(SingletonTest, CreatesAnObjectNamedAfterTheTypeWhenNoneExists) {
  MoneyControlLike* first = MoneyControlLike::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetSceneObject()->Name(), "MoneyControlLike");
  EXPECT_EQ(MoneyControlLike::Instance(), first);
  EXPECT_EQ(engine.ObjectCount(), 1u);
}

TEST_F(SingletonTest, FindsAnActiveComponentInTheScene) {
  jw::SceneObject* o = jw::CreateObject("placed");
  MoneyControlLike* placed = o->AddComponent<MoneyControlLike>();
  EXPECT_EQ(MoneyControlLike::Instance(), placed);
}

TEST_F(SingletonTest, InactiveComponentIsNotFound) {
  jw::SceneObject* o = jw::CreateObject("hidden");
  MoneyControlLike* hidden = o->AddComponent<MoneyControlLike>();
  // The component still exists after this, but the lookup passes over it, so Instance builds a
  // second object.
  o->SetActive(false);
  MoneyControlLike* got = MoneyControlLike::Instance();
  EXPECT_NE(got, hidden);
  EXPECT_EQ(got->GetSceneObject()->Name(), "MoneyControlLike");
}

TEST_F(SingletonTest, DestroyedInstanceIsReplacedByAFreshOne) {
  MoneyControlLike* first = MoneyControlLike::Instance();
  jw::Handle<MoneyControlLike> firstHandle(first);
  jw::Destroy(first->GetSceneObject());
  // The step lets the destruction finish. The handle can be tested afterwards, while the raw
  // pointer must not be used any more.
  StepFrame();
  EXPECT_FALSE(firstHandle);
  MoneyControlLike* second = MoneyControlLike::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->IsActiveAndEnabled());
  // A count of one shows that the old object is gone and that exactly one replacement was made.
  EXPECT_EQ(engine.ObjectCount(), 1u);
}

}  // namespace
