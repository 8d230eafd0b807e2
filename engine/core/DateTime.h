// Calendar date and time (year 1 to 9999, 100 ns ticks) with a kind marker: UTC, local or
// unspecified. Local conversions use the device's time zone; an unspecified value converts to
// UTC as if it were local. A local value made by ToLocalTime remembers the zone offset it was
// made with, so the hour that a daylight-saving change repeats converts back to the instant it
// came from rather than to its twin an hour later.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace jw {

enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
 public:
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerDay = 86'400 * TicksPerSecond;
  static constexpr int64_t MaxTicks = 3'652'059 * TicksPerDay - 1;  // 9999-12-31 23:59:59.9999999

  constexpr DateTime() = default;
  constexpr DateTime(int64_t ticks, DateTimeKind kind) : ticks(ticks), kind(kind) {}

  // Throws std::invalid_argument when the parts do not form a date-time (month 13, 30 February).
  static DateTime FromParts(int year, int month, int day, int hour, int minute, int second,
                            int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);
  static constexpr DateTime MinValue() { return {0, DateTimeKind::Unspecified}; }
  static constexpr DateTime MaxValue() { return {MaxTicks, DateTimeKind::Unspecified}; }
  static DateTime Now();     // local
  static DateTime UtcNow();
  // Replaces the system clock (UTC ticks) for tests; nullptr restores it.
  static void OverrideClock(std::function<int64_t()> utcTicks);
  static bool IsValidDate(int year, int month, int day);
  static int DaysInMonth(int year, int month);

  int64_t Ticks() const { return ticks; }
  DateTimeKind Kind() const { return kind; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>((ticks / (3600 * TicksPerSecond)) % 24); }
  int Minute() const { return static_cast<int>((ticks / (60 * TicksPerSecond)) % 60); }
  int Second() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
  int Millisecond() const { return static_cast<int>((ticks / TicksPerMillisecond) % 1000); }

  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }
  double SecondsSince(const DateTime& earlier) const {
    return static_cast<double>(ticks - earlier.ticks) / TicksPerSecond;
  }
  // "2024-03-05 07:08:09" (for logs and tests).
  std::string ToString() const;

  bool operator==(const DateTime& o) const { return ticks == o.ticks; }
  bool operator<(const DateTime& o) const { return ticks < o.ticks; }
  bool operator<=(const DateTime& o) const { return ticks <= o.ticks; }
  bool operator>(const DateTime& o) const { return ticks > o.ticks; }

 private:
  void Civil(int& year, int& month, int& day) const;

  static constexpr int32_t kNoOffset = INT32_MIN;

  int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;
  int32_t localOffsetSeconds = kNoOffset;  // set by ToLocalTime only
};

}  // namespace jw
