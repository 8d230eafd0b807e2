/*
 * Runs a tween through delay, start-up, loops and finish. Step() accumulates elapsed time and
 * hands it to Goto(), which splits it into a loop index and a local time for the subclass's
 * ApplyLocal(). Callbacks may kill the tween, which is why killed is tested repeatedly along the
 * way. Normal completion ends in Finish(), whether reached from Step() or Complete().
 */
#include "engine/tween/Tween.h"

#include <cmath>

namespace jw {

Tween& Tween::SetEase(Ease e, float s) {
  ease = e;
  overshoot = s;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  loops = count < 0 ? -1 : (count == 0 ? 1 : count);
  loopType = type;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  delay = seconds < 0.0f ? 0.0f : seconds;
  // Once stepping has begun, a new delay changes only what Delay() reports, not the wait in
  // progress.
  if (!delayStarted) delayLeft = delay;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  unscaled = unscaledTime;
  return *this;
}

Tween& Tween::SetTarget(const void* t) {
  target = t;
  return *this;
}

Tween& Tween::SetLifeToken(std::weak_ptr<char> token) {
  lifeToken = std::move(token);
  hasLifeToken = true;
  return *this;
}

Tween& Tween::OnStart(std::function<void()> f) {
  onStart = std::move(f);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> f) {
  onUpdate = std::move(f);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> f) {
  onStepComplete = std::move(f);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> f) {
  onComplete = std::move(f);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> f) {
  onKill = std::move(f);
  return *this;
}

bool Tween::TargetAlive() const { return !hasLifeToken || !lifeToken.expired(); }

float Tween::FullDuration() const { return loops < 0 ? -1.0f : duration * static_cast<float>(loops); }

int Tween::CompletedLoops() const {
  if (completed) return loops < 0 ? lastLoop + 1 : loops;
  return lastLoop;
}

float Tween::EasedFraction(float localTime, int loopIndex) const {
  float f = duration <= 0.0f ? 1.0f : localTime / duration;
  f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
  // Mirrored before easing, so the way back retraces the same curve: 0.5 s into an odd loop of 2
  // s, 0.25 becomes 0.75.
  if (loopType == LoopType::Yoyo && (loopIndex % 2) == 1) f = 1.0f - f;
  return Evaluate(ease, f, overshoot);
}

void Tween::Rewind() {}

void Tween::Goto(float time, bool forward) {
  if (!startupDone) {
    startupDone = true;
    Startup();
  }
  const float full = FullDuration();
  int loopIndex = 0;
  float local = 0.0f;
  // The end is handled apart because the division would overshoot: 3 loops of 2 s at time 6 would
  // give loop 3, local 0, instead of loop 2, local 2. This also avoids dividing by a zero
  // duration.
  if (duration <= 0.0f || (full >= 0.0f && time >= full)) {
    loopIndex = loops < 0 ? lastLoop : loops - 1;
    local = duration;
  } else {
    loopIndex = static_cast<int>(std::floor(time / duration));
    if (loopIndex < 0) loopIndex = 0;
    local = time - static_cast<float>(loopIndex) * duration;
  }
  if (loopIndex > lastLoop) {
    // Show the end of the loop we leave, so its callbacks and end value are not skipped.
    ApplyLocal(duration, lastLoop, true);
    if (onStepComplete) onStepComplete();
    if (loopType == LoopType::Restart) Rewind();
    lastLoop = loopIndex;
  } else if (loopIndex < lastLoop) {
    lastLoop = loopIndex;
  }
  ApplyLocal(local, loopIndex, forward);
}

bool Tween::Step(float dt) {
  if (killed) return false;
  if (paused) return true;
  if (!TargetAlive()) {
    killed = true;  // the object is gone: nothing left to write to, no callbacks into it
    return false;
  }
  delayStarted = true;
  if (delayLeft > 0.0f) {
    delayLeft -= dt;
    if (delayLeft > 0.0f) return true;
    // Time beyond the delay is carried into the tween: 0.1 s left and a step of 0.25 s give dt =
    // 0.15.
    dt = -delayLeft;
    delayLeft = 0.0f;
  }
  if (!started) {
    started = true;
    if (onStart) onStart();
    if (killed) return false;
  }
  elapsed += dt;
  Goto(elapsed, true);
  if (killed) return false;  // a callback killed it
  if (onUpdate) onUpdate();
  const float full = FullDuration();
  if (full >= 0.0f && elapsed >= full) {
    // Goto() reports a loop only when a later one begins, so the last loop is reported here.
    if (onStepComplete) onStepComplete();
    Finish();
    return false;
  }
  return !killed;
}

void Tween::Finish() {
  // Both flags are set before the callbacks, so a Kill() or Complete() made inside them returns at
  // once and onKill is not run twice.
  completed = true;
  killed = true;
  if (onComplete) onComplete();
  if (onKill) onKill();
}

void Tween::Complete() {
  if (killed || nested) return;
  if (!TargetAlive()) {
    killed = true;
    return;
  }
  if (!started) {
    started = true;
    if (onStart) onStart();
  }
  const float full = FullDuration();
  if (full >= 0.0f) {
    elapsed = full;
    Goto(full, true);
  } else {
    if (!startupDone) {
      startupDone = true;
      Startup();
    }
    ApplyLocal(duration, lastLoop, true);
  }
  if (killed) return;
  Finish();
}

void Tween::Kill(bool complete) {
  if (killed) return;
  if (complete) {
    Complete();
    // Complete() leaves a nested tween untouched, which then falls through to the plain kill
    // below. If it did end the tween, onKill must not run again here.
    if (killed) return;
  }
  killed = true;
  if (onKill) onKill();
}

}  // namespace jw
