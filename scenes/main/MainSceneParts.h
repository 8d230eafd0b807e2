// The pieces of the main scene, one builder per screen or group. MainScene.cpp calls them in
// the start-up order; each wires its components the way a designer would in an editor.
// Scene code only; main thread.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/ui/look/MenuPalette.h"

class MenuBase;
class MenuManager;
struct LevelContainer;

namespace mainscene {

// The look shared by the screens (game/ui/look/MenuPalette.h).
inline constexpr jw::Color kPanel = look::kPanel;
inline constexpr jw::Color kButton = look::kButton;
inline constexpr jw::Color kButtonGreen = look::kButtonGreen;
inline constexpr jw::Color kButtonGold = look::kButtonGold;
inline constexpr jw::Color kButtonIdle = look::kButtonIdle;
inline constexpr jw::Color kButtonLit = look::kButtonLit;
inline constexpr jw::Color kGold = look::kGold;
inline constexpr jw::Color kGem = look::kGem;
// Behind a menu shown over a level.
inline constexpr jw::Color kBackdrop{0.02f, 0.03f, 0.05f, 0.78f};

// The screen-space interface every screen hangs under.
struct Interface {
  jw::Canvas* canvas = nullptr;
  jw::Transform* screen = nullptr;  // the canvas's own transform
  MenuManager* menus = nullptr;
};

// A menu's object: a holder that stays active (the menu's component lives on it, so its timed
// sequences survive the menu being hidden) with the menu's root inside, hidden until shown.
struct MenuFrame {
  jw::SceneObject* holder = nullptr;
  jw::SceneObject* root = nullptr;
};
MenuFrame MakeMenuFrame(const Interface& ui, const char* name);
// Shared wiring of a menu's base fields.
void WireMenu(MenuBase* menu, const Interface& ui, const MenuFrame& frame, const char* name);

// The part of a menu's root below the top bar, and in it a board of `size` units that shrinks
// to fit it: lay the screen out on the board. Returns the board. Behind it, over the whole
// screen, a dim backdrop shows while a level is open (settings and the tool menu over play).
// With `portrait` set, the board takes that size while the screen is upright.
jw::Transform* FittedBoard(jw::Transform* root, jw::Vector2 size, jw::Vector2 portrait = {});
// Places an element at `landscape` or, while the screen is upright, at `portrait`.
void Place(jw::SceneObject* o, jw::Vector2 landscape, jw::Vector2 portrait);

// A rounded button with a label (and optionally an icon to its left).
jw::Button* TextButton(jw::Transform* parent, const char* name, const char* label, jw::Vector2 anchor,
                       jw::Vector2 size, jw::Vector2 position, jw::Color colour, const char* icon = nullptr);

// Main camera, body, hands, spray and hose; the world with the garage, its four walls (room
// controller) and the yard; the level controller with its container and the loading cover.
void BuildWorld(jw::Transform* root, std::shared_ptr<const LevelContainer> levels, const Interface& ui);
// The canvas (it turns with the screen) and the menu manager on it.
Interface BuildInterface(jw::Transform* root);
// Above the menus: the top bar, the banner frame, the advert blocker, the message box, and
// (unless a test scripts the adverts) the advert and consent overlays.
void BuildInterfaceFrame(const Interface& ui, jw::Transform* root, bool overlays);
void BuildMainMenu(const Interface& ui);
void BuildSettingsMenu(const Interface& ui);
void BuildToolMenu(const Interface& ui);
// Where the tool menu puts the rows of a category of `count` tools, in order, around the
// grid's middle: rows of up to three (four as two pairs), each row centred, the block centred;
// `scale` spreads them for rows drawn that much larger.
std::vector<jw::Vector2> ToolGridPositions(int count, jw::Vector2 centre, float scale = 1.0f);
// The out-of-cash panel over the tool menu (built first), closing with it.
void BuildOutOfCash(const Interface& ui);
void BuildLevelList(const Interface& ui);
void BuildHud(const Interface& ui);
void BuildLevelEnd(const Interface& ui);
void BuildCoinFlight(const Interface& ui);
// Once the top bar exists: the coin flight lands in its coin counter.
void WireCoinCounter(const Interface& ui);
void BuildAudio(jw::Transform* root);
// Keys and gamepad into the same handlers as the touch controls and the HUD's buttons.
void BuildDesktopControls(jw::Transform* root);
// The game controller, last: its start-up waits a second and starts the adverts.
void BuildGameController(jw::Transform* root);

}  // namespace mainscene
