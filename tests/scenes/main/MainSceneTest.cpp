// The level road end to end, headless, in the real main scene with the authored content and a
// scripted advert backend: the level list, level 0 over four frames, the water through the
// HUD's button, real spraying until the level completes, the end screen, the unlock and the
// payouts; going home mid-level; and a restart on the same data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/FileBytes.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "game/model/cleaning/DirtMaterial.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/ui/levels/MenuLevelSelection.h"
#include "game/flow/levels/RoomController.h"
#include "game/flow/tools/GunController.h"
#include "game/ui/tools/MenuToolSelection.h"
#include "game/ui/economy/OutOfCash.h"
#include "game/ui/FPS.h"
#include "game/ui/MenuInGame.h"
#include "game/model/economy/MoneyEntity.h"
#include "game/ui/KTMsgBox.h"
#include "game/ui/MenuLevelEnd.h"
#include "game/ui/TopBar.h"
#include "engine/render/MeshRenderer.h"
#include "game/model/economy/CharacterData.h"
#include "scenes/PlayerRig.h"
#include "scenes/Showroom.h"
#include "tests/scenes/MainGameDriver.h"

using maintest::MainGameDriver;

namespace {

class MainSceneTest : public maintest::MainSceneFixture {
 protected:
  void SetUp() override {
    MainSceneFixture::SetUp();
    levels = maintest::QuickLevels();
    ASSERT_TRUE(levels);
    ASSERT_FALSE(levels->levelList.empty());
  }

  int InterstitialsShown() const {
    const auto& shown = services->AdvertPresenter().shown;
    return static_cast<int>(
        std::count_if(shown.begin(), shown.end(), [](const auto& s) { return s.first == KTAdFormat::Interstitial; }));
  }

  // From the main menu: the level list pushed, level 0 chosen and played, its four frames.
  void PlayLevelZero() {
    MenuManager* menus = MainGameDriver::Menus();
    ASSERT_EQ(MainGameDriver::Top(), menus->mainMenu.Get());
    menus->PushMenu(menus->levelSelectionMenu.Get());
    ASSERT_EQ(MainGameDriver::Top(), menus->levelSelectionMenu.Get());
    EXPECT_EQ(MenuLevelSelection::Instance()->selectedLevelIndex, 0);
    // The release frame is the click's frame: the loading cover goes up at once.
    ASSERT_TRUE(driver.Click("PlayButton"));
    LevelController* levelController = LevelController::Instance();
    EXPECT_TRUE(levelController->loadingScreen->ActiveSelf());
    EXPECT_EQ(MainGameDriver::Level(), nullptr);
    driver.Step();  // second frame: the object, the hose, the HUD
    ASSERT_NE(MainGameDriver::Level(), nullptr);
    EXPECT_EQ(MainGameDriver::Top(), menus->inGameMenu.Get());
    EXPECT_EQ(TempData::currentGameState, GameState::Menus);
    driver.Step();  // third: nothing
    EXPECT_EQ(TempData::currentGameState, GameState::Menus);
    driver.Step();  // fourth: walls, game state, tools, player
    EXPECT_EQ(TempData::currentGameState, GameState::Playing);
    EXPECT_FALSE(levelController->loadingScreen->ActiveSelf());
    EXPECT_NE(GunController::Instance()->CurrentGun(), nullptr);
    EXPECT_FALSE(SaveData::FirstOpen());
  }

  // Water on through the HUD's button, then spraying until every part is clean; the water
  // goes off as the last part cleans and the end screen opens 1.5 s later.
  void CleanTheLevel() {
    MenuInGame* hud = MenuInGame::Instance();
    ASSERT_TRUE(driver.Click("WaterButton"));
    ASSERT_TRUE(hud->IsWaterOn());
    ASSERT_TRUE(Cleaning::Instance()->IsWaterOn());
    ASSERT_TRUE(driver.SprayUntilClean());
    EXPECT_FALSE(hud->IsWaterOn());
    EXPECT_FALSE(Cleaning::Instance()->IsWaterOn());
    EXPECT_EQ(hud->totalProgressText->GetText(), "100%");
    int frames = 0;
    while (MainGameDriver::Top() != MainGameDriver::Menus()->levelEndMenu.Get() && frames < 200) {
      driver.Step();
      ++frames;
    }
    // Counted from the spray step that cleaned the last part (up to three frames before).
    EXPECT_GE(frames, 84);
    EXPECT_LE(frames, 92);
    ASSERT_EQ(MainGameDriver::Top(), MainGameDriver::Menus()->levelEndMenu.Get());
    EXPECT_TRUE(MenuLevelEnd::Instance()->levelSuccessPanel->ActiveSelf());
    EXPECT_FALSE(SaveData::IsLevelLocked(1));
    EXPECT_EQ(SaveData::LastUnlockedLevel(), 1);
    EXPECT_FALSE(jw::PreferenceStore::Current().HasUnsavedChanges());
  }

