#include "engine/render/DeviceQuality.h"

#include <algorithm>
#include <cctype>

namespace jw {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool HasAny(const std::string& text, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return text.find(w) != std::string::npos; });
}

}  // namespace

int SuggestQualityLevel(const DeviceFacts& device) {
  const std::string gpu = Lower(device.renderer);
  if (HasAny(gpu, {"swiftshader", "llvmpipe", "softpipe", "software", "basic render"})) return 0;
  // Phone GPUs of the generations before ~2018: fill rate for a third of today's pixels.
  if (HasAny(gpu, {"mali-4", "mali-t", "adreno (tm) 3", "adreno (tm) 4", "adreno (tm) 5", "powervr sgx",
                   "powervr rogue g", "videocore"})) {
    return 0;
  }
  if (device.touch) return 1;
  // A finger-less device with a phone's screen is still a phone (some report a fine pointer).
  const int shorter = std::min(device.screenWidth, device.screenHeight);
  if (shorter > 0 && shorter < 500 && device.pixelRatio >= 2.0f) return 1;
  if (HasAny(gpu, {"intel(r) hd graphics", "intel hd graphics", "intel(r) uhd graphics", "intel uhd graphics",
                   "intel(r) graphics", "mesa intel(r) hd"})) {
    return 1;
  }
  return 2;
}

}  // namespace jw
