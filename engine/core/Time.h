// Frame clock of the running engine. During a physics step DeltaTime() is the fixed step.
#pragma once

namespace jw {

struct TimeState {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;  // caps a long frame, and so the physics catch-up
  float timeScale = 1.0f;
  double time = 0.0;                 // scaled, at the start of this frame
  double unscaledTime = 0.0;
  double realtimeSinceStartup = 0.0;
  double fixedTime = 0.0;
  long long frameCount = 0;
  bool inFixedStep = false;
};

struct Time {
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float TimeScale();
  static void SetTimeScale(float scale);
  static double TimeSinceStart();  // scaled game time
  static double UnscaledTime();
  static double RealtimeSinceStartup();
  static long long FrameCount();
};

}  // namespace jw