  void ExpectListOnMainMenu() {
    MenuManager* menus = MainGameDriver::Menus();
    const auto& stack = menus->GetMenuStack();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0].Get(), menus->mainMenu.Get());
    EXPECT_EQ(stack[1].Get(), menus->levelSelectionMenu.Get());
    EXPECT_TRUE(menus->levelSelectionMenu->IsMenuShowing());
    EXPECT_EQ(MainGameDriver::Level(), nullptr);
    EXPECT_EQ(TempData::currentGameState, GameState::Menus);
  }

  std::shared_ptr<const LevelContainer> levels;
};

TEST_F(MainSceneTest, StandardPayoutAfterTheLevelPaysOneHundredAndShowsOneInterstitial) {
  ReturningPlayer();
  driver.Load(levels);
  driver.Step(70);  // past the one-second start-up waits (adverts, level rows)
  PlayLevelZero();
  CleanTheLevel();

  ASSERT_TRUE(driver.Click("NextButton"));
  EXPECT_FALSE(MainGameDriver::FindButton("NextButton"));  // hidden at once: no second press
  int flying = 0;
  for (const MoneyEntity* coin : engine.FindObjectsOfType<MoneyEntity>()) flying += coin->GetSceneObject()->ActiveInHierarchy() ? 1 : 0;
  EXPECT_EQ(flying, 10);
  EXPECT_FALSE(MainGameDriver::FindButton("RewardButton"));
  driver.StepSeconds(1.4f);
  EXPECT_EQ(SaveData::Coins(), 160);
  driver.StepSeconds(0.15f);
  EXPECT_EQ(SaveData::Coins(), 260);
  EXPECT_EQ(InterstitialsShown(), 0);
  driver.StepSeconds(1.05f);
  EXPECT_EQ(InterstitialsShown(), 1);
  ExpectListOnMainMenu();
  driver.Step(5);
  EXPECT_EQ(InterstitialsShown(), 1);
}

// The gem total shows wherever the coins do (the top bar, the HUD) and follows every write; the
// first win of a level pays gems (a replay pays none: LevelControllerTest).
TEST_F(MainSceneTest, GemsShowBesideTheCoinsAndTheFirstWinOfALevelPaysThem) {
  ReturningPlayer();
  driver.Load(levels);
  driver.Step(70);
  TopBar* bar = MainGameDriver::Menus()->topBar.Get();
  ASSERT_NE(bar->gemsHolder.Get(), nullptr);
  EXPECT_TRUE(bar->gemsHolder->ActiveInHierarchy());
  EXPECT_EQ(bar->gemsAmountText->GetText(), "10");
  SaveData::AddGems(1);  // what the cheats menu's "+1" writes
  EXPECT_EQ(bar->gemsAmountText->GetText(), "11");

  PlayLevelZero();
  MenuInGame* hud = MenuInGame::Instance();
  ASSERT_NE(hud->gemsText.Get(), nullptr);
  EXPECT_TRUE(hud->gemsText->GetSceneObject()->ActiveInHierarchy());
  EXPECT_EQ(hud->gemsText->GetText(), "11");
  CleanTheLevel();
  const int won = 11 + LevelController::kGemsForFirstCompletion;
  EXPECT_EQ(SaveData::Gems(), won);
  EXPECT_TRUE(bar->gemsHolder->ActiveInHierarchy()) << "the level end shows the gems it paid";
  EXPECT_EQ(bar->gemsAmountText->GetText(), std::to_string(won));
  ASSERT_TRUE(driver.Click("NextButton"));
  driver.StepSeconds(2.7f);
  ExpectListOnMainMenu();

  EXPECT_EQ(SaveData::Gems(), won);  // the payout is coins only
}

