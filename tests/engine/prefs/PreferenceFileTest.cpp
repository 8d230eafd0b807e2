/*
 * Round-trips preference values through Serialize and Parse, and checks that a failed parse
 * reports an error without touching the caller's map.
 */
#include "engine/prefs/PreferenceFile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace jw {
namespace {

TEST(PreferenceFileTest, SerializeParsesBackEqual) {
  PreferenceMap values;
  values["Coins"].intValue = -5;
  values["Coins"].textValue = "both";
  values["Volume"].floatValue = 0.1f;
  values["Nan"].floatValue = NAN;
  values["Inf"].floatValue = INFINITY;
  values["Name"].textValue = "tab\there";
  PreferenceMap parsed;
  std::string error;
  ASSERT_TRUE(PreferenceFile::Parse(PreferenceFile::Serialize(values), parsed, error)) << error;
  // NaN is unequal to itself under ==, so this passes only if the map's comparison treats two NaNs
  // as the same.
  EXPECT_EQ(parsed, values);
}

TEST(PreferenceFileTest, ParseLeavesTheOutputAloneOnError) {
  PreferenceMap out;
  out["keep"].intValue = 1;
  std::string error;
  // Entry "a" is good and "b" is not an object, so a parser storing entries as it went would leave
  // "a" in the output.
  EXPECT_FALSE(PreferenceFile::Parse(R"({"format":"jetwash-prefs","version":1,"values":{"a":{"int":1},"b":3}})", out,
                                     error));
  EXPECT_FALSE(error.empty());
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out.at("keep").intValue, 1);
}

TEST(PreferenceFileTest, AcceptsAnEmptyStore) {
  PreferenceMap out;
  std::string error;
  EXPECT_TRUE(PreferenceFile::Parse(PreferenceFile::Serialize({}), out, error)) << error;
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace jw
