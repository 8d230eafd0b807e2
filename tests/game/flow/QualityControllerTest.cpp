/*
 * Checks how the quality controller settles on a level at start and hands it to the engine. The
 * controller turns a stored choice, or failing that a first choice from platform and device, into
 * one of its own levels, then looks that level's name up in the engine's list of names. Both sides
 * matter, so the tests compare the controller's level with the engine's index. The names, the
 * engine level, the memory size and the device level are static state that outlives a test, so
 * whatever a test changes has to be put back.
 */
#include "game/flow/QualityController.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/model/state/GameConstants.h"
#include "tests/game/model/save/PersistenceFixture.h"

namespace {

using namespace jw;

// Starts each test with three names and engine level 1, so that a test expecting 0 or 2 sees a
// real change.
class QualityControllerTest : public test::PersistenceFixture {
 protected:
  void SetUp() override {
    PersistenceFixture::SetUp();
    QualitySettings::SetNames({"Low", "Medium", "High"});
    QualitySettings::SetQualityLevel(1);
  }
  void TearDown() override {
    // The names go back first because the level is an index into them; a test may have left only
    // two names behind.
    QualitySettings::SetNames({"Low", "Medium", "High"});
    QualitySettings::SetQualityLevel(2);
    PersistenceFixture::TearDown();
  }
  Engine engine;
};

TEST_F(QualityControllerTest, InstanceIsMadeOnceOnItsOwnObject) {
  QualityController* q = QualityController::Instance();
  EXPECT_EQ(q->GetSceneObject()->Name(), "QualityController");
  EXPECT_EQ(QualityController::Instance(), q);
}

TEST_F(QualityControllerTest, FirstChoiceIsStoredAndApplied) {
  // Android flags give Low whatever the device pick says. Elsewhere a pick of 0 to 2 is taken as
  // it is, while -1 or an out-of-range 7 falls back to High. Memory size changes nothing here:
  // 8000 and 1500 both give Low on Android.
  const struct {
    const char* what;
    GameConstants::PlatformFlags flags;
    int memoryMb;
    int deviceLevel;  // the front-end's pick, -1: none
    QualityLevel stored;
    int applied;
  } cases[] = {{"desktop", {}, 8000, -1, QualityLevel::High, 2},
               {"android", GameConstants::Android(), 8000, -1, QualityLevel::Low, 0},
               {"small android", GameConstants::Android(), 1500, -1, QualityLevel::Low, 0},
               {"a phone's browser", {}, 8000, 1, QualityLevel::Medium, 1},
               {"a software renderer's browser", {}, 8000, 0, QualityLevel::Low, 0},
               {"android whatever the pick", GameConstants::Android(), 8000, 2, QualityLevel::Low, 0},
               {"a pick out of range", {}, 8000, 7, QualityLevel::High, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Store().DeleteAll();
    Engine run;  // a first start's game
    SystemInfo::SetSystemMemorySize(c.memoryMb);
    QualitySettings::SetDeviceLevel(c.deviceLevel);
    // Lives until the end of the loop body, so the flags hold for the choice below and are gone
    // before the next case.
    GameConstants::ScopedPlatformOverride platform(c.flags);
    QualityController::Instance()->InitialiseQualitySettings();
    EXPECT_EQ(QualityController::Instance()->QualityLevel(), c.stored);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.applied);
    EXPECT_EQ(Store().GetString(QualityController::kKey, ""), KTSaveEnumText::Format(c.stored));
  }
  // TearDown does not reset these two, so the last case's values would reach later tests.
  SystemInfo::SetSystemMemorySize(-1);
  QualitySettings::SetDeviceLevel(-1);
}

// The device's pick is only a first choice: a level the player chose stays on that device.
TEST_F(QualityControllerTest, APlayersChoiceWinsOverTheDevicesPick) {
  QualitySettings::SetDeviceLevel(0);
  Store().SetString(QualityController::kKey, "High");
  QualityController::Instance()->InitialiseQualitySettings();
  EXPECT_EQ(QualityController::Instance()->QualityLevel(), QualityLevel::High);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
  QualitySettings::SetDeviceLevel(-1);
}

TEST_F(QualityControllerTest, AStoredLevelIsAppliedByNameIgnoringCaseWhateverTheDevice) {
  // The list is reordered and in lower case: "High" has to match "high" at index 1. Applying the
  // level by its usual position would give 2, and the Android first choice would give "low", also
  // 2.
  QualitySettings::SetNames({"ultra", "high", "low"});
  Store().SetString(QualityController::kKey, "High");
  GameConstants::ScopedPlatformOverride android(GameConstants::Android());
  QualityController::Instance()->InitialiseQualitySettings();
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
}

TEST_F(QualityControllerTest, AnUnknownNameLeavesTheEngineAlone) {
  QualitySettings::SetNames({"Fast", "Fancy"});
  // No entry matches "High", so index 1 stays in force, yet the controller still reports the level
  // it chose.
  QualitySettings::SetQualityLevel(1);
  QualityController::Instance()->InitialiseQualitySettings();
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  EXPECT_EQ(QualityController::Instance()->QualityLevel(), QualityLevel::High);
}

TEST_F(QualityControllerTest, OverrideStoresAndAppliesAndUnknownChoosesAfresh) {
  QualityController* q = QualityController::Instance();
  q->OverrideQualityLevel(QualityLevel::Medium);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  EXPECT_EQ(q->QualityLevel(), QualityLevel::Medium);
  // Unknown is not stored as a level. It drops the Medium set above and makes the first choice
  // again, which is High here, with neither a platform override nor a device pick.
  q->OverrideQualityLevel(QualityLevel::Unknown);
  EXPECT_EQ(q->QualityLevel(), QualityLevel::High);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
}

}  // namespace