// The chosen character is seen in play, in the sleeves and gloves of the arms holding the gun,
// and on the end screen beside the picture of what it cleaned.
TEST_F(MainSceneTest, TheChosenCharacterDressesTheArmsAndSignsTheEndScreen) {
  ReturningPlayer();
  driver.Load(levels);
  driver.Step(70);
  const auto dressers = engine.FindObjectsOfType<scenekit::CharacterArms>();
  ASSERT_EQ(dressers.size(), 1u);
  jw::SceneObject* arms = dressers[0]->arms.Get();
  ASSERT_NE(arms, nullptr);
  EXPECT_FALSE(arms->ActiveSelf()) << "no arms while the hands hold nothing";
  CharacterData* characters = CharacterData::Instance();
  ASSERT_NE(characters, nullptr);
  CharacterData::Data* rookie = characters->GetDataForId(CharacterIds::Ids::Character1);
  CharacterData::Data* pro = characters->GetDataForId(CharacterIds::Ids::Character2);
  ASSERT_NE(rookie->gloveColor, pro->gloveColor);
  ASSERT_NE(rookie->sleeveColor, pro->sleeveColor);
  const auto colourOf = [arms](const char* part) {
    for (jw::Transform* child : arms->GetTransform().Children()) {
      if (child->GetSceneObject()->Name() != part) continue;
      const auto* r = child->GetSceneObject()->GetComponent<jw::MeshRenderer>();
      if (r != nullptr && r->GetSharedMaterial()) return r->GetSharedMaterial()->GetColor("_BaseColor");
    }
    return jw::Color::Clear();
  };

  PlayLevelZero();
  driver.Step();
  EXPECT_TRUE(arms->ActiveInHierarchy());
  EXPECT_EQ(colourOf("LeftGlove"), rookie->gloveColor);
  EXPECT_EQ(colourOf("RightSleeve"), rookie->sleeveColor);
  pro->UnlockAndSelect(UnlockMethod::Method::Debug);
  driver.Step();
  EXPECT_EQ(colourOf("LeftGlove"), pro->gloveColor);
  EXPECT_EQ(colourOf("RightGlove"), pro->gloveColor);
  EXPECT_EQ(colourOf("LeftSleeve"), pro->sleeveColor);

  CleanTheLevel();
  MenuLevelEnd* end = MenuLevelEnd::Instance();
  EXPECT_EQ(end->characterNameText->GetText(), "Pro");
  EXPECT_EQ(end->characterImage->GetSprite(), pro->objectIcon);
  ASSERT_TRUE(end->gemsEarnedText->GetSceneObject()->ActiveInHierarchy());
  EXPECT_EQ(end->gemsEarnedText->GetText(), "+" + std::to_string(LevelController::kGemsForFirstCompletion));
}

// The end of a job: the before/after picture, REPLAY (about six seconds on fresh mask copies
// from a camera of its own, then the screen back as it was) and SAVE PICTURE (a PNG in the
// data folder's pictures/, never over another; a folder that cannot be written says so).
class LevelEndPictureTest : public MainSceneTest {
 protected:
  void SetUp() override {
    MainSceneTest::SetUp();
    jw::Application::SetDataPath(folder.Path().string());
  }
  void TearDown() override {
    jw::Application::SetDataPath(".");
    MainSceneTest::TearDown();
  }
  void ReachTheEndScreen() {
    ReturningPlayer();
    driver.Load(levels);
    driver.Step(70);
    PlayLevelZero();
    CleanTheLevel();
  }
  // Pixels of the picture's left (before) and right (after) halves that differ.
  static int DifferingPixels(const jw::Texture2D& picture) {
    const int half = picture.Width() / 2;
    int differ = 0;
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < half; ++x) {
        const auto a = picture.Pixels32()[static_cast<size_t>(x + y * picture.Width())];
        const auto b = picture.Pixels32()[static_cast<size_t>(x + half + y * picture.Width())];
        differ += a.Bits() != b.Bits() ? 1 : 0;
      }
    }
    return differ;
  }
  static int Opaque(const jw::Texture2D& picture) {
    int n = 0;
    for (const auto& c : picture.Pixels32()) n += c.a > 0 ? 1 : 0;
    return n;
  }
};

