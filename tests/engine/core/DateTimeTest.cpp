#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace jw {
namespace {

// Pins the process time zone for one test.
class ZoneScope {
 public:
  explicit ZoneScope(const char* tz) {
    const char* old = std::getenv("TZ");
    if (old != nullptr) saved = old, hadOld = true;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ZoneScope() {
    if (hadOld) {
      setenv("TZ", saved.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string saved;
  bool hadOld = false;
};

TEST(DateTimeTest, LocalAndBackKeepsTheInstantAroundDaylightSavingChanges) {
  ZoneScope zone("Europe/London");
  // UTC instants either side of and inside the hour that October repeats and March skips.
  const int cases[][5] = {
      {2024, 10, 27, 0, 0},  {2024, 10, 27, 0, 30}, {2024, 10, 27, 0, 59}, {2024, 10, 27, 1, 0},
      {2024, 10, 27, 1, 30}, {2024, 10, 27, 2, 0},  {2024, 3, 31, 0, 30},  {2024, 3, 31, 1, 0},
      {2024, 3, 31, 1, 30},  {2024, 7, 1, 12, 0},   {2024, 1, 1, 12, 0},
  };
  for (const auto& c : cases) {
    const DateTime utc = DateTime::FromParts(c[0], c[1], c[2], c[3], c[4], 0, 0, DateTimeKind::Utc);
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.ToUniversalTime().ToString(), utc.ToString()) << "local " << local.ToString();
  }
  // 00:30 and 01:30 UTC on 27 October are both 01:30 on the wall.
  const DateTime first = DateTime::FromParts(2024, 10, 27, 0, 30, 0, 0, DateTimeKind::Utc).ToLocalTime();
  const DateTime second = DateTime::FromParts(2024, 10, 27, 1, 30, 0, 0, DateTimeKind::Utc).ToLocalTime();
  EXPECT_EQ(first.Hour(), 1);
  EXPECT_EQ(second.Hour(), 1);
  // A wall time typed in (no instant behind it) still takes the standard-time reading.
  EXPECT_EQ(DateTime::FromParts(2024, 10, 27, 1, 30, 0, 0, DateTimeKind::Local).ToUniversalTime().Hour(), 1);
  // Moved out of the repeated hour, the remembered offset no longer applies.
  EXPECT_EQ(first.AddDays(1).ToUniversalTime().ToString(), "2024-10-28 01:30:00");
}

TEST(DateTimeTest, PartsRoundTripAcrossTheCalendar) {
  const int cases[][6] = {{1, 1, 1, 0, 0, 0}, {2024, 2, 29, 23, 59, 59}, {1970, 1, 1, 0, 0, 0}, {9999, 12, 31, 23, 59, 59}};
  for (const auto& c : cases) {
    const DateTime d = DateTime::FromParts(c[0], c[1], c[2], c[3], c[4], c[5]);
    EXPECT_EQ(d.Year(), c[0]);
    EXPECT_EQ(d.Month(), c[1]);
    EXPECT_EQ(d.Day(), c[2]);
    EXPECT_EQ(d.Hour(), c[3]);
    EXPECT_EQ(d.Minute(), c[4]);
    EXPECT_EQ(d.Second(), c[5]);
  }
  EXPECT_EQ(DateTime::FromParts(1, 1, 1, 0, 0, 0).Ticks(), 0);
}

TEST(DateTimeTest, ImpossibleDatesAreRejected) {
  EXPECT_THROW(DateTime::FromParts(2023, 13, 1, 0, 0, 0), std::invalid_argument);
  EXPECT_THROW(DateTime::FromParts(2023, 2, 29, 0, 0, 0), std::invalid_argument);
  EXPECT_THROW(DateTime::FromParts(0, 1, 1, 0, 0, 0), std::invalid_argument);
  EXPECT_THROW(DateTime::FromParts(2023, 1, 1, 24, 0, 0), std::invalid_argument);
}

TEST(DateTimeTest, ConvertsWithTheDevicesTimeZone) {
  ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
  const DateTime winter = DateTime::FromParts(2024, 1, 10, 12, 0, 0, 0, DateTimeKind::Utc);
  EXPECT_EQ(winter.ToLocalTime().Hour(), 13);
  const DateTime summer = DateTime::FromParts(2024, 7, 10, 12, 0, 0, 0, DateTimeKind::Utc);
  EXPECT_EQ(summer.ToLocalTime().Hour(), 14);
  EXPECT_EQ(summer.ToLocalTime().ToUniversalTime(), summer);
  // Unspecified converts as local; an already-UTC value is unchanged.
  EXPECT_EQ(DateTime::FromParts(2024, 7, 10, 14, 0, 0).ToUniversalTime().Hour(), 12);
  EXPECT_EQ(summer.ToUniversalTime(), summer);
  // The minimum never goes below year 1.
  EXPECT_EQ(DateTime::MinValue().ToUniversalTime().Ticks(), 0);
}

}  // namespace
}  // namespace jw
