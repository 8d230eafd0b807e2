/*
 * Feeds the frame-rate overlay frames of known length and reads back the texts and colours it
 * writes. The fixture builds an overlay with its panel hidden, and ToggleActiveState shows or
 * hides it; measuring runs only while it is shown. The tests rely on that order: set up the frame
 * time, toggle, run at a steady rate, then read the texts. The longest one runs past five minutes
 * to see the split slots wrap round.
 */
#include "game/ui/FPS.h"

#include <gtest/gtest.h>

#include "engine/ui/NumberFormat.h"
#include "tests/game/ui/UiFixture.h"

namespace {

using namespace jw;

class FPSTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    fps = Make();
    StepFrame();
  }
  FPS* Make() {
    SceneObject* f = CreateObject("FPS", &canvas->GetTransform());
    // The object stays inactive until its panel and texts are assigned, so that code run on
    // activation finds its references in place.
    f->SetActive(false);
    FPS* c = f->AddComponent<FPS>();
    c->panel = CreateObject("Panel", &f->GetTransform());
    c->panel->SetActive(false);
    // Each call makes a new Text under the panel, so the eleven fields do not share one.
    auto text = [&] { return test::MakeElement("T", c->panel->GetTransform(), {0, 0}, {10, 10})->AddComponent<Text>(); };
    c->currentText = text();
    c->averageSecondsText = text();
    c->lowestText = text();
    c->highestText = text();
    c->averageMinutesText = text();
    c->minutesSplitOneText = text();
    c->minutesSplitTwoText = text();
    c->minutesSplitThreeText = text();
    c->minutesSplitFourText = text();
    c->minutesSplitFiveText = text();
    c->averageMinutesSplitsText = text();
    f->SetActive(true);
    return c;
  }
  // The overlay shown, then `seconds` at a steady rate.
  void Run(double rate, double seconds) {
    // The frame count is rounded, not cut off, so a product that lands just under a whole number
    // loses no frame. At 60 a second, 1.5 s gives 90 frames.
    const int frames = static_cast<int>(std::lround(rate * seconds));
    for (int i = 0; i < frames; ++i) StepFrame(1.0 / rate);
  }
  std::string T(const Handle<Text>& t) const { return t->GetText(); }
  FPS* fps = nullptr;
};

TEST_F(FPSTest, ResetWritesThePlaceholders) {
  EXPECT_EQ(T(fps->currentText), "<color=#FFFFFFFF>CUR: --");
  EXPECT_EQ(T(fps->lowestText), "<color=#FFFFFFFF>LOW: --");
  EXPECT_EQ(T(fps->highestText), "<color=#FFFFFFFF>HIGH: --");
  EXPECT_EQ(T(fps->averageSecondsText), "<color=#FFFFFFFF>AVG 1SEC: --");
  EXPECT_EQ(T(fps->averageMinutesText), "<color=#FFFFFFFF>AVG LAST 1MIN: --");
  EXPECT_EQ(T(fps->minutesSplitThreeText), "<color=#FFFFFFFF>SPLIT3: --");
  EXPECT_EQ(T(fps->averageMinutesSplitsText), "<color=#FFFFFFFF>AVG 5MINS: --");
  EXPECT_EQ(fps->cachedGoodFPSTextColour, "<color=#00FF00>");
  EXPECT_EQ(fps->cachedAverageFPSTextColour, "<color=#FF8000>");
  EXPECT_EQ(fps->cachedPoorTextColour, "<color=#FF0000>");
}

TEST_F(FPSTest, ColourThresholds) {
  // The bands are good from 45 up, average above 30 and below 45, and poor at 30 and below. The
  // pairs 45 and 44.9, and 30.1 and 30, pin down which side each limit belongs to.
  const struct {
    float rate;
    const std::string* tag;
  } cases[] = {{60, &fps->cachedGoodFPSTextColour},    {45, &fps->cachedGoodFPSTextColour},
               {44.9f, &fps->cachedAverageFPSTextColour}, {40, &fps->cachedAverageFPSTextColour},
               {30.1f, &fps->cachedAverageFPSTextColour}, {30, &fps->cachedPoorTextColour},
               {5, &fps->cachedPoorTextColour}};
  for (const auto& c : cases) EXPECT_EQ(fps->ColourFor(c.rate), *c.tag) << c.rate;
}

TEST_F(FPSTest, NothingIsMeasuredWhileHidden) {
  // 120 frames pass with the panel hidden, and the placeholder must survive them.
  Run(60, 2);
  EXPECT_EQ(T(fps->currentText), "<color=#FFFFFFFF>CUR: --");
}

TEST_F(FPSTest, TheFirstFrameAfterAResetWritesLowAndHigh) {
  fps->ToggleActiveState();
  StepFrame(1.0 / 60.0);
  EXPECT_NE(T(fps->lowestText), "<color=#FFFFFFFF>LOW: --");
  EXPECT_NE(T(fps->highestText), "<color=#FFFFFFFF>HIGH: --");
  EXPECT_NE(T(fps->currentText), "<color=#FFFFFFFF>CUR: --");
}

