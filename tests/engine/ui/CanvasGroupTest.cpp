/*
 * Checks how canvas groups combine for an object below them. The effective values are found by
 * walking from the object up through its parents: alphas multiply, and one closed group is enough
 * to close what lies below it. The nested test changes the same two groups step by step, so each
 * expectation builds on the settings before it.
 */
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

class CanvasGroupTest : public test::EngineFixture {};

TEST_F(CanvasGroupTest, NestedGroupsCombine) {
  SceneObject* outer = CreateObject("outer");
  SceneObject* inner = CreateObject("inner", &outer->GetTransform());
  SceneObject* leaf = CreateObject("leaf", &inner->GetTransform());
  auto* a = outer->AddComponent<CanvasGroup>();
  auto* b = inner->AddComponent<CanvasGroup>();
  a->SetAlpha(0.5f);
  b->SetAlpha(0.5f);
  // The leaf has no group of its own, so the result comes from its ancestors: 0.5 * 0.5.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.25f);
  a->SetInteractable(false);
  EXPECT_FALSE(CanvasGroup::EffectiveInteractable(leaf));
  b->SetBlocksRaycasts(false);
  EXPECT_FALSE(CanvasGroup::EffectiveBlocksRaycasts(leaf));
  // The walk goes upwards, so the inner group's setting does not reach the outer object.
  EXPECT_TRUE(CanvasGroup::EffectiveBlocksRaycasts(outer));
  // A group that ignores its parents stops the walk there.
  b->SetIgnoreParentGroups(true);
  // The inner group's own 0.5 still counts; what is cut off is the outer group's 0.5.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f);
  EXPECT_TRUE(CanvasGroup::EffectiveInteractable(leaf));
  // A disabled group counts for nothing.
  b->SetEnabled(false);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f);
  // The disabled group's ignore flag goes with it, so the walk reaches the outer group again and
  // finds it closed. The alpha is 0.5 as before, but now it is the outer one's.
  EXPECT_FALSE(CanvasGroup::EffectiveInteractable(leaf));
}

TEST_F(CanvasGroupTest, AlphaIsClamped) {
  auto* g = CreateObject("g")->AddComponent<CanvasGroup>();
  g->SetAlpha(2.0f);
  EXPECT_EQ(g->Alpha(), 1.0f);
  g->SetAlpha(-1.0f);
  EXPECT_EQ(g->Alpha(), 0.0f);
}

}  // namespace
}  // namespace jw