TEST_F(LevelEndPictureTest, ThePictureShowsTheSameObjectDirtyThenClean) {
  ASSERT_NO_FATAL_FAILURE(ReachTheEndScreen());
  MenuLevelEnd* end = MenuLevelEnd::Instance();
  ASSERT_TRUE(end->Picture());
  const jw::Texture2D& picture = *end->Picture();
  EXPECT_EQ(picture.Width(), 2 * picture.Height());
  EXPECT_EQ(end->levelImage->GetSprite()->texture, end->Picture());
  // The object fills a good share of both halves, in the same place (the same silhouette).
  EXPECT_GT(Opaque(picture), picture.Width() * picture.Height() / 10);
  const int half = picture.Width() / 2;
  int silhouetteDiffers = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < half; ++x) {
      silhouetteDiffers += (picture.Pixels32()[static_cast<size_t>(x + y * picture.Width())].a > 0) !=
                           (picture.Pixels32()[static_cast<size_t>(x + half + y * picture.Width())].a > 0);
    }
  }
  EXPECT_EQ(silhouetteDiffers, 0);
  EXPECT_GT(DifferingPixels(picture), picture.Width() * picture.Height() / 40);
  // Framed close to its box, but cut off nowhere.
  int left = half, right = -1, bottom = picture.Height(), top = -1;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < half; ++x) {
      if (picture.Pixels32()[static_cast<size_t>(x + y * picture.Width())].a == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      bottom = std::min(bottom, y);
      top = std::max(top, y);
    }
  }
  EXPECT_GT(std::max(right - left + 1, top - bottom + 1), half / 2);
  EXPECT_GT(left, 0);
  EXPECT_LT(right, half - 1);
  EXPECT_GT(bottom, 0);
  EXPECT_LT(top, picture.Height() - 1);
}

TEST_F(LevelEndPictureTest, ReplayPlaysOnCopiesFromItsOwnCameraAndComesBack) {
  ASSERT_NO_FATAL_FAILURE(ReachTheEndScreen());
  MenuLevelEnd* end = MenuLevelEnd::Instance();
  LevelItem* level = MainGameDriver::Level();
  ASSERT_NE(level, nullptr);
  std::vector<std::vector<jw::Color32>> counted;
  for (const auto& part : level->levelItemParts) counted.emplace_back(part->PixelColors().begin(), part->PixelColors().end());
  jw::Camera* main = jw::Camera::Main();
  ASSERT_NE(main, nullptr);
  // The player's view model: the tool in hand, the arms holding it and the spray at its tip.
  const auto dressers = engine.FindObjectsOfType<scenekit::CharacterArms>();
  ASSERT_EQ(dressers.size(), 1u);
  jw::SceneObject* arms = dressers[0]->arms.Get();
  ASSERT_NE(arms, nullptr);
  const GunController* hands = GunController::Instance();
  ASSERT_NE(hands, nullptr);
  ASSERT_NE(hands->CurrentGun(), nullptr);
  const auto rigShown = [&] {
    return arms->ActiveInHierarchy() && hands->CurrentGun()->ActiveInHierarchy();
  };
  EXPECT_TRUE(rigShown());
  ASSERT_TRUE(driver.Click("ReplayButton"));
  ASSERT_TRUE(end->IsReplaying());
  EXPECT_FALSE(end->replayHidden->ActiveSelf());
  EXPECT_TRUE(end->replayShown->ActiveSelf());
  EXPECT_FALSE(main->Enabled());
  EXPECT_FALSE(arms->ActiveInHierarchy()) << "the arms float in the replay's view";
  EXPECT_FALSE(hands->CurrentGun()->ActiveInHierarchy());
  EXPECT_EQ(MainGameDriver::FindButton("NextButton"), nullptr);
  // The parts show the replay's copies, dirty at the start.
  const LevelItemPart* first = level->levelItemParts.front().Get();
  EXPECT_NE(first->InstantiatedMaterial()->GetTexture(dirtmaterial::kMask), first->DirtMaskTexture());
  driver.StepSeconds(3.0f);
  ASSERT_TRUE(end->IsReplaying());
  const size_t midway = end->Replay()->StepsApplied();
  EXPECT_GT(midway, 0u);
  EXPECT_LT(midway, end->Replay()->StepCount());
  driver.StepSeconds(3.2f);
  EXPECT_FALSE(end->IsReplaying());
  EXPECT_TRUE(end->replayHidden->ActiveSelf());
  EXPECT_FALSE(end->replayShown->ActiveSelf());
  EXPECT_TRUE(main->Enabled());
  EXPECT_EQ(jw::Camera::Main(), main);
  EXPECT_TRUE(rigShown()) << "the player's hands come back with the player's camera";
  for (const auto& part : level->levelItemParts) EXPECT_EQ(part->InstantiatedMaterial()->GetTexture(dirtmaterial::kMask), part->DirtMaskTexture());
  for (size_t i = 0; i < counted.size(); ++i) {
    const auto now = level->levelItemParts[i]->PixelColors();
    EXPECT_TRUE(std::equal(now.begin(), now.end(), counted[i].begin(), counted[i].end())) << "part " << i;
  }
  // The screen answers as before: the payout closes the level.
  ASSERT_NE(MainGameDriver::FindButton("NextButton"), nullptr);
  ASSERT_TRUE(driver.Click("NextButton"));
  driver.StepSeconds(3.0f);
  EXPECT_EQ(MainGameDriver::Level(), nullptr);
}

