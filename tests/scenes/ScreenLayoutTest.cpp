// Every screen of the main scene laid out at every screen shape (16:9, 19.5:9, 4:3, 21:9, both
// ways up, with and without a notch, and a phone): no reachable controls overlap, nothing
// leaves the safe area, every text fits its box on the real font and runs over no icon, and on
// a phone controls are big enough to tap and texts big enough to read. Headless.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>
#include <string>

#include "engine/core/Application.h"
#include "engine/gl/FreeTypeTextMeasurer.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/tools/GunController.h"
#include "game/model/cleaning/WatersprayController.h"
#include "game/ui/economy/MenuCharacters.h"
#include "game/ui/economy/OutOfCash.h"
#include "game/ui/tools/MenuToolSelection.h"
#include "game/ui/AdvertOverlay.h"
#include "game/ui/ConsentForm.h"
#include "game/ui/MenuMain.h"
#include "game/ui/KTMsgBox.h"
#include "game/ui/MenuInGame.h"
#include "game/ui/MenuLevelEnd.h"
#include "scenes/PreloaderScene.h"
#include "scenes/Sandbox.h"
#include "scenes/SceneKit.h"
#include "tests/scenes/MainGameDriver.h"
#include "tests/support/LayoutCheck.h"

using namespace jetwash;

using maintest::MainGameDriver;

namespace {

class ScreenLayoutTest : public maintest::MainSceneFixture {
 protected:
  void SetUp() override {
    MainSceneFixture::SetUp();
    levels = maintest::QuickLevels();
    ASSERT_TRUE(levels);
    ReturningPlayer();
    SaveData::SetCoins(123456789);  // a long counter
    // Texts measure on the font the renderer draws with, not the headless metric.
    static const std::shared_ptr<jw::GlyphAtlas> font = [] {
      auto atlas = std::make_shared<jw::GlyphAtlas>(1024);
      std::string error;
      EXPECT_TRUE(atlas->Load(error)) << error;
      return atlas;
    }();
    ASSERT_TRUE(font->Loaded());
    jw::UiSystem::Get().SetMeasurer(std::make_shared<jw::FreeTypeTextMeasurer>(font));
  }
  void TearDown() override {
    jw::Screen::ClearSafeArea();
    MainSceneFixture::TearDown();
  }

  void Expect(const jw::test::ScreenShape& shape, const char* screen) {
    const float css = shape.cssPixel;
    for (const std::string& p : jw::test::CheckLayout(shape.safeArea, css)) ADD_FAILURE() << shape.name << ", " << screen << ": " << p;
  }

