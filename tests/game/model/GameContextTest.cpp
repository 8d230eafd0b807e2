// One game per engine: two engines, side by side or one after the other, share no saved-value
// cache, no listener, no run state, no catalogue and no service.
#include "game/model/GameContext.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/prefs/PreferenceStore.h"
#include "game/model/save/SaveData.h"
#include "game/model/services/KTAdvertManager.h"
#include "game/model/services/KTCloudManager.h"
#include "game/model/services/KTConsentManagement.h"
#include "game/model/state/TempData.h"
#include "game/model/tools/EquippedTools.h"
#include "tests/game/model/cleaning/CleaningTestScene.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/game/ScriptedServices.h"

using namespace jetwash;

namespace {

class GameContextTest : public jw::test::EngineFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(jw::PreferenceStore::Current().Open(folder.Path()));
    jw::PreferenceStore::Current().DeleteAll();
  }
  void TearDown() override { jw::PreferenceStore::Current().Close(); }

  // What this test does to the fixture engine's game.
  void PlayInTheFirstGame() {
    ASSERT_EQ(SaveData::Coins(), 160);  // read once: the game keeps it
    SaveData::currencyUpdated.Subscribe([this] { ++currencyBroadcasts; });
    GameEvents::Current().gameStarted.Subscribe([this] { ++gamesStarted; });
    CleaningEvents::Current().levelWon.Subscribe([this] { ++levelsWon; });
    TempData::currentGameState = GameState::Playing;
    TempData::isCrouched = true;
    EquippedTools::SetCatalogue(cleaningtest::Catalogue({{3, 5}}));
    services = std::make_unique<ScriptedServices>();
    KTAdvertManager::Create({});
    KTCloudManager::Create(nullptr);
  }
  // A game that never saw any of it.
  static void ExpectAFreshGame() {
    EXPECT_EQ(TempData::currentGameState, GameState::Menus);
    EXPECT_FALSE(TempData::isCrouched);
    EXPECT_EQ(EquippedTools::Catalogue(), nullptr);
    EXPECT_FALSE(KTAdvertManager::IsCreated());
    EXPECT_EQ(KTAdvertManager::Network(), nullptr);
    EXPECT_FALSE(KTCloudManager::IsCreated());
    EXPECT_EQ(KTConsentManagement::Status(), KTConsentStatus::Required);  // nothing scripted, no answer stored
    EXPECT_EQ(std::dynamic_pointer_cast<ScriptedAnalyticsBackend>(KTCloudManager::Analytics().Backend()), nullptr);
  }
  // The fixture engine's game, as it was left.
  void ExpectTheFirstGameAsLeft() {
    EXPECT_EQ(TempData::currentGameState, GameState::Playing);
    EXPECT_TRUE(TempData::isCrouched);
    EXPECT_NE(EquippedTools::Catalogue(), nullptr);
    EXPECT_TRUE(KTAdvertManager::IsCreated());
    EXPECT_EQ(KTConsentManagement::Status(), KTConsentStatus::Obtained);
    EXPECT_EQ(SaveData::Coins(), 160);  // its own cache, whatever another game wrote
  }

  jw::test::TempFolder folder;
  std::unique_ptr<ScriptedServices> services;
  int currencyBroadcasts = 0;
  int gamesStarted = 0;
  int levelsWon = 0;
};

TEST_F(GameContextTest, ASecondEngineBesideTheFirstIsAFreshGame) {
  PlayInTheFirstGame();
  {
    jw::Engine second;
    ExpectAFreshGame();
    // It reads the store afresh, and what it announces reaches only its own listeners.
    jw::PreferenceStore::Current().SetInt("Coins", 42);
    EXPECT_EQ(SaveData::Coins(), 42);
    SaveData::SetCoins(50);
    GameEvents::Current().gameStarted.Invoke();
    CleaningEvents::Current().levelWon.Invoke();
    EXPECT_EQ(currencyBroadcasts, 0);
    EXPECT_EQ(gamesStarted, 0);
    EXPECT_EQ(levelsWon, 0);
  }
  ExpectTheFirstGameAsLeft();
  SaveData::SetCoins(70);
  GameEvents::Current().gameStarted.Invoke();
  EXPECT_EQ(currencyBroadcasts, 1);
  EXPECT_EQ(gamesStarted, 1);
}

TEST_F(GameContextTest, EnginesOneAfterTheOtherStartFreshButReadWhatWasSaved) {
  {
    jw::Engine first;
    PlayInTheFirstGame();
    SaveData::SetCoins(300);  // flushed
    SaveData::UnlockLevel(2);
    SaveData::SaveAll();
  }
  services.reset();
  jw::PreferenceStore::Current().Close();
  ASSERT_TRUE(jw::PreferenceStore::Current().Open(folder.Path()));
  jw::Engine next;
  ExpectAFreshGame();
  EXPECT_EQ(SaveData::Coins(), 300);
  EXPECT_FALSE(SaveData::IsLevelLocked(2));
  SaveData::SetCoins(310);
  EXPECT_EQ(currencyBroadcasts, 1);  // the first game's listener heard only its own write
}

// The start-up reads the level to prepare before any engine, and so any game, exists.
TEST(GameContextStartUpTest, TheStoredLastUnlockedLevelNeedsNoEngine) {
  jw::test::TempFolder folder;
  ASSERT_TRUE(jw::PreferenceStore::Current().Open(folder.Path()));
  jw::PreferenceStore::Current().DeleteAll();
  EXPECT_EQ(SaveData::StoredLastUnlockedLevel(), 0);
  jw::PreferenceStore::Current().SetInt("Level", 4);
  ASSERT_FALSE(jw::Engine::HasCurrent());
  EXPECT_EQ(SaveData::StoredLastUnlockedLevel(), 4);
  jw::PreferenceStore::Current().Close();
}

}  // namespace
