/*
 * Checks how marked-up text is split into runs, each carrying its text or sprite and the colour in
 * force, and which tags are left as ordinary characters. Everything here is a plain function call
 * on a string, so the tests need no engine or fixture.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

namespace jw {
namespace {

TEST(RichTextTest, ColourTagsMakeColouredRuns) {
  const auto runs = ParseRichText("<color=#FFFFFFFF>Current: </color><color=#00FF00>60</color>");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "Current: ");
  EXPECT_TRUE(runs[0].hasColor);
  EXPECT_EQ(runs[0].color, Color::White());
  EXPECT_EQ(runs[1].text, "60");
  EXPECT_EQ(runs[1].color, Color::Green());
}

TEST(RichTextTest, EightDigitColourCarriesAlphaAndTagsNest) {
  const auto runs = ParseRichText("a<color=#FF000080>b<color=#0000FF>c</color>d</color>e");
  // One run per stretch of colour: plain a, half-transparent red b, blue c, red d and plain e.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_FALSE(runs[0].hasColor);
  EXPECT_NEAR(runs[1].color.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(runs[2].color, Color::Blue());
  EXPECT_EQ(runs[3].text, "d");
  // Closing the inner tag goes back to the outer red instead of to no colour, so open colours act
  // as a stack.
  EXPECT_EQ(runs[3].color.r, 1.0f);
  EXPECT_FALSE(runs[4].hasColor);
}

TEST(RichTextTest, SpriteTagBecomesASpriteRun) {
  const auto runs = ParseRichText("Get 100 <sprite name=\"coin\"> now");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].kind, TextRun::Kind::Sprite);
  EXPECT_EQ(runs[1].spriteName, "coin");
  EXPECT_EQ(runs[2].text, " now");
}

TEST(RichTextTest, UnknownOrBrokenTagsStayLiteral) {
  // #GG0000 has digits that are not hexadecimal and #FF00 has the wrong number of them, so both
  // stay as typed. A closing colour tag with nothing open is dropped instead.
  struct Case {
    const char* source;
    const char* plain;
  } cases[] = {
      {"<b>bold</b>", "<b>bold</b>"},
      {"<color=#GG0000>x", "<color=#GG0000>x"},
      {"<color=#FF00>x", "<color=#FF00>x"},
      {"5 < 6", "5 < 6"},
      {"open <color=#FF0000", "open <color=#FF0000"},
      {"</color>stray", "stray"},
      {"<sprite>", "<sprite>"},
      {"line\nnext", "line\nnext"},
  };
  for (const Case& c : cases) EXPECT_EQ(StripRichText(c.source), c.plain) << c.source;
}

TEST(RichTextTest, PlainModeKeepsTags) {
  const auto runs = ParseRichText("<color=#FF0000>x</color>", false);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "<color=#FF0000>x</color>");
}

TEST(RichTextTest, HexColourParsing) {
  Color c;
  EXPECT_TRUE(ParseHexColor("#FF8000", c));
  EXPECT_NEAR(c.g, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(c.a, 1.0f);
  // The hash sign is optional and lower case is accepted. The last two of eight digits are the
  // alpha, here 00.
  EXPECT_TRUE(ParseHexColor("ff800000", c));
  EXPECT_EQ(c.a, 0.0f);
  EXPECT_FALSE(ParseHexColor("#FF80", c));
  EXPECT_FALSE(ParseHexColor("", c));
}

}  // namespace
}  // namespace jw
