// The layout check itself: each kind of fault it must find, on a small canvas.
#include "tests/support/LayoutCheck.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestHelpers.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

// Builds small layouts on a 1920 x 1080 canvas, where a unit is a pixel. The members are public
// because the lambdas in the case table reach them through a LayoutCheckTest reference, which code
// inside a derived test class may not do with protected ones.
class LayoutCheckTest : public test::EngineFixture {
 public:
  void SetUp() override { canvas = test::MakeCanvas(1920, 1080); }
  Button* MakeButton(const char* name, Vector2 centre, Vector2 size = {200, 100}) {
    SceneObject* o = test::MakeElement(name, canvas->GetTransform(), centre, size);
    o->AddComponent<Image>();
    return o->AddComponent<Button>();
  }
  Text* MakeText(const char* name, Vector2 centre, Vector2 size, const char* text) {
    Text* t = test::MakeElement(name, canvas->GetTransform(), centre, size)->AddComponent<Text>();
    t->SetFontSize(40);  // headless: 20 units a character, 48 a line
    t->SetText(text);
    return t;
  }
  // Counts messages, not occurrences: each search result adds 0 or 1, however often the word
  // appears in one message.
  static size_t Count(const std::vector<std::string>& problems, const std::string& word) {
    size_t n = 0;
    for (const std::string& p : problems) n += p.find(word) != std::string::npos;
    return n;
  }
  Canvas* canvas = nullptr;
  const Rect screen{0, 0, 1920, 1080};
};

TEST_F(LayoutCheckTest, ASoundLayoutHasNoProblems) {
  MakeButton("A", {300, 300});
  MakeButton("B", {600, 300});
  // Nine characters need 9 x 20 = 180 of the 400 units, and one line needs 48 of the 60.
  MakeText("Label", {960, 540}, {400, 60}, "Fits well");
  EXPECT_TRUE(test::CheckLayout(screen).empty());
}

TEST_F(LayoutCheckTest, FindsEachKindOfFault) {
  // Each case is built to break one rule only. "Far too long" needs 12 x 20 = 240 units in a width
  // of 100, and "Low" needs a 48-unit line in a height of 30.
  struct Case {
    const char* name;
    std::function<void(LayoutCheckTest&)> build;
    const char* word;
  } cases[] = {
      {"overlap", [](LayoutCheckTest& t) { t.MakeButton("A", {300, 300}), t.MakeButton("B", {400, 320}); }, "overlaps"},
      {"off the edge", [](LayoutCheckTest& t) { t.MakeButton("A", {1900, 300}); }, "leaves the safe area"},
      {"in the notch", [](LayoutCheckTest& t) { t.MakeButton("A", {100, 540}); }, "leaves the safe area"},
      {"text too wide", [](LayoutCheckTest& t) { t.MakeText("L", {960, 540}, {100, 60}, "Far too long"); }, "needs"},
      {"text too tall", [](LayoutCheckTest& t) { t.MakeText("L", {960, 540}, {400, 30}, "Low"); }, "needs"},
      {"text off screen",
       [](LayoutCheckTest& t) { t.MakeText("L", {1900, 540}, {400, 60}, "Off")->SetAlignment(TextAlignment::MiddleRight); },
       "leaves the safe area"},
  };
  // The values are x, y, width and height: the area runs from 132 to 132 + 1656 = 1788 across and
  // from 63 to 1080 upwards. A button centred at 100 starts at 0 and so crosses the left limit.
  const Rect notched{132, 63, 1920 - 264, 1080 - 63};
  for (const Case& c : cases) {
    // Every case starts from an empty canvas, as elements left from the one before would add
    // problems of their own. The frame step lets the old canvas go before the new one is made.
    Destroy(canvas->GetSceneObject());
    StepFrame();
    canvas = test::MakeCanvas(1920, 1080);
    c.build(*this);
    const std::vector<std::string> problems = test::CheckLayout(notched);
    EXPECT_EQ(Count(problems, c.word), 1u) << c.name;
    // The total must be one as well, which rules out a second report of another kind.
    EXPECT_EQ(problems.size(), 1u) << c.name;
  }
}

TEST_F(LayoutCheckTest, WhatAFullScreenPanelCoversIsNotReachable) {
  MakeButton("UnderA", {300, 300});
  MakeButton("UnderB", {350, 300});  // overlaps A, but a modal covers both
  SceneObject* modal = test::MakeElement("Modal", canvas->GetTransform(), {960, 540}, {1920, 1080});
  modal->AddComponent<Image>();
  Button* ok = test::MakeElement("Ok", modal->GetTransform(), {960, 540}, {200, 100})->AddComponent<Button>();
  ok->GetSceneObject()->AddComponent<Image>();
  // Fails once per problem with its message, which says more than a failed check for an empty
  // list.
  for (const std::string& p : test::CheckLayout(screen)) ADD_FAILURE() << p;
  modal->SetActive(false);
  // With the modal gone, A spans 200 to 400 and B 250 to 450. The pair is reported once, not once
  // for each button.
  EXPECT_EQ(Count(test::CheckLayout(screen), "overlaps"), 1u);
}

}  // namespace
}  // namespace jw