TEST_F(LevelEndPictureTest, SavePictureWritesANewPngEachTimeAndAFolderThatCannotBeWrittenSaysSo) {
  ASSERT_NO_FATAL_FAILURE(ReachTheEndScreen());
  MenuLevelEnd* end = MenuLevelEnd::Instance();
  ASSERT_TRUE(driver.Click("SavePictureButton"));
  ASSERT_TRUE(driver.Click("SavePictureButton"));
  const std::filesystem::path pictures = folder.Path() / MenuLevelEnd::kPictureFolder;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(pictures)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 2u);
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    EXPECT_EQ(file.extension(), ".png");
    for (const char c : file.filename().string()) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_');
    const auto bytes = jw::ReadFileBytes(file);
    ASSERT_TRUE(bytes);
    const auto decoded = jw::DecodePng(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Pixels32().size(), end->Picture()->Pixels32().size());
    EXPECT_TRUE(std::equal(decoded->Pixels32().begin(), decoded->Pixels32().end(), end->Picture()->Pixels32().begin(),
                           [](jw::Color32 a, jw::Color32 b) { return a.Bits() == b.Bits(); }));
    EXPECT_GT(DifferingPixels(*decoded), 0);
  }
  EXPECT_EQ(end->savedText->GetText().rfind("Saved: ", 0), 0u) << end->savedText->GetText();
  // The data folder's pictures/ is a file: nothing can be written there.
  std::filesystem::remove_all(pictures);
  jw::WriteFileReplacing(pictures, "in the way");
  const jw::OfferedFile failed = end->OnSavePicture();
  EXPECT_FALSE(failed.ok);
  EXPECT_FALSE(failed.error.empty());
  EXPECT_EQ(end->savedText->GetText(), "Could not save the picture");
  EXPECT_TRUE(end->savedText->GetSceneObject()->ActiveSelf());
  EXPECT_EQ(*jw::ReadFileBytes(pictures), "in the way");
  // The screen still takes the payout.
  ASSERT_TRUE(driver.Click("NextButton"));
  driver.StepSeconds(3.0f);
  EXPECT_EQ(MainGameDriver::Level(), nullptr);
}

TEST_F(MainSceneTest, RewardedPayoutPaysTwoHundredAndShowsNoInterstitial) {
  ReturningPlayer();
  driver.Load(levels);
  driver.Step(70);
  PlayLevelZero();
  CleanTheLevel();

  ASSERT_TRUE(driver.Click("RewardButton"));
  driver.StepSeconds(3.0f);
  EXPECT_EQ(SaveData::Coins(), 360);
  EXPECT_EQ(InterstitialsShown(), 0);
  ExpectListOnMainMenu();
}

TEST_F(MainSceneTest, APayoutNearTheTopStopsAtTheIntLimit) {
  ReturningPlayer();
  SaveData::SetCoins(INT32_MAX - 50);
  driver.Load(levels);
  driver.Step(70);
  PlayLevelZero();
  CleanTheLevel();
  ASSERT_TRUE(driver.Click("RewardButton"));
  driver.StepSeconds(3.0f);
  EXPECT_EQ(SaveData::Coins(), INT32_MAX);
}

TEST_F(MainSceneTest, AFailedRewardedAdvertPaysNothingAndLeavesTheScreenAsItWas) {
  ReturningPlayer();
  driver.Load(levels);
  driver.Step(70);
  PlayLevelZero();
  CleanTheLevel();
  services->SetNextRewardedResult(false);
  ASSERT_TRUE(driver.Click("RewardButton"));
  driver.Step(3);
  EXPECT_TRUE(KTMsgBox::IsShowingDialog());
  driver.StepSeconds(3.0f);
  EXPECT_EQ(SaveData::Coins(), 160);
  EXPECT_EQ(MainGameDriver::Top(), MainGameDriver::Menus()->levelEndMenu.Get());
  EXPECT_TRUE(MainGameDriver::FindButton("RewardButton"));
  EXPECT_TRUE(MainGameDriver::FindButton("NextButton"));
}

