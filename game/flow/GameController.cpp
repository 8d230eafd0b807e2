/*
 * Drives the overall game state that other code reads from TempData, and refreshes the per-frame
 * values there. StartGame and EndGame also switch the tools, controls and menus, skipping those
 * that do not exist. Adverts start from a coroutine one second after Start.
 */
#include "game/flow/GameController.h"

#include "engine/core/Time.h"
#include "game/flow/TempData.h"
#include "game/flow/WaitTimers.h"
#include "game/player/JoystickController.h"
#include "game/services/KTConsentManagement.h"
#include "game/services/PluginController.h"
#include "game/tools/MenuToolSelection.h"
#include "game/ui/MenuManager.h"

GameController::GameController() { instance = this; }

GameController::~GameController() {
  // Clears the shared handle only while it still names this object, so a controller created before
  // the old one is destroyed stays registered.
  if (instance.Get() == this) instance.Reset();
}

void GameController::Start() { StartCoroutine(StartUp()); }

void GameController::Update() {
  // Only marks the clock stale; the system time is read when TempData::DateTimeNow is next called.
  TempData::dateTimeNowDirty = true;
  TempData::deltaTime = jw::Time::DeltaTime();
}

jw::Coroutine GameController::StartUp() {
  co_await WaitTimers::waitOneSecond;
  // Without consent yet, the consent-dismissed listener starts the adverts later.
  if (KTConsentManagement::CanRequestAds()) PluginController::InitialiseAdverts();
}

void GameController::StartGame() {
  TempData::currentGameState = GameState::Playing;
  if (MenuToolSelection* tools = MenuToolSelection::Instance()) tools->ShowTools();
}

void GameController::PauseGame() { TempData::currentGameState = GameState::Paused; }

void GameController::EndGame() {
  TempData::currentGameState = GameState::Menus;
  if (JoystickController* controls = joystickController.Get()) controls->OnLevelEnded();
  if (KTConsentManagement::ShouldShowConsentForm()) KTConsentManagement::ShowConsentForm();
  if (MenuManager* menus = MenuManager::Instance()) {
    // The state is already Menus when the top menu is hidden and shown again.
    menus->HideMenuTopOfStack();
    menus->ShowMenuTopOfStack();
  }
}
