/*
 * Steps the top-level tweens once per tween phase, from a frame hook set up in the constructor.
 * New tweens wait in a pending list, which Update moves into the active list before stepping.
 * Killing and counting therefore look through both lists, and nested tweens are passed over
 * because their sequence drives them.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace jw {

TweenManager::TweenManager() {
  // Services live as long as their engine, as do its hooks, so capturing this is safe.
  Engine::Get().AddFrameHook(FramePhase::Tween, [this] {
    const TimeState& clock = Engine::Get().Clock();
    Update(clock.deltaTime, clock.unscaledDeltaTime);
  });
  Engine::Get().AddAnimationSource([this] { return PlayingCount() > 0; });
}

TweenManager& TweenManager::Get() { return Engine::Get().Service<TweenManager>(); }

void TweenManager::Add(const TweenPtr& t) {
  if (t) pending.push_back(t);
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  // Tweens made by callbacks during this update join next frame.
  for (auto& t : pending) {
    // A tween may have been killed or put into a sequence since it was added; it is dropped here.
    if (!t->IsNested() && t->IsActive()) active.push_back(std::move(t));
  }
  pending.clear();
  updating = true;
  const std::vector<TweenPtr> snapshot = active;
  for (const TweenPtr& t : snapshot) {
    // Checked again because the callback of a tween stepped earlier in this loop may have killed
    // or nested this one.
    if (t->IsNested() || !t->IsActive()) continue;
    t->Step(t->UsesUnscaledTime() ? unscaledDeltaTime : deltaTime);
  }
  updating = false;
  active.erase(std::remove_if(active.begin(), active.end(), [](const TweenPtr& t) { return t->IsNested() || !t->IsActive(); }),
               active.end());
}

int TweenManager::Kill(const void* target, bool complete) {
  // Null is the tag of a tween that was given none, so matching it would stop unrelated tweens.
  if (target == nullptr) return 0;
  int n = 0;
  // Copies: completing a tween runs callbacks that may make or kill tweens.
  std::vector<TweenPtr> all = active;
  all.insert(all.end(), pending.begin(), pending.end());
  for (const TweenPtr& t : all) {
    if (t->IsNested() || !t->IsActive() || t->Target() != target) continue;
    t->Kill(complete);
    ++n;
  }
  return n;
}

int TweenManager::KillAll(bool complete) {
  int n = 0;
  std::vector<TweenPtr> all = active;
  all.insert(all.end(), pending.begin(), pending.end());
  for (const TweenPtr& t : all) {
    if (t->IsNested() || !t->IsActive()) continue;
    t->Kill(complete);
    ++n;
  }
  return n;
}

int TweenManager::CountOf(const void* target) const {
  int n = 0;
  for (const auto* list : {&active, &pending}) {
    for (const TweenPtr& t : *list) {
      if (!t->IsNested() && t->IsActive() && t->Target() == target) ++n;
    }
  }
  return n;
}

// Paused tweens count too, since IsActive only rules out killed ones.
int TweenManager::PlayingCount() const {
  int n = 0;
  for (const auto* list : {&active, &pending}) {
    for (const TweenPtr& t : *list) {
      if (!t->IsNested() && t->IsActive()) ++n;
    }
  }
  return n;
}

}  // namespace jw
