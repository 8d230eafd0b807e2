/*
 * Static accessors over the one TimeState held by the engine. Nothing is cached here, so a setter
 * takes effect on the next read.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace jw {

float Time::DeltaTime() {
  const TimeState& c = Engine::Get().Clock();
  return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::UnscaledDeltaTime() { return Engine::Get().Clock().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return Engine::Get().Clock().fixedDeltaTime; }
// The floor keeps the step above zero; a NaN fails the comparison and gets the floor too.
void Time::SetFixedDeltaTime(float seconds) { Engine::Get().Clock().fixedDeltaTime = seconds > 0.0001f ? seconds : 0.0001f; }
float Time::TimeScale() { return Engine::Get().Clock().timeScale; }
// Negative scales become 0, so scaled time can stop but not run backwards.
void Time::SetTimeScale(float scale) { Engine::Get().Clock().timeScale = scale < 0.0f ? 0.0f : scale; }
double Time::TimeSinceStart() { return Engine::Get().Clock().time; }
double Time::UnscaledTime() { return Engine::Get().Clock().unscaledTime; }
double Time::RealtimeSinceStartup() { return Engine::Get().Clock().realtimeSinceStartup; }
long long Time::FrameCount() { return Engine::Get().Clock().frameCount; }

}  // namespace jw
