#include "autoplay/AutoplayBot.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "autoplay/AimMath.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/flow/GameController.h"
#include "game/flow/player/PlayerMovement.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/state/TempData.h"
#include "game/ui/MenuInGame.h"

using autoplay::AimPlanner;

AutoplayBot* AttachAutoplay(jw::SceneObject* root, uint64_t seed) {
  if (root == nullptr) {
    // Its own object outlives scene changes: from the menus it waits for the next level.
    root = jw::CreateObject("Autoplay");
    jw::DontDestroyOnLoad(root);
  }
  auto* bot = root->AddComponent<AutoplayBot>();
  bot->seed = seed;
  return bot;
}

jw::Vector3 AutoplayBot::EyePosition() const {
  if (const jw::Camera* cam = jw::Camera::Main()) return cam->GetTransform().Position();
  const PlayerMovement* p = player.Get();
  return p != nullptr && p->Head() != nullptr ? p->Head()->Position() : jw::Vector3{};
}

bool AutoplayBot::Setup() {
  // Never through Instance(): that would create a hose or a player where the scene has none.
  Cleaning* h = hose.Get();
  if (h == nullptr) hose = h = jw::FindObjectOfType<Cleaning>();
  PlayerMovement* p = player.Get();
  if (p == nullptr) player = p = jw::FindObjectOfType<PlayerMovement>();
  if (h == nullptr || p == nullptr || p->Body() == nullptr || h->CurrentLevelItem() == nullptr) return false;
  // In the game the hose has the level two frames before the player stands at its start;
  // the game state turns to playing once it does. (Scenes without a game controller place
  // the player at once.)
  if ((waitForPlaying || GameController::Instance() != nullptr) && TempData::currentGameState != GameState::Playing) {
    return false;
  }
  LevelItem* item = h->CurrentLevelItem();
  if (ready && planner.Level() == item) return true;

  planner.Reset(*item, *h, *p, seed, reach);
  ready = true;
  rotateJudged = -1;
  state = State::Waiting;
  return true;
}

void AutoplayBot::SetWater(bool on) {
  // The HUD's button when there is one, so the level's own completion check sees the water on.
  if (MenuInGame* hud = MenuInGame::Instance()) {
    if (hud->IsWaterOn() == on) return;
    Press(hud->waterToggleButton.Get(), &MenuInGame::ToggleWater);
    return;
  }
  if (Cleaning* h = hose.Get(); h != nullptr && h->IsWaterOn() != on) h->ToggleCleaning(on);
}

bool AutoplayBot::Press(jw::Button* button, void (MenuInGame::*handler)()) {
  return autoplay::Fingers::Press(pressButton, button, handler);
}

void AutoplayBot::TurnToward(jw::Vector3 direction, float dt) {
  using namespace autoplay;
  const jw::Camera* cam = jw::Camera::Main();
  if (cam == nullptr || dt <= 0.0f) return;
  const jw::Vector3 f = cam->GetTransform().Forward();
  const float step = turnSpeed * dt;
  const float ease = std::min(1.0f, 14.0f * dt);
  const float yawError = WrapDegrees(YawOf(direction) - YawOf(f));
  const float pitchError = planner.ClampPitch(PitchOf(direction)) - PitchOf(f);
  fingers.Look(player.Get(), std::clamp(yawError * ease, -step, step), std::clamp(pitchError * ease, -step, step), dt);
}

void AutoplayBot::MaybeRotateHose() {
  // Judged once per spot: an oblong jet laid along a strip of dirt, or across it, clears
  // very different amounts. A square jet turns into itself and is never turned.
  const Cleaning* h = hose.Get();
  MenuInGame* hud = MenuInGame::Instance();
  const int current = planner.CurrentIndex();
  if (!useRotateButton || h == nullptr || hud == nullptr || current < 0 || rotateJudged == current) return;
  if (h->CurrentHoseWidth() == h->CurrentHoseHeight() || sinceRotation < 1.0f) return;
  const AimPlanner::Spot& spot = *planner.Current();
  const PlayerMovement* p = player.Get();
  const jw::Transform* body = p != nullptr ? p->Body() : nullptr;
  const int now = planner.DirtUnderFootprint(spot, h, body, false);
  const int turned = planner.DirtUnderFootprint(spot, h, body, true);
  if (turned > now + now / 3 + 8) {
    if (!Press(hud->hoseRotationButton.Get(), &MenuInGame::RotateHose)) return;  // the screen is busy: judge again next frame
    ++hoseRotations;
    sinceRotation = 0.0f;
  }
  rotateJudged = current;
}