TEST_F(FPSTest, TheFirstFrameShownReadsTheRealRate) {
  for (const double rate : {60.0, 30.0, 144.0}) {
    SCOPED_TRACE(rate);
    // 20 frames of 0.05 s pass while the overlay is hidden. If they leaked into the smoothed frame
    // time, the first frame shown would read somewhere between 20 and the real rate.
    Run(20, 1.0);  // hidden meanwhile, at another rate
    fps->ToggleActiveState();
    StepFrame(1.0 / rate);
    const std::string n = jw::Format("{0:N0}", rate);
    EXPECT_NEAR(fps->currentFPS, rate, 0.05);
    EXPECT_EQ(T(fps->highestText), fps->ColourFor(static_cast<float>(rate)) + "HIGH: " + n);
    EXPECT_EQ(T(fps->lowestText), fps->ColourFor(static_cast<float>(rate)) + "LOW: " + n);
    EXPECT_EQ(T(fps->currentText), fps->ColourFor(static_cast<float>(rate)) + "CUR: " + n);
    // Hides the overlay again, so that the toggle in the next round shows it.
    fps->ToggleActiveState();
  }
}

TEST_F(FPSTest, SteadyRatesShowTheirColoursAndTheSecondAverage) {
  // Sets the smoothed frame time to the rate about to be run, so the reading is steady from the
  // start and the texts can be compared exactly.
  fps->deltaTime = 1.0f / 60.0f;  // as after a while at this rate
  fps->ToggleActiveState();
  Run(60, 1.5);
  EXPECT_EQ(T(fps->currentText), "<color=#00FF00>CUR: 60");
  // Finding the prefix at position 0 is a starts-with test. The colour and label are fixed here,
  // while the average itself is left open.
  EXPECT_EQ(T(fps->averageSecondsText).rfind("<color=#00FF00>AVG 1SEC: ", 0), 0u) << T(fps->averageSecondsText);

  fps->ToggleActiveState();  // hide
  // The frame time is changed while the overlay is hidden, between the two toggles, so the run at
  // 40 does not carry over readings from the run at 60.
  fps->deltaTime = 1.0f / 40.0f;
  fps->ToggleActiveState();
  Run(40, 1.5);
  EXPECT_EQ(T(fps->currentText), "<color=#FF8000>CUR: 40");
  EXPECT_EQ(T(fps->highestText), "<color=#FF8000>HIGH: 40");

  fps->ToggleActiveState();
  fps->deltaTime = 1.0f / 30.0f;
  fps->ToggleActiveState();
  Run(30, 1.5);
  EXPECT_EQ(T(fps->currentText), "<color=#FF0000>CUR: 30");
  EXPECT_EQ(T(fps->averageSecondsText).rfind("<color=#FF0000>AVG 1SEC: ", 0), 0u) << T(fps->averageSecondsText);
}

TEST_F(FPSTest, FiveMinutesFillTheSplitsAndTheSixthOverwritesTheFirst) {
  fps->deltaTime = 1.0f / 50.0f;
  fps->ToggleActiveState();
  // The extra half second carries the run safely over the minute mark, so that rounding in the
  // summed frame times cannot leave the minute unfinished.
  Run(50, 60.5);
  EXPECT_EQ(T(fps->averageMinutesText), "<color=#00FF00>AVG LAST 1MIN: 50");
  EXPECT_EQ(T(fps->minutesSplitOneText), "<color=#00FF00>SPLIT1: 50");
  EXPECT_EQ(T(fps->minutesSplitTwoText), "<color=#FFFFFFFF>SPLIT2: --");
  Run(50, 4 * 60.0);
  EXPECT_EQ(T(fps->minutesSplitFiveText), "<color=#00FF00>SPLIT5: 50");
  EXPECT_EQ(T(fps->averageMinutesSplitsText).rfind("<color=#00FF00>AVG 5MINS: ", 0), 0u);
  // The index counts from 0 and has wrapped after the fifth split, so the next minute writes to
  // the first slot again.
  EXPECT_EQ(fps->minuteSplitIndex, 0);
  // The earlier runs add up to 300.5 s, so the sixth minute already holds a little time at 50. Its
  // average can lie slightly off 35, which is why only the orange colour and the label are
  // checked.
  Run(35, 61.0);  // a slower sixth minute
  EXPECT_NE(T(fps->minutesSplitOneText), "<color=#00FF00>SPLIT1: 50");
  EXPECT_EQ(T(fps->minutesSplitOneText).rfind("<color=#FF8000>SPLIT1: ", 0), 0u) << T(fps->minutesSplitOneText);
  // Only the first slot is overwritten. The second keeps its value from the first round.
  EXPECT_EQ(T(fps->minutesSplitTwoText), "<color=#00FF00>SPLIT2: 50");
}

TEST_F(FPSTest, OneDecimalHasNoTrailingZero) {
  // 59.96 rounds to 60.0 and loses the zero, while 59.94 rounds to 59.9 and keeps its decimal.
  EXPECT_EQ(FPS::OneDecimal(59.96f), "60");
  EXPECT_EQ(FPS::OneDecimal(59.94f), "59.9");
  EXPECT_EQ(FPS::OneDecimal(0.05f), "0.1");
}

TEST_F(FPSTest, ASecondOverlayRemovesItself) {
  // The second overlay still exists right after it is made and is gone one frame later. The handle
  // makes that visible without touching a dead pointer, and the first overlay stays the instance.
  Handle<FPS> second(Make());
  ASSERT_TRUE(second);
  StepFrame();
  EXPECT_FALSE(second);
  EXPECT_EQ(FPS::Instance(), fps);
}

}  // namespace
