/*
 * Starts tweens on interface components, steps frames of 0.1 s until their durations have passed,
 * and compares the end values. The tests read the components and not the tweens, so each has to
 * step far enough before it checks.
 */
#include "engine/ui/UiTweens.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

class UiTweensTest : public test::EngineFixture {
 protected:
  void SetUp() override { obj = CreateObject("badge"); }
  SceneObject* obj = nullptr;
};

TEST_F(UiTweensTest, InterfaceTweens) {
  auto* image = obj->AddComponent<Image>();
  auto* group = obj->AddComponent<CanvasGroup>();
  group->SetAlpha(0.0f);
  Tweens::ColorTo(*image, {0.1f, 0.1f, 0.1f, 0.9f}, 0.5f)->SetUpdate(true);
  Tweens::Fade(*group, 1.0f, 1.0f);
  Tweens::FillAmount(*image, 0.0f, 0.5f);
  // Ten frames make 1 s, the length of the fade. The two half-second tweens end midway and must
  // hold their end values for the rest.
  StepFrames(10, 0.1);
  EXPECT_NEAR(image->GetColor().r, 0.1f, 1e-5f);
  EXPECT_NEAR(image->GetColor().a, 0.9f, 1e-5f);
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
  EXPECT_EQ(image->FillAmount(), 0.0f);
  EXPECT_FALSE(Tweens::IsTweening(image));
}

TEST_F(UiTweensTest, AnchoredPositionTweenAndMoveOnAnElementAgree) {
  SceneObject* parent = CreateObject("panel");
  RectOf(parent)->Place({0.5f, 0.5f}, {400, 400});
  SceneObject* child = CreateObject("knob", &parent->GetTransform());
  RectTransform* r = RectOf(child);
  // Anchored at the panel's middle, so the local x of -20 set below reads back as an anchored x of
  // -20.
  r->Place({0.5f, 0.5f}, {10, 10});
  Tweens::AnchorPos(*r, {100, 50}, 0.5f)->SetEase(Ease::Linear);
  StepFrames(5, 0.1);
  EXPECT_NEAR(r->AnchoredPosition().x, 100.0f, 1e-3f);
  // A move of the Transform is read back as the new anchored position.
  Tweens::MoveLocal(child->GetTransform(), {-20, 0, 0}, 0.5f);
  // Five frames would fill the 0.5 s; the sixth is a spare.
  StepFrames(6, 0.1);
  EXPECT_NEAR(r->AnchoredPosition().x, -20.0f, 1e-3f);
  EXPECT_NEAR(r->AnchoredPosition().y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace jw
