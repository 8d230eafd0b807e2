/*
 * Keeps the values of one run in per-engine state and works out the clock and the low-memory flag
 * on demand.
 */
#include "game/model/state/TempData.h"

#include "engine/core/Application.h"
#include "game/model/state/GameConstants.h"

using namespace jetwash;

namespace {

struct Values {
  GameState currentGameState = GameState::Menus;
  float deltaTime = 0.0f;
  bool dateTimeNowDirty = true;
  bool isCrouched = false;
  jw::DateTime _dateTimeNow{};
  bool _isPotato = false;
  bool _isPotatoLoaded = false;
};

Values& V() { return GameContext::Current().State<Values>(); }

}  // namespace

// Set up at compile time, so no start-up order matters; the lambda looks for the state only when
// called.
constinit GameContext::Value<GameState> TempData::currentGameState{[]() -> GameState& { return V().currentGameState; }};
constinit GameContext::Value<float> TempData::deltaTime{[]() -> float& { return V().deltaTime; }};
constinit GameContext::Value<bool> TempData::dateTimeNowDirty{[]() -> bool& { return V().dateTimeNowDirty; }};
constinit GameContext::Value<bool> TempData::isCrouched{[]() -> bool& { return V().isCrouched; }};

jw::DateTime TempData::DateTimeNow() {
  Values& v = V();
  // Callers share one reading until dateTimeNowDirty is set to true again.
  if (v.dateTimeNowDirty) {
    v._dateTimeNow = jw::DateTime::Now();
    v.dateTimeNowDirty = false;
  }
  return v._dateTimeNow;
}

bool TempData::IsPotato() {
  Values& v = V();
  if (!v._isPotatoLoaded) {
    // Memory is queried only on Android; 2200 counts as low, 2201 does not.
    v._isPotato = GameConstants::IsAndroid() && jw::SystemInfo::SystemMemorySize() < 2201;
    v._isPotatoLoaded = true;
  }
  return v._isPotato;
}
