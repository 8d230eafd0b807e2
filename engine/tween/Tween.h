// A tween: something that changes over a duration, driven by the TweenManager once per frame
// in the tween phase (after LateUpdate), with game time or, with SetUpdate(true), real time.
//
// Life: created playing; waits its delay; on its first step it captures its start value (so a
// tween appended to a sequence starts from where the previous one left the target); runs its
// loops; completes (end value, OnComplete) and is removed. Kill() stops it where it stands;
// Kill(true) first jumps to the end and runs OnComplete. A tween whose target object has been
// freed stops silently, so a tween never writes into a dead object.
//
// Loops: Restart jumps back to the start at each loop; Yoyo runs forward then backward; -1
// loops forever. Tweens inside a sequence are driven by the sequence only.
#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace jw {

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;

  // Builders (return *this for chaining).
  Tween& SetEase(Ease e, float overshoot = kDefaultOvershoot);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);
  // true: ignore the time scale (real time).
  Tween& SetUpdate(bool unscaledTime);
  // Tag for Tweens::Kill(target); the factories set it to the transform or element tweened.
  Tween& SetTarget(const void* target);
  // The tween stops by itself once this object is freed (its life token expires).
  Tween& SetLifeToken(std::weak_ptr<char> token);
  Tween& OnStart(std::function<void()> f);
  Tween& OnUpdate(std::function<void()> f);
  Tween& OnStepComplete(std::function<void()> f);
  Tween& OnComplete(std::function<void()> f);
  Tween& OnKill(std::function<void()> f);

  void Kill(bool complete = false);
  // Jumps to the end state (for endless loops: the end of the current loop) and finishes.
  void Complete();
  void Pause() { paused = true; }
  void Play() { paused = false; }

  bool IsActive() const { return !killed; }
  bool IsPlaying() const { return !killed && !paused; }
  bool IsComplete() const { return completed; }
  bool IsNested() const { return nested; }
  float Duration() const { return duration; }
  // Duration times loops; negative for endless loops.
  float FullDuration() const;
  float Elapsed() const { return elapsed; }
  int Loops() const { return loops; }
  int CompletedLoops() const;
  Ease GetEase() const { return ease; }
  const void* Target() const { return target; }
  bool UsesUnscaledTime() const { return unscaled; }
  float Delay() const { return delay; }
  bool TargetAlive() const;

  // --- driven by the manager or an owning sequence ---
  // Advances by dt seconds (delay first). Returns false once finished or killed.
  bool Step(float dt);
  // Puts the tween at `time` seconds of its loops (delay excluded), running start-up first.
  void Goto(float time, bool forward);
  void MarkNested() { nested = true; }
  bool StartupDone() const { return startupDone; }
  // Sequences rewind their children when a Restart loop begins again.
  virtual void Rewind();

 protected:
  explicit Tween(float seconds) : duration(seconds < 0.0f ? 0.0f : seconds) {}
  // Capture start values; called once, on the first step that reaches the tween.
  virtual void Startup() {}
  // Show the state at `localTime` (0..duration) of loop `loopIndex`.
  virtual void ApplyLocal(float localTime, int loopIndex, bool forward) = 0;
  float EasedFraction(float localTime, int loopIndex) const;

  float duration = 0.0f;

 private:
  void Finish();

  float delay = 0.0f;
  float delayLeft = 0.0f;
  bool delayStarted = false;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float overshoot = kDefaultOvershoot;
  bool unscaled = false;
  const void* target = nullptr;
  std::weak_ptr<char> lifeToken;
  bool hasLifeToken = false;
  float elapsed = 0.0f;
  int lastLoop = 0;
  bool startupDone = false;
  bool started = false;
  bool killed = false;
  bool completed = false;
  bool paused = false;
  bool nested = false;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  friend class TweenSequence;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace jw
