#include "engine/ui/NumberFormat.h"

#include <gtest/gtest.h>

namespace jw {
namespace {

TEST(NumberFormatTest, PatternsOfTheGame) {
  struct Case {
    const char* pattern;
    double value;
    const char* want;
  } cases[] = {
      {"{0:N0}", 12345, "12,345"},     {"{0:N0}%", 45.6, "46%"},      {"{0:N0}%", 100, "100%"},
      {"{0:N0}%", 0.0, "0%"},          {"{0:N0}%", 0.5, "1%"},        {"{0:N0}%", 1.5, "2%"},
      {"{0:N0}%", 2.5, "3%"},          {"{0:N0}", -2.5, "-3"},        {"{0:N0}", 1234567.0, "1,234,567"},
      {"{0:N0}", 999.5, "1,000"},      {"{0:N2}", 1234.5, "1,234.50"}, {"{0:N2}", 0.125, "0.13"},
      {"{0:F1}", 1234.25, "1234.3"},   {"{0}", 12345, "12345"},       {"{0}", 0.5, "0.5"},
      {"${0}", 250, "$250"},           {"{{0}}", 1, "{0}"},           {"{1}", 1, "{1}"},
      {"{0:X}", 1, "{0:X}"},           {"no item", 1, "no item"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.pattern, c.value), c.want) << c.pattern << " " << c.value;
}

TEST(NumberFormatTest, ProgressTimesHundred) {
  // The HUD writes fraction x 100 in float: 0.456 and 1.
  EXPECT_EQ(Format("{0:N0}%", 0.456f * 100.0f), "46%");
  EXPECT_EQ(Format("{0:N0}%", 1.0f * 100.0f), "100%");
}

TEST(NumberFormatTest, WholeNumbersAreExact) {
  EXPECT_EQ(ToString(12345, "N0"), "12,345");
  EXPECT_EQ(ToString(-1000, "N0"), "-1,000");
  EXPECT_EQ(ToString(0, "N0"), "0");
  EXPECT_EQ(ToString(999, "N0"), "999");
  EXPECT_EQ(ToString(9007199254740993LL, "N0"), "9,007,199,254,740,993");
  EXPECT_EQ(ToString(std::numeric_limits<long long>::min(), "N0"), "-9,223,372,036,854,775,808");
  EXPECT_EQ(Format("{0}", 12345), "12345");
  EXPECT_EQ(ToString(5, "N2"), "5.00");
}

TEST(NumberFormatTest, NonFiniteValuesDoNotCrash) {
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN(), 0), "NaN");
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity(), 0), "Infinity");
}

}  // namespace
}  // namespace jw
