// Per-engine driver of every playing top-level tween, run from the engine's tween hook (after
// LateUpdate, before drawing). A tween created during a frame's updates first moves in that
// frame's tween phase; one created by a tween callback waits for the next frame. Tweens on
// game time follow the time scale; unscaled ones use real time.
#pragma once

#include <vector>

#include "engine/tween/Tween.h"

namespace jw {

class TweenManager {
 public:
  TweenManager();
  static TweenManager& Get();

  void Add(const TweenPtr& t);
  // One tween phase: advance every playing tween.
  void Update(float deltaTime, float unscaledDeltaTime);

  // Top-level tweens tagged with `target`; returns how many were stopped.
  int Kill(const void* target, bool complete);
  int KillAll(bool complete);
  int CountOf(const void* target) const;
  int PlayingCount() const;

 private:
  std::vector<TweenPtr> active;
  std::vector<TweenPtr> pending;
  bool updating = false;
};

}  // namespace jw
