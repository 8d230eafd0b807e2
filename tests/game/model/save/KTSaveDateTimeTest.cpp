/*
 * Checks a date saved as colon-separated UTC text, from year to second, under its key with Date
 * appended. Writing converts to UTC and reading converts to local time, so the fixtures fix the
 * time zone to make both sides predictable. Missing or unreadable pieces come from the default,
 * but readable pieces that form an impossible date raise KTSaveFormatError and leave the value
 * unloaded. An older form with six integer keys is turned into the text form on the first read.
 */
#include "game/model/save/KTSaveDateTime.h"

#include "tests/game/model/save/PersistenceFixture.h"

namespace {

using jw::DateTime;
using jw::DateTimeKind;

// UTC+2 all year, so local and stored texts differ by two hours.
class KTSaveDateTimeTest : public jw::test::PersistenceFixture {
 protected:
  // The POSIX form counts the offset west of Greenwich, so -2 means two hours ahead of UTC. As a
  // fixture member the zone is set before SetUp runs and restored after TearDown.
  jw::test::ScopedTimeZone zone{"XST-2"};
};

TEST_F(KTSaveDateTimeTest, StoresTheUtcTextUnderKeyDate) {
  KTSaveDateTime when("Gift");
  when.SetValue(DateTime::FromParts(2024, 3, 5, 7, 8, 9, 0, DateTimeKind::Utc));
  EXPECT_EQ(Store().GetString("GiftDate"), "2024:3:5:7:8:9");
  EXPECT_FALSE(Store().HasKey("Gift"));
}

// A zone with daylight saving: one hour a year happens twice on the wall clock.
class KTSaveDateTimeLondonTest : public jw::test::PersistenceFixture {
 protected:
  // Unlike the offset form above, a named zone needs the system's time zone database.
  jw::test::ScopedTimeZone zone{"Europe/London"};
};

// On 27 October 2024, 0:30 and 1:30 UTC both show as 1:30 on a London clock. The local value must
// carry which of the two it is, or one of them would be written back an hour off.
TEST_F(KTSaveDateTimeLondonTest, ReadingAndWritingBackKeepsTheStoredInstant) {
  // The repeated October hour, the skipped March hour, and ordinary summer and winter times.
  for (const char* stored : {"2024:10:27:0:30:0", "2024:10:27:1:30:0", "2024:10:27:0:59:59", "2024:3:31:0:30:0",
                             "2024:3:31:1:30:0", "2024:7:1:12:0:0", "2024:12:1:12:0:0"}) {
    Store().SetString("GiftDate", stored);
    KTSaveUtility::ResetKTSaveClasses();
    KTSaveDateTime when("Gift");
    when.SetValue(when.Value());
    EXPECT_EQ(Store().GetString("GiftDate"), stored);
  }
}

TEST_F(KTSaveDateTimeTest, LocalTimeRoundTripsWithoutTheSubSecondPart) {
  KTSaveDateTime when("Gift");
  (void)when.Value();  // loaded before the write
  // As the value is already loaded, this write also updates the cache, milliseconds included. The
  // store gets 10:30:45, which is 12:30:45 at UTC+2.
  when.SetValue(DateTime::FromParts(2024, 6, 1, 12, 30, 45, 678, DateTimeKind::Local));
  EXPECT_EQ(Store().GetString("GiftDate"), "2024:6:1:10:30:45");
  EXPECT_EQ(when.Value().Millisecond(), 678);  // cached until the next reset
  EXPECT_EQ(when.Value().Kind(), DateTimeKind::Local);

  KTSaveUtility::ResetKTSaveClasses();
  const DateTime back = when.Value();
  EXPECT_EQ(back.Hour(), 12);
  EXPECT_EQ(back.Minute(), 30);
  EXPECT_EQ(back.Second(), 45);
  EXPECT_EQ(back.Millisecond(), 0);
}

TEST_F(KTSaveDateTimeTest, NothingStoredReadsTheDefaultInLocalTimeWithoutSubSeconds) {
  // The default takes the same path as a stored date: 3:04:05 UTC becomes 5:04:05 local time and
  // the 999 milliseconds are dropped.
  KTSaveDateTime when("Gift", DateTime::FromParts(2020, 1, 2, 3, 4, 5, 999, DateTimeKind::Utc));
  const DateTime value = when.Value();
  EXPECT_EQ(value, DateTime::FromParts(2020, 1, 2, 5, 4, 5, 0, DateTimeKind::Local));
  EXPECT_EQ(value.Kind(), DateTimeKind::Local);
}

TEST_F(KTSaveDateTimeTest, WithoutADefaultTheMinimumIsNeverUndershot) {
  KTSaveDateTime when("Never");
  // The minimum "local" time in UTC+2 would be before year 1; it clamps to the minimum.
  EXPECT_EQ(when.Value().ToUniversalTime().Ticks(), 0);
}

struct TextCase {
  const char* stored;
  DateTime expected;  // UTC
};

TEST_F(KTSaveDateTimeTest, MissingOrBadPiecesTakeTheDefaultsComponents) {
  const DateTime fallback = DateTime::FromParts(2001, 2, 3, 4, 5, 6, 0, DateTimeKind::Utc);
  // Pieces are judged one by one, by position. In "2023:x:9" only the month falls back, to 2; in
  // "99999999999:1" the year is too large and becomes 2001, while the month 1 after it still
  // counts. Pieces past the sixth are ignored.
  const TextCase cases[] = {
      {"2023:7", DateTime::FromParts(2023, 7, 3, 4, 5, 6)},
      {"2023:x:9", DateTime::FromParts(2023, 2, 9, 4, 5, 6)},
      {"2023:7:8:9:10:11:12:13", DateTime::FromParts(2023, 7, 8, 9, 10, 11)},
      {"::::: ", DateTime::FromParts(2001, 2, 3, 4, 5, 6)},
      {" 2024 : 03 :05:7:8:9", DateTime::FromParts(2024, 3, 5, 7, 8, 9)},
      {"99999999999:1", DateTime::FromParts(2001, 1, 3, 4, 5, 6)},
  };
  for (const auto& c : cases) {
    Store().SetString("GDate", c.stored);
    KTSaveUtility::ResetKTSaveClasses();
    KTSaveDateTime when("G", fallback);
    EXPECT_EQ(when.Value().ToUniversalTime().Ticks(), c.expected.Ticks()) << c.stored;
  }
}

TEST_F(KTSaveDateTimeTest, AnImpossibleDateIsRaisedAndRetried) {
  // Month 13 is a readable number, so it does not fall back to the default's month; the date as a
  // whole fails.
  Store().SetString("GDate", "2024:13:1:0:0:0");
  KTSaveDateTime when("G");
  EXPECT_THROW(when.Value(), KTSaveFormatError);
  EXPECT_THROW(when.Value(), KTSaveFormatError);  // still unloaded
  Store().SetString("GDate", "2024:2:29:0:0:0");
  EXPECT_EQ(when.Value().ToUniversalTime(), DateTime::FromParts(2024, 2, 29, 0, 0, 0, 0, DateTimeKind::Utc));
}

TEST_F(KTSaveDateTimeTest, MigratesTheSixIntegerForm) {
  const int parts[] = {2022, 11, 30, 23, 59, 58};
  const char* names[] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};
  for (int i = 0; i < 6; ++i) Store().SetInt(std::string("Old") + names[i], parts[i]);
  Store().SetString("OldDate", "1999:1:1:0:0:0");  // ignored once the old form exists

