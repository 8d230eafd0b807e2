/*
 * Checks how anchors, offsets, pivot, size and position become a place on the screen, and how that
 * place behaves when the screen, the pivot or the transform changes. World rectangles are in
 * pixels with y pointing up, while sizes, offsets and anchored positions are in canvas units; the
 * two agree on a 1920 x 1080 screen. A new screen size or a position written to the transform is
 * worked in by LayoutAll, so the tests call it before they read the result.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"
#include "tests/engine/ui/UiTestHelpers.h"

namespace jw {
namespace {

class RectTransformTest : public test::EngineFixture {};

// The tolerance of a thousandth absorbs float rounding in the anchor and scale arithmetic.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(RectTransformTest, StretchedChildFillsParentMinusOffsets) {
  Canvas* canvas = test::MakeCanvas(1920, 1080);
  SceneObject* child = CreateObject("child", &canvas->GetTransform());
  RectTransform* r = RectOf(child);
  r->Stretch();
  r->SetOffsetMin({10.0f, 20.0f});
  r->SetOffsetMax({-30.0f, -40.0f});
  // Both offsets shrink the rectangle: 10 on the left and 30 on the right take 40 off the width,
  // 20 below and 40 above take 60 off the height.
  EXPECT_NEAR(r->GetRect().width, 1920.0f - 40.0f, 1e-3f);
  EXPECT_NEAR(r->GetRect().height, 1080.0f - 60.0f, 1e-3f);
  ExpectRect(r->WorldRect(), 10.0f, 20.0f, 1880.0f, 1020.0f);
  EXPECT_EQ(r->OffsetMin(), (Vector2{10.0f, 20.0f}));
  EXPECT_EQ(r->OffsetMax(), (Vector2{-30.0f, -40.0f}));
}

TEST_F(RectTransformTest, AnchoredPositionIsMeasuredFromTheAnchorsWithThePivot) {
  Canvas* canvas = test::MakeCanvas(1920, 1080);
  SceneObject* o = CreateObject("corner", &canvas->GetTransform());
  RectTransform* r = RectOf(o);
  // Top-right corner, pivot top-right, 100 x 50, pulled in by 20.
  r->Place({1.0f, 1.0f}, {100.0f, 50.0f}, {-20.0f, -20.0f}, {1.0f, 1.0f});
  // The pivot lands at (1900, 1060), 20 in from the corner. It is the element's own top-right
  // corner, so the rectangle starts 100 further left and 50 further down, at (1800, 1010).
  ExpectRect(r->WorldRect(), 1920.0f - 120.0f, 1080.0f - 70.0f, 100.0f, 50.0f);
  // The local rectangle is measured from the pivot, so a top-right pivot puts all of it at
  // negative coordinates.
  ExpectRect(r->GetRect(), -100.0f, -50.0f, 100.0f, 50.0f);
}

TEST_F(RectTransformTest, ChildFollowsAStretchedParentWhenTheScreenWidens) {
  Canvas* canvas = test::MakeCanvas(1920, 1080);
  SceneObject* o = CreateObject("right", &canvas->GetTransform());
  RectTransform* r = RectOf(o);
  // No pivot is given and the centre is used: 50 units left of the edge, an element 100 wide just
  // touches it.
  r->Place({1.0f, 0.5f}, {100.0f, 100.0f}, {-50.0f, 0.0f});
  EXPECT_NEAR(r->WorldRect().XMax(), 1920.0f, 1e-3f);
  // A wider screen at the same height: the canvas grows in width, the element stays at the edge.
  engine.Service<Input>().SetScreenSize(2400, 1080);
  UiSystem::Get().LayoutAll();
  EXPECT_NEAR(r->WorldRect().XMax(), 2400.0f, 1e-3f);
  // The offset from the anchors stays as it was. Only the anchor point moved, from 1920 to 2400.
  EXPECT_EQ(r->AnchoredPosition(), (Vector2{-50.0f, 0.0f}));
}

TEST_F(RectTransformTest, PositionWrittenToTheTransformIsAdopted) {
  Canvas* canvas = test::MakeCanvas(1920, 1080);
  SceneObject* o = CreateObject("moved", &canvas->GetTransform());
  RectTransform* r = RectOf(o);
  r->Place({0.5f, 0.5f}, {10.0f, 10.0f});
  o->GetTransform().SetPosition({100.0f, 200.0f, 0.0f});
  UiSystem::Get().LayoutAll();
  // The layout pass must not put the object back at the centre, where the old anchored position
  // would have it.
  EXPECT_NEAR(o->GetTransform().Position().x, 100.0f, 1e-3f);
  EXPECT_NEAR(o->GetTransform().Position().y, 200.0f, 1e-3f);
  // The anchors sit at the canvas centre, (960, 540), so the written place is stored as (-860,
  // -340) from there.
  EXPECT_NEAR(r->AnchoredPosition().x, 100.0f - 960.0f, 1e-3f);
  EXPECT_NEAR(r->AnchoredPosition().y, 200.0f - 540.0f, 1e-3f);
}

TEST_F(RectTransformTest, ScaledCanvasMapsCanvasUnitsToPixels) {
  // Half-size screen: 1 canvas unit is 0.5 pixels.
  Canvas* canvas = test::MakeCanvas(960, 540);
  SceneObject* o = CreateObject("box", &canvas->GetTransform());
  RectTransform* r = RectOf(o);
  r->Place({0.0f, 0.0f}, {200.0f, 100.0f}, {100.0f, 50.0f});
  // 200 x 100 units at a scale of 0.5 are 100 x 50 pixels, and a centre at (100, 50) units puts
  // the lower-left corner at the origin.
  ExpectRect(r->WorldRect(), 0.0f, 0.0f, 100.0f, 50.0f);
  EXPECT_TRUE(r->ContainsScreenPoint({99.0f, 49.0f}));
  // The point is in pixels: 101 is already outside, although the element is 200 units wide.
  EXPECT_FALSE(r->ContainsScreenPoint({101.0f, 10.0f}));
}

TEST_F(RectTransformTest, PivotChangeKeepsTheRectangleInPlace) {
  Canvas* canvas = test::MakeCanvas();
  SceneObject* o = CreateObject("p", &canvas->GetTransform());
  RectTransform* r = RectOf(o);
  r->Place({0.0f, 0.0f}, {100.0f, 40.0f}, {50.0f, 20.0f});
  const Rect before = r->WorldRect();
  r->SetPivot({0.0f, 0.0f});
  ExpectRect(r->WorldRect(), before.x, before.y, before.width, before.height);
  // The anchored position follows the pivot from the centre at (50, 20) to the corner at (0, 0),
  // which is what keeps the rectangle where it was.
  EXPECT_EQ(r->AnchoredPosition(), (Vector2{0.0f, 0.0f}));
}

TEST_F(RectTransformTest, ZeroScaleElementContainsNothing) {
  Canvas* canvas = test::MakeCanvas();
  SceneObject* o = CreateObject("coin", &canvas->GetTransform());
  RectOf(o)->Place({0.5f, 0.5f}, {100.0f, 100.0f});
  o->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
  // The point is the element's exact centre, so only the scale can make it miss. Mapping it into
  // the element would mean dividing by zero.
  EXPECT_FALSE(RectOf(o)->ContainsScreenPoint({960.0f, 540.0f}));
}

TEST_F(RectTransformTest, NewRectangleWinsOverTheObjectsLocalPosition) {
  // Whatever the object's local position was, the rectangle's own values place it.
  Canvas* canvas = test::MakeCanvas(1280, 720);
  SceneObject* o = CreateObject("made", &canvas->GetTransform());
  o->GetTransform().SetLocalPosition({-960.0f, -540.0f, 0.0f});
  RectTransform* r = RectOf(o);
  UiSystem::Get().LayoutAll();
  EXPECT_EQ(r->AnchoredPosition(), (Vector2{0.0f, 0.0f}));
  // Half of the 1280 pixels, the default anchor in the middle, and not the local position written
  // earlier.
  EXPECT_NEAR(o->GetTransform().Position().x, 640.0f, 1e-3f);
}

}  // namespace
}  // namespace jw
