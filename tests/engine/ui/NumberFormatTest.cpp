/*
 * Checks the text that numbers become, whether through a pattern with an item in braces, a direct
 * call with a count of decimals or the conversion of whole numbers. The rule behind the expected
 * strings is that halves round away from zero, judged by the value the double really stores and
 * not by how it is written in the source. The N formats group digits with commas, while F and the
 * bare item do not.
 */
#include "engine/ui/NumberFormat.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace jw {
namespace {

TEST(NumberFormatTest, PatternsOfTheGame) {
  // 2.5 gives 3, where rounding halves to even would give 2. Doubled braces become single ones,
  // while an item with another index or an unknown format is copied unchanged.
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

TEST(NumberFormatTest, RoundsFromTheExactValue) {
  // A negative value that rounds to zero also loses its sign: -0.4999999999 gives "0", not "-0".
  struct Case {
    double value;
    int decimals;
    const char* want;
  } cases[] = {
      // Just below a half stays below: only exact decimal halves go away from zero.
      {0.4999999999, 0, "0"},
      {2.499999999, 0, "2"},
      {-0.4999999999, 0, "0"},
      {0.49999999999999994, 0, "0"},
      {1.005, 2, "1.00"},  // stored as 1.00499999999999989...
      {0.5, 0, "1"},
      {-0.5, 0, "-1"},
      {2.5, 0, "3"},
      {0.125, 2, "0.13"},
      {9.995, 2, "9.99"},  // stored as 9.99499999999999957...
      {9.5, 0, "10"},
      // Past 2^51 the scaled value used to round a second time.
      {395757183165.379, 4, "395,757,183,165.3790"},
      {4503599627370497.0, 0, "4,503,599,627,370,497"},
      {0.1, 15, "0.100000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value, c.decimals), c.want) << c.value << " N" << c.decimals;
  EXPECT_EQ(Format("{0:N4}", 395757183165.379), "395,757,183,165.3790");
}

TEST(NumberFormatTest, AnyFiniteDoubleFormatsInFull) {
  // 1e63 and beyond used to be cut short by a fixed buffer.
  const std::string big = FormatNumber(1e300, 0, false);
  // A 1 and 300 more digits. Only the leading 17 are compared below, because the double nearest to
  // 1e300 is not exactly that power of ten and its later digits are not all zero.
  EXPECT_EQ(big.size(), 301u);
  EXPECT_EQ(big.substr(0, 17), "10000000000000000");
  const std::string max = FormatNumber(std::numeric_limits<double>::max(), 2, true);
  EXPECT_EQ(max.substr(0, 7), "179,769");
  // 309 digits form 103 groups of three, which need 102 commas between them.
  EXPECT_EQ(max.size(), 309u + 102u + 3u);  // digits, separators, ".00"
  EXPECT_EQ(FormatNumber(1e70, 0, false).size(), 71u);
  EXPECT_EQ(FormatNumber(-1e70, 0, false), "-" + FormatNumber(1e70, 0, false));
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::denorm_min(), 2), "0.00");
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
  // This is 2^53 + 1, the first whole number a double cannot hold. A detour through double would
  // end in 992.
  EXPECT_EQ(ToString(9007199254740993LL, "N0"), "9,007,199,254,740,993");
  // The lowest long long has no positive counterpart, so negating it as a signed value before
  // printing would overflow.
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