  std::shared_ptr<const LevelContainer> levels;
};

TEST_F(ScreenLayoutTest, EveryMenuFitsEveryScreenShape) {
  std::vector<jw::test::ScreenShape> shapes = jw::test::EveryScreenShape();
  for (const jw::test::ScreenShape& phone : jw::test::PhoneScreenShapes()) shapes.push_back(phone);
  for (const jw::test::ScreenShape& shape : shapes) {
    jw::Screen::SetSafeArea(shape.safeArea);
    driver.Load(levels, shape.width, shape.height);
    driver.Step(5);
    MenuManager* menus = MainGameDriver::Menus();
    ASSERT_NE(menus, nullptr);
    Expect(shape, "main menu");
    // The consent form over it, as a first start shows it (the driver's scene has none).
    ConsentForm* form = ConsentForm::Build();
    scenekit::FitToOrientation(form->GetSceneObject());
    bool answered = false;
    form->ShowConsentForm([&](KTConsentChoice) { answered = true; });
    driver.Step(2);
    Expect(shape, "consent form");
    form->AcceptOnClick();
    driver.Step(2);
    ASSERT_TRUE(answered) << shape.name;
    jw::Destroy(form->GetSceneObject());
    // A rewarded advert with the longest placement name, and the banner under the menu.
    AdvertOverlay* advert = AdvertOverlay::Build();
    scenekit::FitToOrientation(advert->GetSceneObject());
    bool closed = false;
    advert->ShowFullScreenAdvert(KTAdFormat::Rewarded, OutOfCash::kPlacement, [&](KTAdvertOutcome) { closed = true; });
    driver.Step(2);
    Expect(shape, "advert");
    advert->CloseOnClick();
    advert->SetBannerVisible(true);
    driver.Step(2);
    ASSERT_TRUE(closed) << shape.name;
    Expect(shape, "banner");
    jw::Destroy(advert->GetSceneObject());
    struct Screen {
      const char* name;
      std::function<MenuBase*()> menu;
    } screens[] = {
        {"settings", [&] { return menus->settingsMenu.Get(); }},
        {"cheats", [&] { return menus->cheatsMenu.Get(); }},
        {"characters", [&] { return static_cast<MenuMain*>(menus->mainMenu.Get())->charactersMenu.Get(); }},
        {"tool menu", [&] { return menus->toolSelectionMenu.Get(); }},
        {"level list", [&] { return menus->levelSelectionMenu.Get(); }},
        {"level end", [&] { return menus->levelEndMenu.Get(); }},
    };
    for (const Screen& s : screens) {
      menus->ClearToMainMenu(true);
      menus->PushMenu(s.menu());
      driver.StepSeconds(1.0f);
      Expect(shape, s.name);
    }
    // The level end as a finished level shows it.
    auto* end = static_cast<MenuLevelEnd*>(menus->levelEndMenu.Get());
    end->levelSuccessPanel->SetActive(true);
    driver.Step(2);
    Expect(shape, "level end, success");
    end->levelSuccessPanel->SetActive(false);
    // Every character's card: free, for gems, owned, chosen, each with its own button.
    menus->ClearToMainMenu(true);
    auto* characters = static_cast<MenuCharacters*>(static_cast<MenuMain*>(menus->mainMenu.Get())->charactersMenu.Get());
    menus->PushMenu(characters);
    driver.StepSeconds(1.0f);
    ASSERT_NE(characters->characters.Get(), nullptr);
    const int cards = static_cast<int>(characters->characters->dataList.size());
    ASSERT_GT(cards, 1);
    for (int i = 0; i < cards; ++i) {
      characters->ShowCharacter(i);
      driver.Step(2);
      Expect(shape, ("characters, card " + std::to_string(i)).c_str());
    }
    // The tool menu's other category, then the out-of-cash panel over it.
    menus->ClearToMainMenu(true);
    menus->PushMenu(menus->toolSelectionMenu.Get());
    driver.StepSeconds(1.0f);
    MenuToolSelection::Instance()->SelectCategory(1);
    driver.Step(5);
    Expect(shape, "tool menu, second category");
    OutOfCash::Instance()->Initialize(500);
    driver.StepSeconds(1.0f);
    Expect(shape, "out-of-cash panel");
    OutOfCash::Instance()->_panel->SetActive(false);
    driver.Step(2);
    // The HUD of a level in play, then its pause panel, then a question over it.
    menus->ClearToMainMenu(true);
    menus->PushMenu(menus->levelSelectionMenu.Get());
    driver.Step(2);
    ASSERT_TRUE(driver.Click("PlayButton")) << shape.name;
    driver.StepSeconds(1.0f);
    Expect(shape, "HUD");
    // Settings and the tool menu over the level, on their backdrop.
    menus->PushMenu(menus->settingsMenu.Get());
    driver.StepSeconds(1.0f);
    Expect(shape, "settings over a level");
    menus->PopMenu();
    menus->PushMenu(menus->toolSelectionMenu.Get());
    driver.StepSeconds(1.0f);
    Expect(shape, "tool menu over a level");
    menus->PopMenu();
    driver.StepSeconds(1.0f);
    auto* hud = static_cast<MenuInGame*>(menus->inGameMenu.Get());
    hud->pauseMenu->SetActive(true);
    driver.Step(2);
    Expect(shape, "pause panel");
    KTMsgBox::Show("Quit Game?", "Are you sure you want to quit the game?", KTMsgBoxType::YesNo);
    driver.StepSeconds(1.0f);
    Expect(shape, "message box");
    // Answered, so it does not wait over the next shape's screens.
    ASSERT_TRUE(driver.Click("No")) << shape.name;
    driver.StepSeconds(1.0f);
    ASSERT_FALSE(KTMsgBox::IsShowingDialog()) << shape.name;
  }
}

// The end screen of a finished level, with its before/after picture and a saved picture's
// line, then during its replay (the panel stepped aside for the caption).
TEST_F(ScreenLayoutTest, TheLevelEndWithItsPictureAndItsReplayFitEveryScreenShape) {
  jw::Application::SetDataPath(folder.Path().string());
  std::vector<jw::test::ScreenShape> shapes = jw::test::EveryScreenShape();
  for (const jw::test::ScreenShape& phone : jw::test::PhoneScreenShapes()) shapes.push_back(phone);
  driver.Load(levels, 1280, 720);
  driver.Step(5);
  MenuManager* menus = MainGameDriver::Menus();
  menus->PushMenu(menus->levelSelectionMenu.Get());
  driver.Step(2);
  ASSERT_TRUE(driver.Click("PlayButton"));
  driver.StepSeconds(1.0f);
  ASSERT_TRUE(driver.Click("WaterButton"));
  ASSERT_TRUE(driver.SprayUntilClean());
  driver.StepSeconds(2.0f);
  auto* end = static_cast<MenuLevelEnd*>(menus->levelEndMenu.Get());
  ASSERT_EQ(MainGameDriver::Top(), end);
  ASSERT_TRUE(end->Picture());
  ASSERT_TRUE(driver.Click("SavePictureButton"));
  for (const jw::test::ScreenShape& shape : shapes) {
    jw::Screen::SetSafeArea(shape.safeArea);
    engine.Service<jw::Input>().SetScreenSize(shape.width, shape.height);
    driver.Step(3);
    Expect(shape, "level end, before and after");
    ASSERT_TRUE(driver.Click("ReplayButton")) << shape.name;
    driver.StepSeconds(1.0f);
    ASSERT_TRUE(end->IsReplaying()) << shape.name;
    Expect(shape, "level end, replay");
    driver.StepSeconds(5.5f);
    ASSERT_FALSE(end->IsReplaying()) << shape.name;
  }
  jw::Application::SetDataPath(".");
}

// The spray lands at the middle of the 3D view, which covers the whole screen: the crosshair
// marks that spot whatever safe area the HUD is fitted to.
TEST_F(ScreenLayoutTest, TheCrosshairMarksTheScreenCentreWhateverTheSafeArea) {
  RuntimeUtility::Install(engine);
  RegisterSandboxScene(engine.Scenes(), SandboxOptions{});
  const jw::Rect areas[] = {{0, 0, 1280, 720}, {300, 0, 980, 720}, {0, 60, 1200, 660}, {88, 34, 1104, 686}};
  for (const jw::Rect& area : areas) {
    SCOPED_TRACE(testing::Message() << area.x << "," << area.y << "," << area.width << "," << area.height);
    jw::Screen::SetSafeArea(area);
    MainGameDriver driver(engine);
    driver.Load(levels, 1280, 720);
    driver.Step(5);
    MenuManager* menus = MainGameDriver::Menus();
    menus->PushMenu(menus->levelSelectionMenu.Get());
    driver.Step(2);
    ASSERT_TRUE(driver.Click("PlayButton"));
    driver.StepSeconds(1.0f);
    const auto* hud = static_cast<MenuInGame*>(menus->inGameMenu.Get());
    ASSERT_TRUE(hud->IsMenuShowing());
    const jw::Vector2 main = jw::RectOf(hud->crosshairContainer.Get())->WorldRect().Center();
    EXPECT_NEAR(main.x, 640.0f, 0.5f);
    EXPECT_NEAR(main.y, 360.0f, 0.5f);

    engine.Scenes().LoadSceneNow(kSandboxSceneIndex);
    for (int i = 0; i < 10; ++i) engine.RunFrame(maintest::kFrame);
    const jw::SceneObject* cross = nullptr;
    for (const MenuInGame* h : engine.FindObjectsOfType<MenuInGame>()) cross = h->crosshairContainer.Get();
    ASSERT_NE(cross, nullptr);
    const jw::Vector2 sandbox = jw::RectOf(const_cast<jw::SceneObject*>(cross))->WorldRect().Center();
    EXPECT_NEAR(sandbox.x, 640.0f, 0.5f);
    EXPECT_NEAR(sandbox.y, 360.0f, 0.5f);
  }
}

// Where the held tool (the gun and nozzle in the gloved hands, the sleeves) lies over a HUD
// control on the screen: every triangle of its meshes projected by the main camera, tested
// against each reachable control's rectangle. The water is not the tool.
std::vector<std::string> HeldToolOverControls(const jw::Rect& safeArea) {
  std::vector<std::string> problems;
  const jw::Camera* camera = jw::Camera::Main();
  const jw::Transform* gun = GunController::Instance() != nullptr ? &GunController::Instance()->gunContainerTransform->GetTransform() : nullptr;
  if (camera == nullptr || gun == nullptr) return {"no main camera or no gun container"};
  const std::vector<jw::test::LaidOutControl> controls = jw::test::ReachableControls(safeArea);
  int triangles = 0;
  std::set<std::string> reported;
  std::vector<jw::MeshRenderer*> renderers;
  gun->GetSceneObject()->GetComponentsInChildren<jw::MeshRenderer>(renderers);
  for (const jw::MeshRenderer* r : renderers) {
    const jw::SceneObject* o = r->GetSceneObject();
    if (!o->ActiveInHierarchy() || !r->Enabled() || !r->GetMesh()) continue;
    bool water = false;
    for (const jw::Transform* t = &o->GetTransform(); t != nullptr && t != gun; t = t->Parent()) {
      water = water || t->GetSceneObject()->GetComponent<WatersprayController>() != nullptr;
    }
    if (water) continue;
    const std::vector<jw::Vector3>& v = r->GetMesh()->Vertices();
    const std::vector<uint32_t>& tris = r->GetMesh()->Triangles();
    const jw::Transform& t = o->GetTransform();
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      jw::Vector2 p[3];
      bool inFront = true;
      for (int k = 0; k < 3; ++k) {
        const jw::Vector3 s = camera->WorldToScreenPoint(t.TransformPoint(v[tris[i + k]]));
        inFront = inFront && s.z > camera->NearClipPlane();
        p[k] = {s.x, s.y};
      }
      if (!inFront) continue;
      ++triangles;
      for (const jw::test::LaidOutControl& c : controls) {
        if (reported.count(c.path + o->Name()) == 0 && jw::test::TriangleOverlapsRect(p[0], p[1], p[2], c.rect, 1.0f)) {
          reported.insert(c.path + o->Name());
          problems.push_back(o->Name() + " lies over " + c.path);
        }
      }
    }
  }
  if (triangles == 0) problems.push_back("the held tool has no triangle in view");
  return problems;
}

