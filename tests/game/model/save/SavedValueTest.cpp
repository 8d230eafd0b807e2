// KTSaveInt, KTSaveFloat, KTSaveBool and KTSaveString are one template; a player's file must
// still read and write exactly as it always has (same keys, same slots, same values).
#include "game/model/save/SavedValue.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/model/save/KTSaveBool.h"
#include "game/model/save/KTSaveFloat.h"
#include "game/model/save/KTSaveInt.h"
#include "game/model/save/KTSaveString.h"
#include "tests/game/model/save/PersistenceFixture.h"

namespace {

class SavedValueTest : public jw::test::PersistenceFixture {
 protected:
  std::string FileText() const {
    std::ifstream in(folder.Path() / jw::PreferenceStore::kFileName);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The store as the next start finds it.
  void Restart() {
    Store().Close();
    ASSERT_TRUE(Store().Open(folder.Path()));
    KTSaveUtility::ResetKTSaveClasses();
  }
};

// An earlier build's file for the writes below: every key, slot and value.
constexpr const char* kEarlierFile =
    R"({"format":"jetwash-prefs","values":{"Coins":{"int":2147483647},"Empty":{"text":""},)"
    R"("Level":{"int":-3},"LevelUnlockString":{"text":"0110"},"MasterVolume":{"float":0.25},)"
    R"("Odd":{"float":"NaN"},"Off":{"int":0},"On":{"int":1}},"version":1})";

TEST_F(SavedValueTest, WritesTheFileEarlierBuildsWrote) {
  KTSaveInt("Coins", 160).SetValue(std::numeric_limits<int32_t>::max());
  KTSaveInt("Level", 0).SetValue(-3);
  KTSaveFloat("MasterVolume", 1.0f).SetValue(0.25f);
  KTSaveFloat("Odd", 0.0f).SetValue(std::numeric_limits<float>::quiet_NaN());
  KTSaveBool("On", false).SetValue(true);
  KTSaveBool("Off", true).SetValue(false);
  KTSaveString("LevelUnlockString", "0").SetValue("0110");
  KTSaveString("Empty", "x").SetValue("");
  ASSERT_TRUE(KTSaveUtility::SaveAll());
  EXPECT_EQ(nlohmann::json::parse(FileText()), nlohmann::json::parse(kEarlierFile));
}

TEST_F(SavedValueTest, ReadsTheFileEarlierBuildsWrote) {
  Store().Close();
  std::ofstream(folder.Path() / jw::PreferenceStore::kFileName) << kEarlierFile;
  ASSERT_TRUE(Store().Open(folder.Path()));
  KTSaveUtility::ResetKTSaveClasses();

  EXPECT_EQ(KTSaveInt("Coins", 160).Value(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(KTSaveInt("Level", 0).Value(), -3);
  EXPECT_EQ(KTSaveFloat("MasterVolume", 1.0f).Value(), 0.25f);
  EXPECT_TRUE(std::isnan(KTSaveFloat("Odd", 0.0f).Value()));
  EXPECT_TRUE(KTSaveBool("On", false).Value());
  EXPECT_FALSE(KTSaveBool("Off", true).Value());
  EXPECT_EQ(KTSaveString("LevelUnlockString", "0").Value(), "0110");
  EXPECT_EQ(KTSaveString("Empty", "x").Value(), "");
  // Each name reads only its own slot: a key held in another slot is absent to it.
  EXPECT_EQ(KTSaveString("Coins", "none").Value(), "none");
  EXPECT_EQ(KTSaveFloat("Level", 9.5f).Value(), 9.5f);
  EXPECT_EQ(KTSaveInt("MasterVolume", 7).Value(), 7);
  EXPECT_TRUE(KTSaveBool("LevelUnlockString", true).Value());
  // Nothing stored: the default.
  EXPECT_EQ(KTSaveInt("GameOpens", 0).Value(), 0);
  EXPECT_EQ(KTSaveString("Missing", "0").Value(), "0");
}

TEST_F(SavedValueTest, AValueSurvivesARestartInEveryType) {
  KTSaveInt("I", 0).SetValue(-7);
  KTSaveFloat("F", 0.0f).SetValue(-0.5f);
  KTSaveBool("B", true).SetValue(false);
  KTSaveString("S", "").SetValue("a,b:c");
  ASSERT_TRUE(KTSaveUtility::SaveAll());
  Restart();
  EXPECT_EQ(KTSaveInt("I", 0).Value(), -7);
  EXPECT_EQ(KTSaveFloat("F", 0.0f).Value(), -0.5f);
  EXPECT_FALSE(KTSaveBool("B", true).Value());
  EXPECT_EQ(KTSaveString("S", "").Value(), "a,b:c");
}

}  // namespace
