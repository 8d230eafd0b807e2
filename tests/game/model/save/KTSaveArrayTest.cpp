/*
 * Checks how lists of integers, floats, bools and texts become one comma-separated text in the
 * preference store and come back from it. Round trips write through SetValue, compare the raw
 * stored text, then call ResetKTSaveClasses so that Value() has to parse that text and cannot
 * answer from its cache. Other tests plant a raw text first and check how it is read or refused.
 */
#include "game/model/save/KTSaveArray.h"

#include "game/model/save/KTSaveList.h"
#include "tests/game/model/save/PersistenceFixture.h"

namespace {

using KTSaveArrayTest = jw::test::PersistenceFixture;
using Strings = std::vector<std::string>;

TEST_F(KTSaveArrayTest, ReadsCommaSeparatedIntegers) {
  Store().SetString("A", "4,5,6");
  EXPECT_EQ(KTSaveArray<int32_t>("A").Value(), (std::vector<int32_t>{4, 5, 6}));
  EXPECT_TRUE(KTSaveArray<int32_t>("Nothing").Value().empty());
}

TEST_F(KTSaveArrayTest, EmptyArrayStoresTheEmptyText) {
  KTSaveArray<int32_t> a("A");
  a.SetValue({});
  EXPECT_TRUE(Store().HasKey("A"));
  EXPECT_EQ(Store().GetString("A", "x"), "");
}

TEST_F(KTSaveArrayTest, AnEmptyTextElementIsStoredAsOneSpace) {
  KTSaveArray<std::string> a("S");
  a.SetValue({"a", "", "b"});
  EXPECT_EQ(Store().GetString("S"), "a, ,b");
  KTSaveUtility::ResetKTSaveClasses();
  // The space is not turned back into an empty text, so an empty element comes back changed after
  // a reset.
  EXPECT_EQ(a.Value(), (Strings{"a", " ", "b"}));
}

// A leading comma marks the escaped form, used when an element holds a comma or a percent sign: a
// comma becomes %2C and a percent sign %25. The percent sign must be escaped too, or the element
// "%2C" would come back as a comma. Empty elements are stored as a space, so an unescaped list
// does not begin with a comma by accident.
TEST_F(KTSaveArrayTest, TextElementsHoldingTheSeparatorRoundTrip) {
  struct Case {
    Strings value;
    const char* stored;
  } cases[] = {
      {{"a,b", "c"}, ",a%2Cb,c"},
      {{","}, ",%2C"},
      {{"50%", "x,y", ""}, ",50%25,x%2Cy, "},
      {{"%2C", "a"}, ",%252C,a"},
      {{"plain", "text"}, "plain,text"},  // nothing to escape: the form of old
      {{"50%"}, ",50%25"},
  };
  for (const Case& c : cases) {
    KTSaveList<std::string> list("S");
    list.SetValue(c.value);
    EXPECT_EQ(Store().GetString("S"), c.stored);
    KTSaveUtility::ResetKTSaveClasses();
    Strings want = c.value;
    for (std::string& w : want) if (w.empty()) w = " ";
    EXPECT_EQ(list.Value(), want) << c.stored;
  }
}

// Without the leading comma nothing is decoded: "50%,x%2Cy" is only split at its comma, and the
// percent signs stay as they are.
TEST_F(KTSaveArrayTest, TextsStoredBeforeTheEscapeReadAsBefore) {
  struct Case {
    const char* stored;
    Strings want;
  } cases[] = {
      {"a,b", {"a", "b"}},        {"50%,x%2Cy", {"50%", "x%2Cy"}}, {" ", {" "}},
      {"a, ,b", {"a", " ", "b"}}, {"%25", {"%25"}},
  };
  for (const Case& c : cases) {
    Store().SetString("S", c.stored);
    KTSaveUtility::ResetKTSaveClasses();
    EXPECT_EQ(KTSaveArray<std::string>("S").Value(), c.want) << c.stored;
  }
}

TEST_F(KTSaveArrayTest, ElementTypesRoundTrip) {
  KTSaveList<float> floats("F");
  // 0.1f has no exact binary form, so its text needs enough digits to parse back to the very same
  // float.
  floats.SetValue({0.1f, -2.5f, 1e20f});
  KTSaveList<bool> bools("B");
  bools.SetValue({true, false});
  KTSaveList<int64_t> longs("L");
  longs.SetValue({INT64_MIN, 0});
  EXPECT_EQ(Store().GetString("B"), "True,False");
  KTSaveUtility::ResetKTSaveClasses();
  EXPECT_EQ(floats.Value(), (std::vector<float>{0.1f, -2.5f, 1e20f}));
  EXPECT_EQ(bools.Value(), (std::vector<bool>{true, false}));
  EXPECT_EQ(longs.Value(), (std::vector<int64_t>{INT64_MIN, 0}));
}

TEST_F(KTSaveArrayTest, APieceThatDoesNotConvertRaisesAndStaysUnloaded) {
  // Each text has a piece that is no int32_t: an empty one, a letter, a fraction, or 2147483648,
  // one past the top. A single bad piece fails the whole list, so the caller never gets part of
  // it.
  for (const char* stored : {"1,,2", "1,x", "1, 2.5", "2147483648", ","}) {
    Store().SetString("A", stored);
    KTSaveArray<int32_t> a("A");
    EXPECT_THROW(a.Value(), KTSaveFormatError) << stored;
    Store().SetString("A", "7");
    EXPECT_EQ(a.Value(), (std::vector<int32_t>{7})) << stored;  // the next read tries again
  }
}

TEST_F(KTSaveArrayTest, ToleratesWhiteSpaceAndSigns) {
  Store().SetString("A", " 1, +2 ,-3");
  EXPECT_EQ(KTSaveList<int32_t>("A").Value(), (std::vector<int32_t>{1, 2, -3}));
  Store().SetString("B", "true, FALSE");
  EXPECT_EQ(KTSaveList<bool>("B").Value(), (std::vector<bool>{true, false}));
}

}  // namespace