// The held tool sits where no HUD control is, whichever shape the screen has.
TEST_F(ScreenLayoutTest, TheHeldToolCoversNoHudControlAtAnyShape) {
  std::vector<jw::test::ScreenShape> shapes = jw::test::EveryScreenShape();
  for (const jw::test::ScreenShape& phone : jw::test::PhoneScreenShapes()) shapes.push_back(phone);
  for (const auto& [w, h] : {std::pair{1280, 720}, {1024, 768}, {720, 1280}, {2340, 1080}, {390, 844}}) {
    jw::test::ScreenShape s;
    s.name = std::to_string(w) + "x" + std::to_string(h);
    s.width = w;
    s.height = h;
    s.safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    shapes.push_back(s);
  }
  for (const jw::test::ScreenShape& shape : shapes) {
    jw::Screen::SetSafeArea(shape.safeArea);
    driver.Load(levels, shape.width, shape.height);
    driver.Step(5);
    MenuManager* menus = MainGameDriver::Menus();
    menus->PushMenu(menus->levelSelectionMenu.Get());
    driver.Step(2);
    ASSERT_TRUE(driver.Click("PlayButton")) << shape.name;
    driver.StepSeconds(1.0f);
    ASSERT_TRUE(menus->inGameMenu->IsMenuShowing()) << shape.name;
    for (const std::string& p : HeldToolOverControls(shape.safeArea)) ADD_FAILURE() << shape.name << ": " << p;
  }
}

