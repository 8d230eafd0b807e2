/*
 * Turns each co_await in a sequence into a record on its promise: the kind of wait, the frame it
 * began in, and a deadline or condition. Every wait overload here suspends, even for zero seconds
 * or a condition that already holds.
 */
#include "engine/core/Coroutine.h"

#include "engine/core/Engine.h"

namespace jw {

using Promise = Coroutine::promise_type;

std::suspend_always Promise::await_transform(NextFrame) {
  waitKind = WaitKind::NextFrame;
  waitFrame = Engine::Get().Clock().frameCount;
  return {};
}

std::suspend_always Promise::await_transform(EndOfFrame) {
  waitKind = WaitKind::EndOfFrame;
  waitFrame = Engine::Get().Clock().frameCount;
  return {};
}

std::suspend_always Promise::await_transform(const WaitForSeconds& w) {
  const TimeState& clock = Engine::Get().Clock();
  waitKind = WaitKind::Seconds;
  waitFrame = clock.frameCount;
  // An absolute deadline on the scaled clock: at time 10, a wait of 0.5 gives 10.5.
  waitUntil = clock.time + w.seconds;
  return {};
}

std::suspend_always Promise::await_transform(const WaitForSecondsRealtime& w) {
  const TimeState& clock = Engine::Get().Clock();
  waitKind = WaitKind::RealSeconds;
  waitFrame = clock.frameCount;
  waitUntil = clock.realtimeSinceStartup + w.seconds;
  return {};
}

std::suspend_always Promise::await_transform(const WaitUntil& w) {
  waitKind = WaitKind::Condition;
  waitFrame = Engine::Get().Clock().frameCount;
  condition = w.condition;
  conditionNegated = false;
  return {};
}

std::suspend_always Promise::await_transform(const WaitWhile& w) {
  waitKind = WaitKind::Condition;
  waitFrame = Engine::Get().Clock().frameCount;
  condition = w.condition;
  // Shares WaitKind::Condition with WaitUntil; only this flag tells them apart.
  conditionNegated = true;
  return {};
}

// Release empties the nested object, so its destructor leaves the frame alone; the parent's
// promise then owns and destroys it.
Promise::ChildAwaiter Promise::await_transform(Coroutine&& nested) { return ChildAwaiter{nested.Release()}; }

}  // namespace jw
