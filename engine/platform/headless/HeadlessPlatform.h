// Headless backend: no window, no sound device, no input of its own (tests and the autoplay push
// theirs after PumpEvents). Every frame advances by a fixed delta (1 / target frame rate, 60
// when unset), so runs are deterministic; optionally paced to real time.
#pragma once

#include <chrono>

#include "engine/platform/Platform.h"

namespace jw {

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(bool pacedToRealTime = false) : paced(pacedToRealTime) {}

  const char* Name() const override { return "headless"; }
  bool Open(std::string& error) override;
  void PumpEvents() override;
  bool QuitRequested() const override { return false; }
  double NextFrameDelta() override;
  void EndFrame(const FramePlan& plan) override;

 private:
  bool paced;
  std::chrono::steady_clock::time_point frameStart{};
};

}  // namespace jw
