/*
 * Checks an enum saved under its member's name, or as a number when no member has that value. The
 * names come from a KTSaveEnumTraits specialization that each saved enum needs. Stored text that
 * is neither a listed name nor a whole number reads as the member with the lowest value.
 */
#include "game/model/save/KTSaveEnum.h"

#include "tests/game/model/save/PersistenceFixture.h"

namespace {

enum class Weather { Sun = 3, Rain = -2, Snow = 7 };

}  // namespace

// A specialization cannot be declared inside an unnamed namespace that does not hold the template,
// so that namespace closes before it and opens again after it.
template <>
struct KTSaveEnumTraits<Weather> {
  static constexpr KTSaveEnumMember<Weather> members[] = {
      {Weather::Sun, "Sun"}, {Weather::Rain, "Rain"}, {Weather::Snow, "Snow"}};
};

namespace {

using KTSaveEnumTest = jw::test::PersistenceFixture;

TEST_F(KTSaveEnumTest, NoStoredKeyYieldsTheDefaultOrTheFirstMember) {
  EXPECT_EQ(KTSaveEnum<Weather>("W", Weather::Snow).Value(), Weather::Snow);
  EXPECT_EQ(KTSaveEnum<Weather>("W").Value(), Weather::Rain);  // lowest value, not first listed
}

TEST_F(KTSaveEnumTest, StoredTextsReadAsNamesOrNumbersElseTheFirstMember) {
  // Once the key exists the default Sun is out of play, even for an empty text. Outer spaces are
  // dropped but case counts, so " Snow " is found and "snow" is not. "99" is kept as a number
  // although no member has it.
  const struct {
    const char* stored;
    Weather expected;
  } cases[] = {
      {"Sun", Weather::Sun},  {"Snow", Weather::Snow}, {" Snow ", Weather::Snow}, {"7", Weather::Snow},
      {"snow", Weather::Rain}, {"Hail", Weather::Rain}, {"", Weather::Rain},     {"3.0", Weather::Rain},
      {"99", Weather(99)},
  };
  for (const auto& c : cases) {
    Store().SetString("W", c.stored);
    KTSaveEnum<Weather> value("W", Weather::Sun);
    EXPECT_EQ(value.Value(), c.expected) << '"' << c.stored << '"';
  }
}

TEST_F(KTSaveEnumTest, WritesTheNameOrTheNumber) {
  KTSaveEnum<Weather> value("W");
  value.SetValue(Weather::Snow);
  EXPECT_EQ(Store().GetString("W"), "Snow");
  value.SetValue(Weather(-40));
  EXPECT_EQ(Store().GetString("W"), "-40");
  KTSaveUtility::ResetKTSaveClasses();
  EXPECT_EQ(value.Value(), Weather(-40));
}

}  // namespace
