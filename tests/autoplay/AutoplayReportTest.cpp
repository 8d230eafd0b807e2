// The autoplay's printed progress bar and end table.
#include "autoplay/AutoplayReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Checks the text AutoplayReport builds from plain values, with no engine or level running. The
// progress line is taken apart at its brackets and compared cell by cell, while the table is
// searched for fragments whose spacing counts.
TEST(AutoplayReportTest, TheBarFillsWithTheCleanShareAndNeverOverflows) {
  struct Case {
    float share;
    int filled;
    const char* percent;
  };
  // Floors: a full bar and 100 % only once the object really is clean.
  for (const Case& c : {Case{0.0f, 0, "  0%"}, Case{0.5f, 10, " 50%"}, Case{0.999f, 19, " 99%"}, Case{1.0f, 20, "100%"},
                        Case{1.7f, 20, "100%"}, Case{-0.3f, 0, "  0%"}, Case{std::nanf(""), 0, "  0%"}}) {
    SCOPED_TRACE(c.share);
    const std::string line = AutoplayReport::ProgressLine(3, "Garden Shed", c.share, 2, 14, 20);
    const size_t open = line.find('['), close = line.find(']');
    ASSERT_NE(open, std::string::npos);
    // Also catches a missing closing bracket, since npos minus the opening position cannot come to
    // 20.
    ASSERT_EQ(close - open - 1, 20u);
    const std::string bar = line.substr(open + 1, 20);
    // A share of 0.999 over 20 cells is 19.98, so 19 hashes and one dot; shares outside 0 to 1 and
    // NaN must still give exactly 20 cells.
    EXPECT_EQ(bar, std::string(static_cast<size_t>(c.filled), '#') + std::string(static_cast<size_t>(20 - c.filled), '.'));
    EXPECT_NE(line.find(std::string(c.percent) + " clean, 2/14 parts"), std::string::npos) << line;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(line.rfind("Level 3 Garden Shed", 0), 0u) << line;
  }
}

TEST(AutoplayReportTest, TheTableHasARowPerLevelAndSaysWhichEnded) {
  AutoplayLevelResult a;
  a.level = 0;
  a.name = "Car Cleaning";
  a.ended = true;
  a.gameSeconds = 223.04;
  a.frames = 13381;
  a.pixelsCleaned = 444143;
  a.coinsAfter = 260;
  // Copies the numbers too, so the rows differ only in level, name and outcome.
  AutoplayLevelResult b = a;
  b.level = 1;
  b.name = "Garden Bench";
  b.ended = false;
  const std::string table = AutoplayReport::Table({a, b});
  EXPECT_NE(table.find("Game s"), std::string::npos);
  EXPECT_NE(table.find("Pixels cleaned"), std::string::npos);
  EXPECT_NE(table.find("Coins after"), std::string::npos);
  // The exact spaces pin the column widths, and 223.04 seconds prints with one decimal as 223.0.
  EXPECT_NE(table.find("Car Cleaning          yes     223.0    13381          444143          260"), std::string::npos) << table;
  EXPECT_NE(table.find("Garden Bench          NO"), std::string::npos) << table;
  EXPECT_NE(table.find("1 of 2 levels ended with the level-end screen"), std::string::npos);
  // An empty run must still print its summary line, with zero counts.
  EXPECT_NE(AutoplayReport::Table({}).find("0 of 0 levels"), std::string::npos);
}

}  // namespace
