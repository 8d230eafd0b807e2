#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestHelpers.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

// A 1000 x 300 viewport in the middle of the screen holding a strip of rows 200 units apart,
// each a button (the first row sits on the strip's own rectangle).
class ScrollViewTest : public test::EngineFixture {
 protected:
  void Build(int rows, int screenW = 1920, int screenH = 1080) {
    canvas = test::MakeCanvas(screenW, screenH);
    SceneObject* view = CreateObject("View", &canvas->GetTransform());
    RectOf(view)->Place({0.5f, 0.5f}, {1000, 300});
    view->AddComponent<Image>()->SetColor(Color::Clear());
    scroll = view->AddComponent<ScrollView>();
    SceneObject* strip = CreateObject("Strip", &view->GetTransform());
    RectOf(strip)->Place({0.5f, 0.5f}, {150, 300});
    scroll->content = RectOf(strip);
    for (int i = 0; i < rows; ++i) {
      SceneObject* row = CreateObject("Row" + std::to_string(i), &strip->GetTransform());
      RectOf(row)->Place({0.5f, 0.5f}, {150, 300}, {static_cast<float>(i) * 200.0f, 0.0f});
      row->AddComponent<Image>();
      auto* b = row->AddComponent<Button>();
      b->AddListener([this, i] { clicked = i; });
      rowRects.push_back(RectOf(row));
    }
    StepFrame();
  }
  Rect Extent() const { return scroll->ContentExtent(); }
  Rect View() const { return scroll->Viewport(); }
  void Wheel(Vector2 notches, Vector2 at) {
    Input& in = engine.Service<Input>();
    in.BeginFrame();
    in.AddWheel(notches, at);
    StepFrame();
    in.BeginFrame();
  }

  Canvas* canvas = nullptr;
  ScrollView* scroll = nullptr;
  std::vector<RectTransform*> rowRects;
  int clicked = -1;
  test::PointerFeed feed{engine};
};

TEST_F(ScrollViewTest, ContentThatFitsIsCentredAndDoesNotMove) {
  Build(3);  // 550 wide
  EXPECT_FALSE(scroll->CanScroll());
  EXPECT_NEAR(Extent().Center().x, View().Center().x, 0.5f);
  scroll->ScrollBy({-300, 0});
  EXPECT_NEAR(Extent().Center().x, View().Center().x, 0.5f);
}

TEST_F(ScrollViewTest, LargerContentAlwaysCoversTheViewport) {
  Build(10);  // 1950 wide
  EXPECT_TRUE(scroll->CanScroll());
  // Laid out centred on the first row, the strip starts with a gap on the left: closed.
  EXPECT_NEAR(Extent().XMin(), View().XMin(), 0.5f);
  scroll->ScrollBy({-5000, 0});
  EXPECT_NEAR(Extent().XMax(), View().XMax(), 0.5f);
  scroll->ScrollBy({5000, 0});
  EXPECT_NEAR(Extent().XMin(), View().XMin(), 0.5f);
  scroll->ScrollBy({-100, 0});
  EXPECT_NEAR(Extent().XMin(), View().XMin() - 100.0f, 0.5f);
  // Only the horizontal axis scrolls.
  const float y = Extent().y;
  scroll->ScrollBy({0, 400});
  EXPECT_EQ(Extent().y, y);
}

TEST_F(ScrollViewTest, CentreOnAndBringIntoViewStopAtTheEnds) {
  Build(10);
  scroll->CentreOn(*rowRects[5]);
  EXPECT_NEAR(rowRects[5]->WorldRect().Center().x, View().Center().x, 0.5f);
  scroll->CentreOn(*rowRects[9]);  // the last cannot come to the middle
  EXPECT_NEAR(Extent().XMax(), View().XMax(), 0.5f);
  scroll->CentreOn(*rowRects[0]);
  EXPECT_NEAR(Extent().XMin(), View().XMin(), 0.5f);
  // Row 6 is off to the right: the least move shows it at the right edge; then it stays.
  scroll->BringIntoView(*rowRects[6]);
  EXPECT_NEAR(rowRects[6]->WorldRect().XMax(), View().XMax(), 0.5f);
  const float x = Extent().x;
  scroll->BringIntoView(*rowRects[5]);
  EXPECT_EQ(Extent().x, x);
}

TEST_F(ScrollViewTest, DraggingARowScrollsAndClicksNothingWhileATapClicks) {
  Build(10);
  const Vector2 onRow3 = rowRects[3]->WorldRect().Center();
  feed.Press(1, onRow3);
  feed.Frame();
  feed.Drag(1, onRow3 + Vector2{-150, 0});
  feed.Frame();
  feed.Drag(1, onRow3 + Vector2{-300, 0}).Release(1, onRow3 + Vector2{-300, 0});
  feed.Frame();
  EXPECT_NEAR(rowRects[3]->WorldRect().Center().x, onRow3.x - 300.0f, 0.5f);
  EXPECT_EQ(clicked, -1);
  const Vector2 onRow5 = rowRects[5]->WorldRect().Center();
  feed.Press(1, onRow5);
  feed.Frame();
  feed.Release(1, onRow5);
  feed.Frame();
  EXPECT_EQ(clicked, 5);
}

TEST_F(ScrollViewTest, DraggingTheGapsBetweenRowsScrollsToo) {
  Build(10);
  const float before = Extent().x;
  const Vector2 gap{rowRects[1]->WorldRect().XMax() + 25.0f, View().Center().y};
  feed.Press(0, gap);
  feed.Frame();
  feed.Drag(0, gap + Vector2{-80, 30}).Release(0, gap + Vector2{-80, 30});
  feed.Frame();
  EXPECT_NEAR(Extent().x, before - 80.0f, 0.5f);
}

TEST_F(ScrollViewTest, TheWheelScrollsInCanvasUnitsOnlyOverTheView) {
  Build(10, 960, 540);  // half size: a canvas unit is half a pixel
  scroll->wheelStep = 120.0f;
  const float start = Extent().x;
  const Vector2 inside = View().Center();
  Wheel({0, -1}, inside);  // towards the player: later rows, the content moves left
  EXPECT_NEAR(Extent().x, start - 60.0f, 0.5f);
  Wheel({0, 0.5f}, inside);
  EXPECT_NEAR(Extent().x, start - 30.0f, 0.5f);
  Wheel({2, 0}, inside);  // tilted right
  EXPECT_NEAR(Extent().x, start - 150.0f, 0.5f);
  Wheel({0, -1}, {5, 5});  // elsewhere on the screen
  EXPECT_NEAR(Extent().x, start - 150.0f, 0.5f);
}

TEST_F(ScrollViewTest, TheWheelLeavesAViewThatSomethingCovers) {
  Build(10);
  SceneObject* cover = CreateObject("Cover", &canvas->GetTransform());
  RectOf(cover)->Stretch();
  cover->AddComponent<Image>();
  StepFrame();
  const float start = Extent().x;
  Wheel({0, -3}, View().Center());
  EXPECT_EQ(Extent().x, start);
}

TEST_F(ScrollViewTest, ContentThatShrinksIsPutBackInBoundsNextFrame) {
  Build(10);
  scroll->ScrollBy({-5000, 0});
  for (size_t i = 4; i < rowRects.size(); ++i) rowRects[i]->GetSceneObject()->SetActive(false);
  StepFrame();
  EXPECT_NEAR(Extent().Center().x, View().Center().x, 0.5f);  // 750 wide now: centred
}

}  // namespace
}  // namespace jw