  // The first read does the whole migration: it writes the text and removes the six integer keys,
  // so the second object finds only the text form.
  KTSaveDateTime first("Old");
  EXPECT_EQ(first.Value().ToUniversalTime(), DateTime::FromParts(2022, 11, 30, 23, 59, 58, 0, DateTimeKind::Utc));
  EXPECT_EQ(Store().GetString("OldDate"), "2022:11:30:23:59:58");
  for (const char* n : names) EXPECT_FALSE(Store().HasKey(std::string("Old") + n)) << n;

  KTSaveDateTime second("Old");
  EXPECT_EQ(second.Value().ToUniversalTime(), DateTime::FromParts(2022, 11, 30, 23, 59, 58, 0, DateTimeKind::Utc));
}

TEST_F(KTSaveDateTimeTest, MigrationOfMissingPiecesUsesTheDefault) {
  // The year key alone is enough to start the migration; the other five pieces come from the
  // default.
  Store().SetInt("OldYear", 2030);
  KTSaveDateTime when("Old", DateTime::FromParts(2000, 5, 6, 7, 8, 9, 0, DateTimeKind::Utc));
  EXPECT_EQ(when.Value().ToUniversalTime(), DateTime::FromParts(2030, 5, 6, 7, 8, 9, 0, DateTimeKind::Utc));
}

TEST_F(KTSaveDateTimeTest, AnImpossibleOldDateKeepsTheOldKeys) {
  Store().SetInt("OldYear", 2024);
  Store().SetInt("OldMonth", 2);
  Store().SetInt("OldDay", 31);
  KTSaveDateTime when("Old");
  // There is no 31 February. The failure has to come before the store is changed, or the old
  // pieces would be lost with no text to replace them.
  EXPECT_THROW(when.Value(), KTSaveFormatError);
  EXPECT_TRUE(Store().HasKey("OldYear"));
  EXPECT_TRUE(Store().HasKey("OldDay"));
  EXPECT_FALSE(Store().HasKey("OldDate"));
}

}  // namespace