TEST_F(MainSceneTest, BackDoesNothingOnTheLevelEnd) {
  ReturningPlayer();
  driver.Load(levels);
  driver.Step(70);
  PlayLevelZero();
  CleanTheLevel();
  driver.PressBack();
  EXPECT_EQ(MainGameDriver::Top(), MainGameDriver::Menus()->levelEndMenu.Get());
  EXPECT_TRUE(MainGameDriver::FindButton("NextButton"));
}

TEST_F(MainSceneTest, HomeFromThePausePanelMidLevelResetsEverythingAndTheNextLevelStartsClean) {
  ReturningPlayer();
  driver.Load(levels);
  driver.Step(70);
  RoomController* room = RoomController::Instance();
  const jw::Vector3 leftWall = room->leftWallTransform->GetTransform().Position();
  PlayLevelZero();
  MenuInGame* hud = MenuInGame::Instance();
  ASSERT_TRUE(driver.Click("WaterButton"));
  ASSERT_TRUE(MainGameDriver::AimAt(MainGameDriver::Level()->levelItemParts[0].Get()));
  driver.Step(3);
  ASSERT_GT(MainGameDriver::Level()->GetTotalCleanedPercentile(), 0.0f);
  ASSERT_TRUE(Cleaning::Instance()->waterSpray->ActiveSelf());

  ASSERT_TRUE(driver.Click("PauseButton"));
  EXPECT_TRUE(hud->pauseMenu->ActiveSelf());
  EXPECT_EQ(TempData::currentGameState, GameState::Playing);  // the panel leaves the state alone
  ASSERT_TRUE(driver.Click("HomeButton"));
  EXPECT_FALSE(hud->pauseMenu->ActiveSelf());
  EXPECT_FALSE(hud->IsWaterOn());
  EXPECT_FALSE(Cleaning::Instance()->IsWaterOn());
  EXPECT_FALSE(Cleaning::Instance()->waterSpray->ActiveSelf());
  EXPECT_EQ(GunController::Instance()->CurrentGun(), nullptr);
  EXPECT_EQ(GunController::Instance()->CurrentNozzle(), nullptr);
  EXPECT_EQ(room->leftWallTransform->GetTransform().Position(), leftWall);
  EXPECT_EQ(TempData::currentGameState, GameState::Menus);
  const auto& stack = MainGameDriver::Menus()->GetMenuStack();
  ASSERT_EQ(stack.size(), 1u);
  EXPECT_EQ(stack[0].Get(), MainGameDriver::Menus()->mainMenu.Get());
  driver.Step();
  EXPECT_EQ(MainGameDriver::Level(), nullptr);
  // Behind the main menu again: the showroom's garage, with no level in it.
  EXPECT_TRUE(LevelController::Instance()->indoorEnvironment->ActiveSelf());
  ASSERT_NE(scenekit::Showroom::Current(), nullptr);
  EXPECT_TRUE(scenekit::Showroom::Current()->IsOpen());

  PlayLevelZero();
  EXPECT_FLOAT_EQ(MainGameDriver::Level()->GetTotalCleanedPercentile(), 0.0f);
  EXPECT_FALSE(hud->IsWaterOn());
  EXPECT_EQ(hud->totalProgressText->GetText(), "0%");
  EXPECT_EQ(hud->selectedPartText->GetText(), "");
  EXPECT_NE(GunController::Instance()->CurrentGun(), nullptr);
}

