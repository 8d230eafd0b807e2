/*
 * Feeds presses, drags and releases to elements on a canvas and checks which handlers hear them
 * and in what order. The recording components append a line to the fixture's log for each
 * callback, and the feed passes input on when Frame is called. A press settles on the top-most
 * element hit, or on a parent that has a handler, and that target keeps the pointer until release,
 * unless a drag past the threshold hands it to a scroller above. The last tests cover the back
 * key, which the same EventSystem answers for.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "tests/engine/ui/UiTestHelpers.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

// Records every pointer callback it gets as "<name>:<kind>:<pointer id>".
class Recorder : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler,
                 public IPointerClickHandler {
 public:
  // The log is borrowed from the fixture, not owned. Sharing one log is what lets a test compare
  // the order of calls across several elements.
  Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void OnPointerDown(const PointerEventData& e) override { Add("down", e); }
  void OnDrag(const PointerEventData& e) override {
    Add("drag", e);
    // Only the latest drag is kept, so a test must read these before feeding the next one.
    lastDelta = e.delta;
    lastPress = e.pressPosition;
  }
  void OnPointerUp(const PointerEventData& e) override { Add("up", e); }
  void OnPointerClick(const PointerEventData& e) override { Add("click", e); }
  Vector2 lastDelta;
  Vector2 lastPress;

 private:
  void Add(const char* kind, const PointerEventData& e) { log->push_back(name + ":" + kind + ":" + std::to_string(e.pointerId)); }
  std::vector<std::string>* log;
  std::string name;
};

// A button's share of the callbacks: press, release and click, no drags.
class Presser : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  Presser(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void OnPointerDown(const PointerEventData&) override { log->push_back(name + ":down"); }
  void OnPointerUp(const PointerEventData&) override { log->push_back(name + ":up"); }
  void OnPointerClick(const PointerEventData&) override { log->push_back(name + ":click"); }

 private:
  std::vector<std::string>* log;
  std::string name;
};

// A scroller's share: drags and the release.
class Dragger : public Component, public IDragHandler, public IPointerUpHandler {
 public:
  Dragger(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  // With no press handler here, a drag handed over to this component logs no "down" of its own.
  void OnDrag(const PointerEventData& e) override {
    log->push_back(name + ":drag");
    // Adds up the deltas so that a test can compare the total with the distance the pointer
    // travelled.
    moved = moved + e.delta;
  }
  void OnPointerUp(const PointerEventData&) override { log->push_back(name + ":up"); }
  Vector2 moved;

 private:
  std::vector<std::string>* log;
  std::string name;
};

class EventSystemTest : public test::EngineFixture {
 protected:
  void SetUp() override { canvas = test::MakeCanvas(); }
  // A target with an image (the raycast target) and a recorder on the same object.
  Recorder* MakeTarget(const std::string& name, Vector2 centre, Vector2 size, Transform* parent = nullptr) {
    // The centre is given in the parent's own space: {100, 100} in a 200 by 200 parent is its
    // middle.
    SceneObject* o = test::MakeElement(name, parent ? *parent : canvas->GetTransform(), centre, size);
    o->AddComponent<Image>();
    return o->AddComponent<Recorder>(&log, name);
  }
  Canvas* canvas = nullptr;
  std::vector<std::string> log;
  test::PointerFeed feed{engine};
};

TEST_F(EventSystemTest, TwoPointersOnTwoControlsEachKeepTheirOwnTarget) {
  MakeTarget("stick", {300, 300}, {400, 400});
  MakeTarget("pad", {1400, 500}, {800, 800});
  feed.Press(1, {300, 300}).Press(2, {1400, 500});
  feed.Frame();
  // Each finger drags far across the other control: drags stay with the pressed element.
  feed.Drag(1, {1400, 300}).Drag(2, {300, 300});
  feed.Frame();
  // Released in the opposite order to the presses; the log must follow the order of the feed, not
  // the pointer ids.
  feed.Release(2, {300, 300}).Release(1, {1400, 300});
  feed.Frame();
  // No clicks are expected, because each finger lifts over the other's control.
  const std::vector<std::string> want = {"stick:down:1", "pad:down:2", "stick:drag:1", "pad:drag:2", "pad:up:2", "stick:up:1"};
  EXPECT_EQ(log, want);
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameElement) {
  MakeTarget("a", {200, 200}, {100, 100});
  MakeTarget("b", {600, 200}, {100, 100});
  feed.Press(0, {200, 200});
  feed.Frame();
  // The pointer is over b by now, but a holds the press, so a gets the release, without a click.
  feed.Release(0, {600, 200});
  feed.Frame();
  // Both events fall in one frame and the pointer moves by 10 each way. It is still inside b,
  // which spans 550 to 650 in x, so this is a click.
  feed.Press(0, {600, 200}).Release(0, {610, 210});
  feed.Frame();
  const std::vector<std::string> want = {"a:down:0", "a:up:0", "b:down:0", "b:up:0", "b:click:0"};
  EXPECT_EQ(log, want);
}

TEST_F(EventSystemTest, TopMostElementWinsAndHandlersAreFoundUpTheTree) {
  MakeTarget("under", {500, 500}, {400, 400});
  Recorder* over = MakeTarget("over", {500, 500}, {200, 200});
  // A child image without a handler: the press goes to its parent's recorder.
  SceneObject* icon = test::MakeElement("icon", over->GetTransform(), {100, 100}, {50, 50});
  icon->AddComponent<Image>();
  feed.Press(0, {500, 500}).Release(0, {500, 500});
  feed.Frame();
  EXPECT_EQ(UiSystem::Get().Events().PressTargetAt({500, 500}), over->GetSceneObject());
  EXPECT_EQ(log.front(), "over:down:0");
  // This point is inside "under" (300 to 700) but outside "over" (400 to 600).
  feed.Press(0, {350, 350}).Release(0, {350, 350});
  feed.Frame();
  // The first press logged down, up and click, so index 3 is where the second one begins.
  EXPECT_EQ(log[3], "under:down:0");
}

TEST_F(EventSystemTest, LaterCanvasByOrderIsOnTop) {
  MakeTarget("low", {500, 500}, {300, 300});
  Canvas* high = test::MakeCanvas(1920, 1080, "High");
  high->SetSortingOrder(5);
  MakeTarget("high", {500, 500}, {300, 300}, &high->GetTransform());
  // Enabled later but sorted lower: still underneath.
  Canvas* lowest = test::MakeCanvas(1920, 1080, "Lowest");
  lowest->SetSortingOrder(-1);
  MakeTarget("lowest", {500, 500}, {300, 300}, &lowest->GetTransform());
  // All three targets cover this point, so the sorting order alone decides.
  feed.Press(0, {500, 500});
  feed.Frame();
  EXPECT_EQ(log, std::vector<std::string>{"high:down:0"});
}

TEST_F(EventSystemTest, BlockingPanelWithoutHandlerSwallowsThePress) {
  MakeTarget("button", {500, 500}, {100, 100});
  SceneObject* blocker = test::MakeElement("blocker", canvas->GetTransform(), {960, 540}, {1920, 1080});
  auto* img = blocker->AddComponent<Image>();
  // A fully transparent image still catches presses: the hit test does not look at the colour.
  img->SetColor(Color::Clear());
  feed.Press(0, {500, 500}).Release(0, {500, 500});
  feed.Frame();
  EXPECT_TRUE(log.empty());
  // A group that lets presses through reveals the button again.
  blocker->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  feed.Press(0, {500, 500}).Release(0, {500, 500});
  feed.Frame();
  // Down, up and click from the button; the blocked press before left nothing in the log.
  EXPECT_EQ(log.size(), 3u);
  // So does a graphic that is not a raycast target.
  blocker->GetComponent<CanvasGroup>()->SetBlocksRaycasts(true);
  // The group blocks again by now, so only the image's own flag can let the press through.
  img->SetRaycastTarget(false);
  EXPECT_NE(UiSystem::Get().Events().PressTargetAt({500, 500}), blocker);
}

TEST_F(EventSystemTest, InactiveElementsAreNotHit) {
  Recorder* r = MakeTarget("gone", {500, 500}, {100, 100});
  r->GetSceneObject()->SetActive(false);
  feed.Press(0, {500, 500});
  feed.Frame();
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(UiSystem::Get().Events().IsPointerOverUi(0));
  // The pointer's state is tracked even when the press hits nothing.
  EXPECT_TRUE(UiSystem::Get().Events().IsPointerDown(0));
}

TEST_F(EventSystemTest, DragCarriesDeltaAndPressPosition) {
  Recorder* r = MakeTarget("pad", {500, 500}, {400, 400});
  feed.Press(3, {500, 500});
  feed.Frame();
  feed.Drag(3, {520, 490});
  feed.Frame();
  EXPECT_EQ(r->lastDelta, (Vector2{20, -10}));
  EXPECT_EQ(r->lastPress, (Vector2{500, 500}));
  // The next delta counts from the last drag at (520, 490), giving (10, 0), while the press
  // position stays at (500, 500).
  feed.Drag(3, {530, 490});
  feed.Frame();
  EXPECT_EQ(r->lastDelta, (Vector2{10, 0}));
}

// A row of buttons inside something that scrolls: a press that moves hands over, one that
// stays put clicks.
class DragHandOffTest : public EventSystemTest {
 protected:
  void SetUp() override {
    // Must come first: it makes the canvas that the strip is attached to.
    EventSystemTest::SetUp();
    SceneObject* strip = test::MakeElement("strip", canvas->GetTransform(), {500, 500}, {800, 200});
    strip->AddComponent<Image>();
    scroller = strip->AddComponent<Dragger>(&log, "strip");
    // {400, 100} is the middle of the strip, so the row is centred on (500, 500) and spans 425 to
    // 575 both ways. As a child it lies above the strip and takes the press.
    SceneObject* row = test::MakeElement("row", strip->GetTransform(), {400, 100}, {150, 150});
    row->AddComponent<Image>();
    row->AddComponent<Presser>(&log, "row");
  }
  Dragger* scroller = nullptr;
};

TEST_F(DragHandOffTest, APressThatMovesPastTheThresholdGoesToTheScrollerWithoutAClick) {
  // The distances in these tests are chosen around this value: 5 stays below it and 30 passes it.
  ASSERT_EQ(UiSystem::Get().Events().DragThreshold(), 12.0f);
  feed.Press(1, {500, 500});
  feed.Frame();
  feed.Drag(1, {505, 500});  // under the threshold: still the row's press
  feed.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"row:down"}));
  feed.Drag(1, {530, 500}).Drag(1, {540, 500});
  feed.Frame();
  // The row lets go; the strip follows the pointer from where it pressed.
  EXPECT_EQ(log, (std::vector<std::string>{"row:down", "row:up", "strip:drag", "strip:drag"}));
  // From the press at 500 to 540. The first 5, held back under the threshold, are included in the
  // first delta the strip receives and not lost.
  EXPECT_EQ(scroller->moved, (Vector2{40, 0}));
  EXPECT_EQ(UiSystem::Get().Events().PressTargetOf(1), scroller->GetSceneObject());
  feed.Release(1, {500, 500});  // back over the row: no click now
  feed.Frame();
  EXPECT_EQ(log.back(), "strip:up");
  EXPECT_EQ(std::count(log.begin(), log.end(), "row:click"), 0);
}

TEST_F(DragHandOffTest, APressThatStaysWithinTheThresholdStillClicks) {
  feed.Press(1, {500, 500});
  feed.Frame();
  // (8, 6) from the press is a distance of 10, just under the threshold of 12.
  feed.Drag(1, {508, 506}).Release(1, {508, 506});
  feed.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"row:down", "row:up", "row:click"}));
  EXPECT_EQ(scroller->moved, (Vector2{0, 0}));
}

TEST_F(DragHandOffTest, NothingAboveThatTakesDragsLeavesThePressWhereItIs) {
  // Removes only the component; the strip and its image stay. The frame stepped next lets the
  // removal take effect before any input arrives.
  Destroy(scroller);
  StepFrame();
  log.clear();
  feed.Press(1, {500, 500});
  feed.Frame();
  // Moves 100, well past the threshold and off the row, then comes back. With no one to take the
  // drag the row keeps its press, and the release over it is still a click.
  feed.Drag(1, {600, 500}).Release(1, {500, 500});
  feed.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"row:down", "row:up", "row:click"}));
}

TEST_F(EventSystemTest, TargetDestroyedWhileHeldGetsNothingMore) {
  Recorder* r = MakeTarget("doomed", {500, 500}, {100, 100});
  feed.Press(1, {500, 500});
  feed.Frame();
  Destroy(r->GetSceneObject());
  StepFrame();
  // The held target no longer exists, so neither event may reach it, but the release must still
  // clear the pointer's own state, as the last check shows.
  feed.Drag(1, {510, 500}).Release(1, {510, 500});
  feed.Frame();
  EXPECT_EQ(log, std::vector<std::string>{"doomed:down:1"});
  EXPECT_FALSE(UiSystem::Get().Events().IsPointerDown(1));
}

TEST_F(EventSystemTest, RepeatedPressOfAHeldPointerReleasesTheOldPressFirst) {
  MakeTarget("a", {200, 200}, {100, 100});
  MakeTarget("b", {600, 200}, {100, 100});
  feed.Press(1, {200, 200});
  feed.Frame();
  // No release came in between. The old target gets its "up" first, without a click, so every
  // "down" is paired before the new press begins.
  feed.Press(1, {600, 200});
  feed.Frame();
  const std::vector<std::string> want = {"a:down:1", "a:up:1", "b:down:1"};
  EXPECT_EQ(log, want);
}

TEST_F(EventSystemTest, BackKeyIsReadFromInput) {
  Input& in = engine.Service<Input>();
  in.BeginFrame();
  EXPECT_FALSE(UiSystem::Get().Events().BackPressed());
  // No engine frame is stepped here: BackPressed has to see the key as soon as the input holds it.
  in.SetKey(Key::Escape, true);
  EXPECT_TRUE(UiSystem::Get().Events().BackPressed());
  in.BeginFrame();
  EXPECT_FALSE(UiSystem::Get().Events().BackPressed());  // held, not pressed again
}

TEST_F(EventSystemTest, AnActiveBackKeyHolderTakesTheKeyForTheWholeFrame) {
  EventSystem& events = UiSystem::Get().Events();
  Input& in = engine.Service<Input>();
  SceneObject* low = CreateObject("Low");
  SceneObject* high = CreateObject("High");
  // The second argument ranks the holders: with both active, the one with the higher number gets
  // the key, and the general BackPressed stays false for everyone else.
  events.AddBackKeyHolder(low, 1);
  events.AddBackKeyHolder(high, 2);
  StepFrame();
  in.SetKey(Key::Escape, true);
  EXPECT_FALSE(events.BackPressed());
  EXPECT_FALSE(events.BackPressedFor(low));
  EXPECT_TRUE(events.BackPressedFor(high));
  high->SetActive(false);  // closed by this very key: still held until the frame ends
  EXPECT_FALSE(events.BackPressed());
  EXPECT_TRUE(events.BackPressedFor(high));
  // Letting go and starting a new input frame makes the next SetKey count as a fresh press; the
  // stepped frame lets the role pass from the inactive "High" to "Low".
  in.SetKey(Key::Escape, false);
  StepFrame();
  in.BeginFrame();
  in.SetKey(Key::Escape, true);
  EXPECT_TRUE(events.BackPressedFor(low));
  EXPECT_FALSE(events.BackPressed());
  in.SetKey(Key::Escape, false);
  // "High" is still inactive, so without "Low" no holder is left and the general query answers
  // again. A destroyed holder drops out without being removed by hand.
  Destroy(low);
  StepFrame();
  in.BeginFrame();
  in.SetKey(Key::Escape, true);
  EXPECT_EQ(events.BackKeyHolder(), nullptr);
  EXPECT_TRUE(events.BackPressed());
}

}  // namespace
}  // namespace jw
