/*
 * Checks a struct saved as one JSON object in a single text slot, converted by nlohmann/json. A
 * missing key and an empty text both give a default object, while text that does not fit the
 * struct raises KTSaveFormatError.
 */
#include "game/model/save/KTSaveClass.h"

#include "tests/game/model/save/PersistenceFixture.h"

namespace {

struct Profile {
  std::string name = "nobody";
  int level = 1;
  bool operator==(const Profile&) const = default;
};
// The conversions this macro generates require every listed field, so an object without level is
// refused and not completed from the struct's defaults.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Profile, name, level)

using KTSaveClassTest = jw::test::PersistenceFixture;

TEST_F(KTSaveClassTest, NothingStoredYieldsADefaultObject) {
  EXPECT_EQ(KTSaveClass<Profile>("P").Value(), Profile{});
  Store().SetString("P", "");
  EXPECT_EQ(KTSaveClass<Profile>("P").Value(), Profile{});
}

TEST_F(KTSaveClassTest, StoresOneJsonObjectAndReadsItBack) {
  KTSaveClass<Profile> p("P");
  p.SetValue({"ana", 4});
  EXPECT_EQ(nlohmann::json::parse(Store().GetString("P")), (nlohmann::json{{"name", "ana"}, {"level", 4}}));
  KTSaveUtility::ResetKTSaveClasses();
  EXPECT_EQ(p.Value(), (Profile{"ana", 4}));
}

TEST_F(KTSaveClassTest, MalformedJsonRaisesAndStaysUnloaded) {
  // In turn: broken syntax, an array, a field of the wrong type, a missing field, and null. A
  // failed read leaves p unloaded, so the same object picks up the corrected text without a reset.
  for (const char* stored : {"{", "[1]", R"({"name":3,"level":1})", R"({"name":"x"})", "null"}) {
    Store().SetString("P", stored);
    KTSaveClass<Profile> p("P");
    EXPECT_THROW(p.Value(), KTSaveFormatError) << stored;
    Store().SetString("P", R"({"name":"ok","level":2})");
    EXPECT_EQ(p.Value(), (Profile{"ok", 2}));
  }
}

}  // namespace