void AutoplayBot::Walk(float dt) {
  PlayerMovement* p = player.Get();
  jw::Transform* body = p != nullptr ? p->Body() : nullptr;
  if (body == nullptr) return;
  // Past the corners reached; the finger stays on the stick round them.
  if (!planner.StillWalking(body->Position())) {
    state = State::Aiming;
    aimTime = 0.0f;
    return;
  }
  const jw::Vector3 offset = autoplay::Flat(planner.NextCorner() - body->Position());
  const float distance = offset.Magnitude();
  if (p->maxMoveSpeed * p->multipler <= 0.0f || dt <= 0.0f) return;  // no walking before the level sets the speed
  const jw::Vector3 dir = offset * (1.0f / distance);
  // Look where we go, and at the spot on the last stretch; the push follows the turn.
  if (planner.OnLastStretch() && planner.Current() != nullptr) {
    TurnToward(planner.Current()->point - EyePosition(), dt);
  } else {
    TurnToward(dir, dt);
  }
  // As fast as the stick goes, and no further than the corner in one step.
  fingers.Push(p, dir * (distance / dt), dt);
}

void AutoplayBot::Update() {
  const auto begin = std::chrono::steady_clock::now();
  planner.BeginFrame();
  fingers.BeginFrame();
  sinceRotation += jw::Time::DeltaTime();
  fingers.ReadBackPush(player.Get(), jw::Time::DeltaTime());
  Think(jw::Time::DeltaTime());
  fingers.EndFrame();
  ++framesInState[static_cast<size_t>(state)];
  lastThinkSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void AutoplayBot::Think(float dt) {
  if (!Setup()) {
    state = State::Waiting;
    return;
  }
  if (state == State::Finished) return;
  if (planner.LevelDone()) {
    // The level's completion check turns the water off and opens the end screen.
    state = State::Finished;
    return;
  }
  if (MenuInGame* hud = MenuInGame::Instance()) {
    const jw::Button* button = hud->autoCompleteButton.Get();
    if (button != nullptr && button->GetSceneObject()->ActiveInHierarchy() && state == State::OutOfReach) {
      Press(hud->autoCompleteButton.Get(), &MenuInGame::AutoCompleteOnClick);
      return;
    }
  }
  if (state == State::OutOfReach) return;

  if (state == State::Waiting) {
    const jw::Vector3 body = player->Body()->Position();
    switch (planner.PlanNewStand(body, standDistance, MenuInGame::Instance() != nullptr)) {
      case AimPlanner::Plan::Chosen:
        aimTime = 0.0f;
        state = State::Walking;
        break;
      case AimPlanner::Plan::Later:
        break;
      case AimPlanner::Plan::NothingLeft:
        SetWater(false);
        state = State::OutOfReach;
        break;
    }
    return;
  }

  if (state == State::Walking) {
    // Water off and the body crouched or up as the stand needs before the finger goes on the
    // stick: the HUD's buttons take one tap at a time.
    SetWater(false);
    MenuInGame* hud = MenuInGame::Instance();
    if (hud != nullptr && hud->IsWaterOn()) return;
    if (TempData::isCrouched != planner.ChosenStand().crouched) {
      // Only stands a HUD's crouch can reach are chosen crouched.
      if (hud != nullptr && Press(hud->btnCrouch.Get(), &MenuInGame::ToggleCrouch)) ++crouchPresses;
      return;
    }
    Walk(dt);
    return;
  }

  // Aiming and spraying.
  const AimPlanner::Spot* spot = planner.Current();
  if (spot == nullptr) {
    state = State::Waiting;
    return;
  }
  if (!planner.CurrentDirty()) {
    ++spotsCleaned;
    if (planner.NextAfterCleaned(EyePosition(), jw::Camera::Main())) {
      aimTime = 0.0f;
    } else {
      state = State::Waiting;
    }
    return;
  }
  aimTime += dt;
  if (aimTime > spotPatience) {
    ++patienceLost;
    if (planner.GiveUpCurrent(EyePosition(), jw::Camera::Main())) {
      aimTime = 0.0f;
    } else {
      state = State::Waiting;
    }
    return;
  }
  const jw::Vector3 toSpot = spot->point - EyePosition();
  TurnToward(toSpot, dt);
  const jw::Camera* cam = jw::Camera::Main();
  const float off = cam != nullptr ? std::acos(std::clamp(jw::Vector3::Dot(cam->GetTransform().Forward(), toSpot.Normalized()), -1.0f, 1.0f)) * autoplay::kRadToDeg : 180.0f;
  // Water on once the aim is close; it stays on while sweeping from spot to spot.
  if (off < 6.0f) {
    SetWater(true);
    MaybeRotateHose();
  }
}
