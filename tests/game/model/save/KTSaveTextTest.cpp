/*
 * Checks the conversions between text and numbers or dates, and the splitting of text at a
 * separator, without opening a store. The parsers report failure through their bool result and do
 * not throw.
 */
#include "game/model/save/KTSaveText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(KTSaveTextTest, Int32ParsingAcceptsOnlyWholeDecimals) {
  // Both ends of the int32_t range parse, and 2147483648, one past the top, does not. Spaces may
  // stand around the number but not inside it, and one sign at most is accepted.
  const struct {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {{"0", true, 0},          {"-5", true, -5},          {"+5", true, 5},
               {" 12 ", true, 12},      {"2147483647", true, INT32_MAX}, {"-2147483648", true, INT32_MIN},
               {"2147483648", false, 0}, {"", false, 0},           {" ", false, 0},
               {"1.0", false, 0},        {"0x10", false, 0},       {"+-1", false, 0},
               {"1 2", false, 0},        {"-", false, 0}};
  for (const auto& c : cases) {
    int32_t v = 99;
    EXPECT_EQ(KTSaveText::TryParseInt32(c.text, v), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(KTSaveTextTest, FloatTextsRoundTripWithoutCommas) {
  // The values reach from the smallest denormal float to nearly the largest, plus both infinities.
  // A comma in the text would cut a number in two inside a comma-separated list.
  for (const float f : {0.0f, -0.5f, 1.0f / 3.0f, 3.4e38f, 1e-45f, INFINITY, -INFINITY}) {
    const std::string text = KTSaveText::ToText(f);
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    float back = 0;
    ASSERT_TRUE(KTSaveText::TryParseFloat(text, back)) << text;
    EXPECT_EQ(back, f) << text;
  }
  // NaN is not equal to itself, so the comparison in the loop could not check it.
  float nan = 0;
  ASSERT_TRUE(KTSaveText::TryParseFloat(KTSaveText::ToText(NAN), nan));
  EXPECT_TRUE(std::isnan(nan));
  float out = 0;
  EXPECT_FALSE(KTSaveText::TryParseFloat("1,5", out));
  EXPECT_FALSE(KTSaveText::TryParseFloat("", out));
}

TEST(KTSaveTextTest, SplitKeepsEmptyPieces) {
  // There is one piece more than there are separators: "" gives one empty piece, and "a,,b," gives
  // a, an empty piece, b and a last empty piece.
  EXPECT_EQ(KTSaveText::Split("", ',').size(), 1u);
  EXPECT_EQ(KTSaveText::Split("a,,b,", ',').size(), 4u);
}

TEST(KTSaveTextTest, DateFormatHasNoLeadingZeros) {
  EXPECT_EQ(KTSaveText::FormatDate(jw::DateTime::FromParts(5, 1, 2, 0, 0, 9)), "5:1:2:0:0:9");
}

}  // namespace