TEST_F(MainSceneTest, UnlockAndCoinsSurviveARestartOnTheSameDataFolder) {
  ReturningPlayer();
  driver.Load(levels);
  driver.Step(70);
  PlayLevelZero();
  CleanTheLevel();
  ASSERT_TRUE(driver.Click("NextButton"));
  driver.StepSeconds(3.0f);
  ASSERT_EQ(SaveData::Coins(), 260);
  // The process ends as the app ends it: the store is saved once more and closed.
  jw::PreferenceStore::Current().Save();
  jw::PreferenceStore::Current().Close();
  {
    // A new engine is a new process's game: nothing cached, only the folder read again.
    jw::Engine restarted;
    ASSERT_TRUE(jw::PreferenceStore::Current().Open(folder.Path()));
    ScriptedServices restartedServices;
    MainGameDriver again(restarted);
    again.Load(levels);
    again.Step(70);
    EXPECT_EQ(SaveData::Coins(), 260);
    EXPECT_FALSE(SaveData::IsLevelLocked(1));
    EXPECT_EQ(SaveData::LastUnlockedLevel(), 1);
    EXPECT_EQ(MainGameDriver::Top(), MainGameDriver::Menus()->mainMenu.Get());
  }
}

TEST_F(MainSceneTest, FirstRunGoesFromTheMainMenuThroughTheToolMenuStraightIntoLevelZero) {
  driver.Load(levels);
  driver.Step(70);
  ASSERT_TRUE(SaveData::FirstOpen());
  ASSERT_EQ(SaveData::Coins(), 160);
  // A new player is sent on from the main menu at once, to the gun category.
  MenuToolSelection* tools = MenuToolSelection::Instance();
  ASSERT_EQ(MainGameDriver::Top(), tools);
  const auto& catalogue = tools->ToolDataContainer()->toolCategoryDataList;
  EXPECT_EQ(tools->selectedCategoryIndex, 0);
  EXPECT_EQ(tools->selectedToolData, &catalogue[0].toolList[0]);
  EXPECT_EQ(MainGameDriver::FindButton("NextButton"), nullptr);
  EXPECT_EQ(MainGameDriver::FindButton("PlayButton"), nullptr);
  ASSERT_TRUE(driver.Click("BuyButton"));  // the first gun
  EXPECT_TRUE(SaveData::GetToolOwnship(catalogue[0].toolList[0].id).Value());
  EXPECT_EQ(MainGameDriver::FindButton("BuyButton"), nullptr);
  ASSERT_TRUE(driver.Click("NextButton"));
  EXPECT_EQ(tools->selectedCategoryIndex, 1);
  ASSERT_TRUE(driver.Click("BuyButton"));  // the first nozzle
  EXPECT_EQ(SaveData::Coins(), 160 - catalogue[0].toolList[0].price - catalogue[1].toolList[0].price);
  ASSERT_TRUE(driver.Click("PlayButton"));  // no level list on the first run
  EXPECT_NE(MainGameDriver::Top(), MainGameDriver::Menus()->levelSelectionMenu.Get());
  driver.Step(3);
  EXPECT_EQ(MainGameDriver::Top(), MainGameDriver::Menus()->inGameMenu.Get());
  EXPECT_EQ(TempData::currentGameState, GameState::Playing);
  EXPECT_EQ(LevelController::Instance()->currentLevelIndex, 0);
  EXPECT_FALSE(SaveData::FirstOpen());
  EXPECT_TRUE(SaveData::HasCompletedToolMenuTutorial());
  // The tutorial is up: the wash button over the HUD's own, the tool button hidden.
  MenuInGame* hud = MenuInGame::Instance();
  EXPECT_TRUE(hud->tutorialCanvas->GetSceneObject()->ActiveSelf());
  EXPECT_FALSE(hud->toolMenuButton->GetSceneObject()->ActiveSelf());
  ASSERT_TRUE(driver.Click("WaterButton"));  // lands on the tutorial's wash button on top
  EXPECT_TRUE(SaveData::HasCompletedTurnOnWater());
  EXPECT_TRUE(hud->IsWaterOn());
  driver.Step();
  EXPECT_FALSE(hud->btnTutorialWash->GetSceneObject()->ActiveSelf());
  EXPECT_TRUE(hud->movementHand->ActiveSelf());
}

