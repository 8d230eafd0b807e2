/*
 * Converts between calendar parts, 100 ns ticks counted from 0001-01-01, and the device's local
 * time. Calendar work goes through a day count, with one helper for each direction, and the time
 * of day is what remains of the ticks. Zone conversions move to unix seconds, ask the C library
 * for the offset there, and shift the ticks by it. The current time comes from the system clock
 * unless an override is installed, and Now() is derived from UtcNow(), so an override drives both.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace jw {
namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochDays = 719162;

// An empty function means the system clock is used.
std::function<int64_t()>& ClockOverride() {
  static std::function<int64_t()> f;
  return f;
}

// Days since 0001-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm, shifted).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so the leap day falls at the end and month lengths follow one
  // formula. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080, which gives
  // 719162.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468 + kUnixEpochDays;
}

// The inverse of DaysFromCivil. Day 0 gives z 306, yoe 0, doy 306 and mp 10, so January 1; January
// and February belong to the next calendar year, hence year 1.
void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  int64_t z = days - kUnixEpochDays + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(y + (m <= 2));
  month = static_cast<int>(m);
  day = static_cast<int>(d);
}

// Keeps results within year 1 to 9999: a shift past either end stops at that end instead of
// wrapping.
int64_t ClampTicks(int64_t t) { return t < 0 ? 0 : (t > DateTime::MaxTicks ? DateTime::MaxTicks : t); }

// Seconds east of UTC of the device's zone at a UTC instant (unix seconds).
int64_t ZoneOffsetAtUtc(int64_t unixSeconds) {
  const time_t t = static_cast<time_t>(unixSeconds);
  std::tm local{};
  // If the conversion fails, the zone counts as UTC.
  if (localtime_r(&t, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

}  // namespace

bool DateTime::IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  // 2000 is a leap year, 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int millisecond,
                             DateTimeKind kind) {
  // Second 60 is refused, so a leap second cannot be expressed.
  if (!IsValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59 || millisecond < 0 || millisecond > 999) {
    throw std::invalid_argument("not a valid date-time: " + std::to_string(year) + "-" + std::to_string(month) +
                                "-" + std::to_string(day) + " " + std::to_string(hour) + ":" +
                                std::to_string(minute) + ":" + std::to_string(second));
  }
  const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  // days has 64 bits, so the product does not overflow an int.
  const int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
  return {secs * TicksPerSecond + millisecond * TicksPerMillisecond, kind};
}

void DateTime::OverrideClock(std::function<int64_t()> utcTicks) { ClockOverride() = std::move(utcTicks); }

DateTime DateTime::UtcNow() {
  // An override's value is clamped, so a test clock cannot leave the valid range.
  if (ClockOverride()) return {ClampTicks(ClockOverride()()), DateTimeKind::Utc};
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const int64_t unixTicks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
  return {unixTicks + kUnixEpochDays * TicksPerDay, DateTimeKind::Utc};
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

void DateTime::Civil(int& year, int& month, int& day) const { CivilFromDays(ticks / TicksPerDay, year, month, day); }

int DateTime::Year() const {
  int y, m, d;
  Civil(y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  Civil(y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  Civil(y, m, d);
  return d;
}

DateTime DateTime::ToLocalTime() const {
  // Only a Local value is returned as it is; an Unspecified one is read as UTC here, while
  // ToUniversalTime reads it as local.
  if (kind == DateTimeKind::Local) return *this;
  const int64_t unixSeconds = ticks / TicksPerSecond - kUnixEpochDays * 86400;
  const int64_t offset = ZoneOffsetAtUtc(unixSeconds);
  DateTime local{ClampTicks(ticks + offset * TicksPerSecond), DateTimeKind::Local};
  local.localOffsetSeconds = static_cast<int32_t>(offset);
  return local;
}

DateTime DateTime::ToUniversalTime() const {
  if (kind == DateTimeKind::Utc) return *this;
  // Local wall time to UTC: guess with the offset at the wall time read as UTC, then correct.
  const int64_t wallUnix = ticks / TicksPerSecond - kUnixEpochDays * 86400;
  // A wall time in a repeated hour has two instants; the offset this value was made with
  // picks the one it came from, while it still names this wall time.
  if (kind == DateTimeKind::Local && localOffsetSeconds != kNoOffset &&
      ZoneOffsetAtUtc(wallUnix - localOffsetSeconds) == localOffsetSeconds) {
    return {ClampTicks(ticks - int64_t{localOffsetSeconds} * TicksPerSecond), DateTimeKind::Utc};
  }
  // The second lookup corrects the guess near a zone change. In a zone going from -5 to -4 hours
  // at 07:00 UTC, wall time 04:00 first finds -5, which points to 09:00 UTC; there the offset is
  // -4, so the result is 08:00 UTC.
  int64_t offset = ZoneOffsetAtUtc(wallUnix);
  offset = ZoneOffsetAtUtc(wallUnix - offset);
  return {ClampTicks(ticks - offset * TicksPerSecond), DateTimeKind::Utc};
}

DateTime DateTime::AddSeconds(double seconds) const {
  // Fractions below one tick are cut off. The kind is kept but the remembered zone offset is not,
  // so a later conversion to UTC looks the offset up again.
  return {ClampTicks(ticks + static_cast<int64_t>(seconds * TicksPerSecond)), kind};
}

std::string DateTime::ToString() const {
  int y, m, d;
  Civil(y, m, d);
  char buf[64];
  // Fractions of a second and the kind are left out, so a UTC and a local value can print alike.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, Hour(), Minute(), Second());
  return buf;
}

}  // namespace jw
