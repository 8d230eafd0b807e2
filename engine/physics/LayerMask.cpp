/*
 * Keeps one process-wide table of 32 layer names and uses it to turn names into layer numbers or
 * mask bits and back.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace jw {

namespace {

std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

}  // namespace

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int bits = 0;
  for (const std::string_view n : names) {
    const int layer = NameToLayer(n);
    // Unknown names give -1 and are skipped, since shifting by it would be undefined. "Water" and
    // "UI" give 1 << 4 | 1 << 5 = 48.
    if (layer >= 0) bits |= 1 << layer;
  }
  return LayerMask(bits);
}

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so without this an empty name would match layer 3.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < 32; ++i) {
    if (names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= 32) return;
  Names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace jw
