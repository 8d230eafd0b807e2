#include "engine/platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"

namespace jw {

bool HeadlessPlatform::Open(std::string&) {
  frameStart = std::chrono::steady_clock::now();
  return true;
}

// Nothing arrives here; last frame's taps and key edges must not be seen again.
void HeadlessPlatform::PumpEvents() { Engine::Get().Service<Input>().BeginFrame(); }

double HeadlessPlatform::NextFrameDelta() {
  const int fps = Application::TargetFrameRate();
  return 1.0 / (fps > 0 ? fps : 60);
}

void HeadlessPlatform::EndFrame(const FramePlan&) {
  if (!paced) return;
  const auto target = frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                        std::chrono::duration<double>(NextFrameDelta()));
  std::this_thread::sleep_until(target);
  // After a long stall, pace from now instead of racing to catch up.
  const auto floor = std::chrono::steady_clock::now() - std::chrono::milliseconds(100);
  frameStart = target > floor ? target : floor;
}

}  // namespace jw
