/*
 * Drives the game state held in TempData. StartGame and EndGame write the new state before
 * invoking their event, so listeners already see it; PauseGame raises no event. Start launches the
 * StartUp coroutine, which waits without blocking the per-frame Update.
 */
#include "game/flow/GameController.h"

#include "engine/core/Time.h"
#include "game/model/state/GameEvents.h"
#include "game/model/state/TempData.h"
#include "game/model/state/WaitTimers.h"
#include "game/model/services/KTConsentManagement.h"
#include "game/flow/services/PluginController.h"

using namespace jetwash;

GameController::GameController() { instance = this; }

GameController::~GameController() {
  // A newer controller may have replaced this one already; its registration must survive.
  if (instance.Get() == this) instance.Reset();
}

void GameController::Start() { StartCoroutine(StartUp()); }

void GameController::Update() {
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
  GameEvents::Current().gameStarted.Invoke();
}

void GameController::PauseGame() { TempData::currentGameState = GameState::Paused; }

void GameController::EndGame() {
  TempData::currentGameState = GameState::Menus;
  // Runs after the state is Menus but before the gameEnded listeners.
  if (KTConsentManagement::ShouldShowConsentForm()) KTConsentManagement::ShowConsentForm();
  GameEvents::Current().gameEnded.Invoke();
}