TEST_F(ScreenLayoutTest, TheSandboxHudFitsEveryScreenShape) {
  RuntimeUtility::Install(engine);
  RegisterSandboxScene(engine.Scenes(), SandboxOptions{});
  for (const jw::test::ScreenShape& shape : jw::test::EveryScreenShape()) {
    jw::Screen::SetSafeArea(shape.safeArea);
    engine.Service<jw::Input>().SetScreenSize(shape.width, shape.height);
    engine.Scenes().LoadSceneNow(kSandboxSceneIndex);
    for (int i = 0; i < 10; ++i) engine.RunFrame(maintest::kFrame);
    ASSERT_TRUE(GetSandboxStatus().built) << shape.name;
    Expect(shape, "sandbox HUD");
  }
}

}  // namespace

TEST_F(ScreenLayoutTest, ThePreloaderFitsEveryScreenShape) {
  RegisterPreloaderScene(engine.Scenes(), PreloaderSceneOptions{.overlays = false});
  for (const jw::test::ScreenShape& shape : jw::test::EveryScreenShape()) {
    jw::Screen::SetSafeArea(shape.safeArea);
    engine.Service<jw::Input>().SetScreenSize(shape.width, shape.height);
    engine.Scenes().LoadSceneNow(static_cast<int>(SceneIds::Ids::Preloader));
    for (int i = 0; i < 3; ++i) engine.RunFrame(maintest::kFrame);
    Expect(shape, "preloader");
  }
}
