/*
 * Checks how a text component measures its string and splits it into runs. The built-in metric
 * takes half the font size per character, the full font size per sprite and 1.2 times the font
 * size per line, until a measurer is installed in the interface system.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include "engine/ui/TextMeasure.h"
#include "tests/engine/ui/UiTestHelpers.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

class TextTest : public test::EngineFixture {};

// Uses a full font size per byte, twice the default for ASCII text, so a width shows which metric
// produced it.
class FixedMeasurer : public TextMeasurer {
 public:
  float MeasureWidth(std::string_view utf8, float fontSize) const override {
    return fontSize * static_cast<float>(utf8.size());
  }
  float LineHeight(float fontSize) const override { return fontSize; }
};

TEST_F(TextTest, DefaultMetricMeasuresCodePointsAndSprites) {
  Canvas* canvas = test::MakeCanvas();
  auto* text = test::MakeElement("t", canvas->GetTransform(), {0, 0}, {100, 100})->AddComponent<Text>();
  text->SetFontSize(20.0f);
  text->SetText("12,345");
  EXPECT_FLOAT_EQ(text->PreferredWidth(), 60.0f);
  text->SetText("<color=#FF0000>ab</color><sprite name=\"coin\">");
  // Two letters at 10 and a sprite at 20. The tags themselves take no width.
  EXPECT_FLOAT_EQ(text->PreferredWidth(), 2 * 10.0f + 20.0f);
  text->SetText("\xC2\xA3" "5\nlonger");  // £5 is two code points
  // Counting bytes would give 30 for the first line, since the pound sign takes two in UTF-8.
  EXPECT_EQ(text->LineWidths(), (std::vector<float>{20.0f, 60.0f}));
  EXPECT_FLOAT_EQ(text->PreferredHeight(), 2 * 24.0f);
}

TEST_F(TextTest, InstalledMeasurerIsUsedAndNoneRestoresTheDefault) {
  auto* text = CreateObject("t")->AddComponent<Text>();
  text->SetFontSize(10.0f);
  text->SetText("abc");
  UiSystem::Get().SetMeasurer(std::make_shared<FixedMeasurer>());
  EXPECT_FLOAT_EQ(text->PreferredWidth(), 30.0f);
  UiSystem::Get().SetMeasurer(nullptr);
  // Back to 3 x 5 without setting the text again, so a width from the old measurer must not
  // linger.
  EXPECT_FLOAT_EQ(text->PreferredWidth(), 15.0f);
}

TEST_F(TextTest, RunsFollowTheString) {
  auto* text = CreateObject("t")->AddComponent<Text>();
  EXPECT_FALSE(text->RaycastTarget());
  text->SetText("<color=#00FF00>ok</color>");
  ASSERT_EQ(text->Runs().size(), 1u);
  EXPECT_EQ(text->Runs()[0].color, Color::Green());
  text->SetRichText(false);
  // Switching the mode alone has to bring new runs, with no second call to set the text.
  EXPECT_EQ(text->Runs()[0].text, "<color=#00FF00>ok</color>");
}

}  // namespace
}  // namespace jw
