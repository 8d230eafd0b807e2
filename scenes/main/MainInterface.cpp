// The main scene's interface frame: one canvas that turns with the screen, the menu manager,
// the shared top bar, the message box, the advert blocker and the banner frame, and the
// full-screen advert and consent overlays.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/model/state/TempData.h"
#include "game/ui/AdvertOverlay.h"
#include "game/ui/ConsentForm.h"
#include "game/ui/KTMsgBox.h"
#include "game/ui/MenuBase.h"
#include "game/ui/MenuManager.h"
#include "game/ui/TopBar.h"
#include "scenes/SceneKit.h"
#include "scenes/Showroom.h"
#include "scenes/main/MainScene.h"
#include "scenes/main/MainSceneParts.h"

using namespace jetwash;

using namespace jw;
using namespace scenekit;

namespace mainscene {
namespace {

// A menu's dim backdrop: dark while a level is open behind it (over the bright 3D scene white
// text needs it), light over the showroom (its rows of white text over the garage floor), none
// over the plain sky.
class LevelBackdrop : public Component {
 public:
  static constexpr Color kOverShowroom{0.02f, 0.03f, 0.05f, 0.42f};
  Handle<Image> image;

 protected:
  void Awake() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply() {
    Image* i = image.Get();
    if (i == nullptr) return;
    const bool overLevel = TempData::currentGameState != GameState::Menus;
    const Showroom* showroom = Showroom::Current();
    const bool overShowroom = !overLevel && showroom != nullptr && showroom->IsOpen();
    const bool shown = overLevel || overShowroom;
    if (i->Enabled() != shown) i->SetEnabled(shown);
    const Color colour = overShowroom ? kOverShowroom : kBackdrop;
    if (shown && i->GetColor() != colour) i->SetColor(colour);
  }
};

void BuildTopBar(const Interface& ui) {
  SceneObject* safe = UiObject("TopBarSafeArea", ui.screen, {0.5f, 0.5f}, {0, 0}, {});
  RectOf(safe)->Stretch();
  safe->AddComponent<SafeAreaFitter>();
  SceneObject* panel = UiObject("TopBar", &safe->GetTransform(), {0.5f, 1.0f}, {0, 136}, {0, 0}, {0.5f, 1.0f});
  RectOf(panel)->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  RectOf(panel)->SetSizeDelta({0.0f, 136.0f});
  auto* bar = panel->AddComponent<TopBar>();
  bar->panel = panel;

  // Buttons of 124 units: at least 44 CSS px on a phone.
  SceneObject* settings = UiObject("SettingsButton", &panel->GetTransform(), {0.0f, 0.5f}, {124, 124}, {80, 0});
  Panel(settings, kButtonIdle, "circle");
  Panel(UiObject("Icon", &settings->GetTransform(), {0.5f, 0.5f}, {72, 72}, {}), Color::White(), "gear")
      ->SetRaycastTarget(false);
  bar->settingsButton = settings->AddComponent<Button>();
  SceneObject* back = UiObject("BackButton", &panel->GetTransform(), {0.0f, 0.5f}, {124, 124}, {80, 0});
  Panel(back, kButtonIdle, "circle");
  Panel(UiObject("Icon", &back->GetTransform(), {0.5f, 0.5f}, {72, 72}, {}), Color::White(), "back")
      ->SetRaycastTarget(false);
  bar->backButton = back->AddComponent<Button>();

  // Room for the largest count, "2,147,483,647".
  SceneObject* coins = UiObject("CoinsHolder", &panel->GetTransform(), {1.0f, 0.5f}, {400, 84}, {-230, -6});
  Panel(coins, kButtonIdle, "pill");
  Panel(UiObject("Coin", &coins->GetTransform(), {0.0f, 0.5f}, {64, 64}, {44, 0}), Color::White(), "coin")
      ->SetRaycastTarget(false);
  bar->coinsAmountText =
      Label(UiObject("Amount", &coins->GetTransform(), {0.5f, 0.5f}, {300, 70}, {40, 0}), "0", 40,
            TextAlignment::MiddleRight, kGold);
  bar->coinsHolder = coins;
  // The gems beside the coins, with room for "99,999".
  // As tall as the bar's buttons: it is one (44 CSS px on a phone).
  SceneObject* gems = UiObject("GemsHolder", &panel->GetTransform(), {1.0f, 0.5f}, {270, 124}, {-585, -6});
  Panel(gems, kButtonIdle, "pill");
  Panel(UiObject("Gem", &gems->GetTransform(), {0.0f, 0.5f}, {60, 60}, {42, 0}), Color::White(), "gem")
      ->SetRaycastTarget(false);
  bar->gemsAmountText = Label(UiObject("Amount", &gems->GetTransform(), {0.5f, 0.5f}, {180, 70}, {32, 0}), "0", 40,
                              TextAlignment::MiddleRight, kGem);
  bar->gemsButton = gems->AddComponent<Button>();
  bar->gemsHolder = gems;
  ui.menus->topBar = bar;
}

void BuildMessageBox(Transform* root) {
  // Its own canvas, above the menus and below the advert overlay.
  SceneObject* canvasObject = CreateObject("MessageBoxCanvas", root);
  canvasObject->SetLayer(Layers::UI);
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->SetSortingOrder(500);
  canvasObject->AddComponent<OrientationFit>()->canvas = canvas;
  auto* box = canvasObject->AddComponent<KTMsgBox>();
  SceneObject* panel = UiObject("Panel", &canvasObject->GetTransform(), {0.5f, 0.5f}, {0, 0}, {});
  RectOf(panel)->Stretch();
  Panel(panel, look::kDialogShade, "rounded:0");
  box->backgroundCloseButton = panel->AddComponent<Button>();
  SceneObject* card = UiObject("Card", &panel->GetTransform(), {0.5f, 0.5f}, {900, 520}, {});
  Panel(card, look::kDialogCard);
  box->scaleParent = card;
  // The title on a bar across the card's top, the close button at its right end.
  SceneObject* bar = UiObject("TitleBar", &card->GetTransform(), {0.5f, 1.0f}, {900, 136}, {0, -68});
  Panel(bar, look::kTitleBar)->SetRaycastTarget(false);
  box->titleLabel = Label(UiObject("Title", &card->GetTransform(), {0.5f, 1.0f}, {640, 80}, {0, -68}), "", 52,
                          TextAlignment::MiddleCenter, kGold);
  box->titleLabel->SetBold(true);
  box->mainTextLabel = Label(UiObject("Text", &card->GetTransform(), {0.5f, 0.5f}, {800, 200}, {0, 10}), "", 38,
                             TextAlignment::MiddleCenter, {1.0f, 1.0f, 1.0f, 0.9f});
  box->buttonOk = TextButton(&card->GetTransform(), "Ok", "OK", {0.5f, 0.0f}, {300, 124}, {0, 90}, kButton);
  box->buttonYes = TextButton(&card->GetTransform(), "Yes", "YES", {0.5f, 0.0f}, {300, 124}, {-180, 90}, kButtonGreen);
  box->buttonNo = TextButton(&card->GetTransform(), "No", "NO", {0.5f, 0.0f}, {300, 124}, {180, 90}, kButtonIdle);
  SceneObject* close = UiObject("Close", &card->GetTransform(), {1.0f, 1.0f}, {124, 124}, {-68, -68});
  Panel(close, kButtonIdle, "circle");
  Panel(UiObject("Icon", &close->GetTransform(), {0.5f, 0.5f}, {70, 70}, {}), Color::White(), "back")
      ->SetRaycastTarget(false);
  box->buttonClose = close->AddComponent<Button>();
  box->panelParent = panel;
  panel->SetActive(false);
}

}  // namespace

MenuFrame MakeMenuFrame(const Interface& ui, const char* name) {
  MenuFrame f;
  f.holder = UiObject(name, ui.screen, {0.5f, 0.5f}, {0, 0}, {});
  RectOf(f.holder)->Stretch();
  f.root = UiObject("Root", &f.holder->GetTransform(), {0.5f, 0.5f}, {0, 0}, {});
  RectOf(f.root)->Stretch();
  f.root->SetActive(false);
  return f;
}

void WireMenu(MenuBase* menu, const Interface& ui, const MenuFrame& frame, const char* name) {
  menu->menuRootObject = frame.root;
  menu->menuName = name;
  menu->canvasParent = ui.canvas;
  menu->contentToAdjust = RectOf(frame.root);
  menu->OnValidate();
}

Transform* FittedBoard(Transform* root, Vector2 size, Vector2 portrait) {
  SceneObject* backdrop = UiObject("Backdrop", root, {0.5f, 0.5f}, {0, 0}, {});
  RectOf(backdrop)->Stretch();
  Image* dim = Panel(backdrop, kBackdrop, "rounded:0");
  dim->SetRaycastTarget(false);
  backdrop->AddComponent<LevelBackdrop>()->image = dim;
  SceneObject* area = UiObject("Area", root, {0.5f, 0.5f}, {0, 0}, {});
  RectOf(area)->Stretch();
  // The top bar's buttons and counter take the top 136 units.
  RectOf(area)->SetOffsetMax({0.0f, -146.0f});
  SceneObject* board = UiObject("Board", &area->GetTransform(), {0.5f, 0.5f}, size, {});
  auto* fit = board->AddComponent<FitInside>();
  fit->landscape = size;
  fit->portrait = portrait;
  return &board->GetTransform();
}

void Place(SceneObject* o, Vector2 landscape, Vector2 portrait) {
  auto* placement = o->AddComponent<OrientationPlacement>();
  placement->landscape = landscape;
  placement->portrait = portrait;
}

Button* TextButton(Transform* parent, const char* name, const char* label, Vector2 anchor, Vector2 size,
                   Vector2 position, Color colour, const char* icon) {
  SceneObject* o = UiObject(name, parent, anchor, size, position);
  Panel(o, colour, "pill");
  auto* button = o->AddComponent<Button>();
  // The label takes what the icon leaves at the left.
  const float iconSize = std::min(size.y * 0.6f, 72.0f);
  float left = 10.0f;
  if (icon != nullptr) {
    Panel(UiObject("Icon", &o->GetTransform(), {0.0f, 0.5f}, {iconSize, iconSize}, {24.0f + iconSize * 0.5f, 0}), Color::White(),
          icon)
        ->SetRaycastTarget(false);
    left = 24.0f + iconSize + 4.0f;
  }
  Text* text = Label(UiObject("Label", &o->GetTransform(), {0.5f, 0.5f}, {size.x - left - 10.0f, size.y - 8.0f},
                              {(left - 10.0f) * 0.5f, 0}),
                     label, std::min(size.y * 0.45f, 56.0f), TextAlignment::MiddleCenter);
  text->SetBold(true);
  text->SetRaycastTarget(false);
  return button;
}

Interface BuildInterface(Transform* root) {
  Interface ui;
  SceneObject* canvasObject = CreateObject("UI", root);
  canvasObject->SetLayer(Layers::UI);
  ui.canvas = canvasObject->AddComponent<Canvas>();
  canvasObject->AddComponent<OrientationFit>()->canvas = ui.canvas;
  ui.screen = &canvasObject->GetTransform();
  ui.menus = canvasObject->AddComponent<MenuManager>();
  ui.menus->uiCanvasRect = RectOf(canvasObject);
  return ui;
}

void BuildInterfaceFrame(const Interface& ui, Transform* root, bool overlays) {
  BuildTopBar(ui);
  // Drawn over the top bar, so its back button cannot leave the panel behind; under the
  // advert blocker, which covers the panel's advert as it loads.
  BuildOutOfCash(ui);
  // Above the menus: the frame the banner sits in, and the blocker while an advert loads.
  SceneObject* banner = UiObject("BannerFrame", ui.screen, {0.5f, 0.0f}, {0, 150}, {0, 0}, {0.5f, 0.0f});
  RectOf(banner)->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  RectOf(banner)->SetSizeDelta({0.0f, 150.0f});
  Panel(banner, {0.02f, 0.02f, 0.03f, 1.0f}, "rounded:0");
  SceneObject* bannerLabel = UiObject("Label", &banner->GetTransform(), {0.5f, 0.5f}, {600, 60}, {});
  Label(bannerLabel, "Advertisement", 30, TextAlignment::MiddleCenter, {1, 1, 1, 0.5f});
  ui.menus->bannerAdObject = banner;
  ui.menus->bannerAdLabelRect = RectOf(bannerLabel);
  banner->SetActive(false);
  SceneObject* blocker = UiObject("AdvertBlocker", ui.screen, {0.5f, 0.5f}, {0, 0}, {});
  RectOf(blocker)->Stretch();
  Panel(blocker, {0.0f, 0.0f, 0.0f, 0.55f}, "rounded:0");
  Label(UiObject("Label", &blocker->GetTransform(), {0.5f, 0.5f}, {900, 80}, {}), "Loading…", 48,
        TextAlignment::MiddleCenter);
  ui.menus->advertBlockerPanel = blocker;
  blocker->SetActive(false);
  BuildMessageBox(root);
  if (overlays) {
    AdvertOverlay* advert = AdvertOverlay::Build();
    FitToOrientation(advert->GetSceneObject());
    advert->Install();
    ConsentForm* consent = ConsentForm::Build();
    FitToOrientation(consent->GetSceneObject());
    consent->Install();
  }
}

}  // namespace mainscene
