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

// The members are public because the case table's lambdas reach them through a LayoutCheckTest&,
// which protected access would not allow from a test's derived class.
class LayoutCheckTest : public test::EngineFixture {
 public:
  void SetUp() override { canvas = test::MakeCanvas(1920, 1080); }
  Button* MakeButton(const char* name, Vector2 centre, Vector2 size = {200, 100}) {
    SceneObject* o = test::MakeElement(name, canvas->GetTransform(), centre, size);
    o->AddComponent<Image>();
    return o->AddComponent<Button>();
  }
  Image* MakeIcon(const char* name, Vector2 centre, Vector2 size) {
    Image* i = test::MakeElement(name, canvas->GetTransform(), centre, size)->AddComponent<Image>();
    // The icon takes no pointer, so it stands for decoration drawn on the canvas and not for
    // something that covers controls.
    i->SetRaycastTarget(false);
    return i;
  }
  Text* MakeText(const char* name, Vector2 centre, Vector2 size, const char* text) {
    Text* t = test::MakeElement(name, canvas->GetTransform(), centre, size)->AddComponent<Text>();
    t->SetFontSize(40);  // headless: 20 units a character, 48 a line
    t->SetText(text);
    return t;
  }
  // Counts the problems that contain the word, not its occurrences: each comparison adds 0 or 1,
  // so a message naming it twice still counts once.
  static size_t Count(const std::vector<std::string>& problems, const std::string& word) {
    size_t n = 0;
    for (const std::string& p : problems) n += p.find(word) != std::string::npos;
    return n;
  }
  Canvas* canvas = nullptr;
  const Rect screen{0, 0, 1920, 1080};
};

// The buttons span 200..400 and 500..700, leaving a gap of 100. The text needs 9 x 20 = 180 by 48
// units and has 400 by 60.
TEST_F(LayoutCheckTest, ASoundLayoutHasNoProblems) {
  MakeButton("A", {300, 300});
  MakeButton("B", {600, 300});
  MakeText("Label", {960, 540}, {400, 60}, "Fits well");
  EXPECT_TRUE(test::CheckLayout(screen).empty());
}

// Each case builds one fault on a fresh canvas, and `word` is a piece of the message expected for
// it. The overlapping buttons span 200..400 and 300..500. "Far too long" needs 240 units of 100,
// and "Low" needs a height of 48 of 30. "Off", aligned right in a box ending at 2100, has its ink
// at 2040..2100.
TEST_F(LayoutCheckTest, FindsEachKindOfFault) {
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
      // "Free": 80 units of ink centred in its box, a coin over its first letter.
      {"icon over text",
       [](LayoutCheckTest& t) {
         // The ink spans 920..1000 and the coin 910..950, so they share 920..940.
         t.MakeText("L", {960, 540}, {400, 60}, "Free");
         t.MakeIcon("Coin", {930, 540}, {40, 40});
       },
       "is drawn over"},
      {"two icons", [](LayoutCheckTest& t) { t.MakeIcon("A", {500, 500}, {100, 100}), t.MakeIcon("B", {560, 500}, {100, 100}); },
       "is drawn over"},
      {"text over a button's edge",
       [](LayoutCheckTest& t) {
         // The button spans 900..1100, so its left edge at 900 cuts through the ink.
         t.MakeButton("Buy", {1000, 540});
         t.MakeText("L", {880, 540}, {200, 60}, "25 gems");  // 140 units of ink, 810..950
       },
       "runs over the edge"},
      {"text over text",
       [](LayoutCheckTest& t) {
         // The inks span 860..940 and 910..1010, and their 48-unit lines lie only 20 apart in
         // height, so they meet in both directions.
         t.MakeText("A", {900, 540}, {200, 60}, "Left");
         t.MakeText("B", {960, 560}, {200, 60}, "Right");
       },
       "is drawn over"},
  };
  // Leaves x from 132 to 1788 and y from 63 to 1080. The button centred at 100 starts at 0, left
  // of that area, and the one centred at 1900 ends at 2000, right of it.
  const Rect notched{132, 63, 1920 - 264, 1080 - 63};
  for (const Case& c : cases) {
    // The old canvas is destroyed and a frame run before the next is built, so that elements of
    // the previous case do not add problems to this one.
    Destroy(canvas->GetSceneObject());
    StepFrame();
    canvas = test::MakeCanvas(1920, 1080);
    c.build(*this);
    const std::vector<std::string> problems = test::CheckLayout(notched);
    // Both counts are needed: the first shows that the right fault was found, the second that the
    // same layout set off no other check.
    EXPECT_EQ(Count(problems, c.word), 1u) << c.name;
    EXPECT_EQ(problems.size(), 1u) << c.name;
  }
}

// On a phone (here 3 pixels a CSS pixel), a control is at least 44 CSS px on its short side
// and a text at least 12 CSS px; elsewhere the sizes are not checked.
TEST_F(LayoutCheckTest, OnAPhoneControlsAreBigEnoughToTapAndTextsToRead) {
  // Exactly on the limits, which still pass: 132 / 3 = 44 for the button and 36 / 3 = 12 for the
  // text.
  MakeButton("Wide", {300, 300}, {400, 132});
  MakeText("Readable", {960, 700}, {400, 60}, "Big")->SetFontSize(36);
  EXPECT_TRUE(test::CheckLayout(screen, 3.0f).empty());
  // Just under the limits: 120 / 3 = 40 for the button, and below, 35 / 3 = 11.67 for the text.
  MakeButton("Flat", {800, 300}, {400, 120});
  Text* small = MakeText("Small", {960, 900}, {400, 60}, "Tiny");
  small->SetFontSize(35);
  const std::vector<std::string> problems = test::CheckLayout(screen, 3.0f);
  // The four counts describe two problems, each naming its element and its kind of fault; hence
  // the total of 2.
  EXPECT_EQ(Count(problems, "Flat"), 1u);
  EXPECT_EQ(Count(problems, "on its short side"), 1u);
  EXPECT_EQ(Count(problems, "Small"), 1u);
  EXPECT_EQ(Count(problems, "draws at"), 1u);
  EXPECT_EQ(problems.size(), 2u);
  // The same layout without a pixel scale: the size checks are off, and nothing else is wrong with
  // it.
  EXPECT_TRUE(test::CheckLayout(screen).empty());
}

TEST_F(LayoutCheckTest, WhatAFullScreenPanelCoversIsNotReachable) {
  MakeButton("UnderA", {300, 300});
  MakeButton("UnderB", {350, 300});  // overlaps A, but a modal covers both
  SceneObject* modal = test::MakeElement("Modal", canvas->GetTransform(), {960, 540}, {1920, 1080});
  modal->AddComponent<Image>();
  // Placed from the modal's lower-left corner, which is also the screen's, so {960, 540} is the
  // middle of both.
  Button* ok = test::MakeElement("Ok", modal->GetTransform(), {960, 540}, {200, 100})->AddComponent<Button>();
  ok->GetSceneObject()->AddComponent<Image>();
  for (const std::string& p : test::CheckLayout(screen)) ADD_FAILURE() << p;
  // With the modal gone the same two buttons, 200..400 and 250..450, are reported. This shows that
  // the cover, not a missed overlap, kept the list empty.
  modal->SetActive(false);
  EXPECT_EQ(Count(test::CheckLayout(screen), "overlaps"), 1u);
}

}  // namespace
}  // namespace jw