// The out-of-cash panel belongs to the tool menu: it covers the top bar while it shows and goes
// when the tool menu goes, to the main menu or back to the HUD.
TEST_F(MainSceneTest, TheOutOfCashPanelCoversTheTopBarAndClosesWithTheToolMenu) {
  ReturningPlayer();
  SaveData::SetCoins(10);
  driver.Load(levels);
  driver.Step(70);
  MenuManager* menus = MainGameDriver::Menus();
  OutOfCash* broke = OutOfCash::Instance();
  const auto tooDear = [&] {
    MenuToolSelection* tools = MenuToolSelection::Instance();
    tools->SelectTool(1);
    driver.Step();
    ASSERT_TRUE(driver.Click("BuyButton"));
    driver.Step();
    ASSERT_TRUE(broke->IsPanelShowing());
  };
  const auto pressBack = [&] {
    jw::Input& in = engine.Service<jw::Input>();
    in.BeginFrame();
    in.SetKey(jw::Key::Escape, true);
    driver.Step();
    in.SetKey(jw::Key::Escape, false);
    in.BeginFrame();
    driver.Step();
  };

  menus->PushMenu(menus->toolSelectionMenu.Get());
  driver.Step(2);
  tooDear();
  // The top bar's back button lies under the panel: a tap there lands on the panel.
  ASSERT_TRUE(driver.Click("BackButton"));
  driver.Step();
  EXPECT_EQ(MainGameDriver::Top(), menus->toolSelectionMenu.Get());
  EXPECT_TRUE(broke->IsPanelShowing());
  pressBack();  // the back key still leaves the tool menu, and the panel goes with it
  EXPECT_EQ(MainGameDriver::Top(), menus->mainMenu.Get());
  EXPECT_FALSE(broke->IsPanelShowing());

  // From the HUD, the same: back in the level with nothing over it.
  PlayLevelZero();
  ASSERT_TRUE(driver.Click("ToolButton"));
  driver.Step(2);
  ASSERT_EQ(MainGameDriver::Top(), menus->toolSelectionMenu.Get());
  tooDear();
  pressBack();
  EXPECT_EQ(MainGameDriver::Top(), menus->inGameMenu.Get());
  EXPECT_FALSE(broke->IsPanelShowing());
  EXPECT_EQ(SaveData::Coins(), 10);
}

// The frame-rate overlay sits over the left of the screen; taps go through it to what lies
// under it: the cheats' smallest coin and gem buttons, the HUD's tool button.
TEST_F(MainSceneTest, TheFrameRateOverlayTakesNoTaps) {
  ReturningPlayer();
  driver.Load(levels);
  driver.Step(70);
  FPS::Instance()->ToggleActiveState();
  driver.Step();
  ASSERT_TRUE(FPS::Instance()->panel->ActiveInHierarchy());
  MenuManager* menus = MainGameDriver::Menus();
  menus->PushMenu(menus->cheatsMenu.Get());
  driver.Step(2);
  const int coins = SaveData::Coins();
  const int gems = SaveData::Gems();
  for (const char* name : {"AddCoinsSmall", "AddGemsSmall"}) {
    const jw::Rect r = jw::RectOf(MainGameDriver::FindButton(name)->GetSceneObject())->WorldRect();
    EXPECT_TRUE(jw::RectOf(FPS::Instance()->panel.Get())->WorldRect().Contains(r.Center())) << name << " is under it";
    ASSERT_TRUE(driver.Click(name));
  }
  EXPECT_EQ(SaveData::Coins(), coins + 100);
  EXPECT_EQ(SaveData::Gems(), gems + 1);
  menus->ClearToMainMenu(true);
  driver.Step();
  PlayLevelZero();
  ASSERT_TRUE(driver.Click("ToolButton"));
  driver.Step();
  EXPECT_EQ(MainGameDriver::Top(), menus->toolSelectionMenu.Get());
}

TEST_F(MainSceneTest, StartUpShowsTheMainMenuAtSixtyFramesAndFillsTheLevelRowsAfterASecond) {
  jw::Application::SetTargetFrameRate(120);
  SaveData::SetFirstOpen(false);  // a new player would be sent on to the tool menu at once
  driver.Load(levels);
  driver.Step();
  EXPECT_EQ(jw::Application::TargetFrameRate(), 60);
  EXPECT_EQ(MainGameDriver::Top(), MainGameDriver::Menus()->mainMenu.Get());
  EXPECT_TRUE(MainGameDriver::Menus()->mainMenu->IsMenuShowing());
  MenuLevelSelection* list = MenuLevelSelection::Instance();
  ASSERT_EQ(list->levelUIItemList.size(), levels->levelList.size());
  EXPECT_EQ(list->levelUIItemList[0]->GetLevelData(), nullptr);
  EXPECT_FALSE(KTAdvertManager::IsCreated());
  driver.Step(62);
  EXPECT_EQ(list->levelUIItemList[0]->GetLevelData(), &list->levelDataContainer->levelList[0]);
  EXPECT_TRUE(KTAdvertManager::IsCreated());
}

}  // namespace
