/*
 * Keeps the surface looks in one constant table and copies a chosen row onto a material. Lookups
 * hand out pointers and a span into that static table, so callers may hold them for the whole run
 * and must not free them.
 */
#include "engine/render/MaterialPresets.h"

#include <array>

namespace jw {
namespace {

constexpr std::array<MaterialPreset, 16> kPresets{{
    {"carPaint", 0.62f, 0.0f, 1.0f, 1.0f},
    {"metallicPaint", 0.55f, 0.55f, 1.0f, 1.0f},
    {"paintedMetal", 0.48f, 0.0f, 0.25f, 1.0f},
    {"chrome", 0.94f, 1.0f, 0.0f, 1.0f},
    {"brushedMetal", 0.6f, 1.0f, 0.0f, 1.0f},
    {"glass", 0.97f, 0.0f, 0.0f, 0.28f},
    {"rubber", 0.2f, 0.0f, 0.0f, 1.0f},
    {"plastic", 0.55f, 0.0f, 0.0f, 1.0f},
    {"wood", 0.28f, 0.0f, 0.0f, 1.0f},
    {"varnishedWood", 0.45f, 0.0f, 0.6f, 1.0f},
    {"stone", 0.22f, 0.0f, 0.0f, 1.0f},
    {"concrete", 0.14f, 0.0f, 0.0f, 1.0f},
    {"brick", 0.1f, 0.0f, 0.0f, 1.0f},
    {"ceramic", 0.82f, 0.0f, 0.3f, 1.0f},
    {"fabric", 0.05f, 0.0f, 0.0f, 1.0f},
    {"foliage", 0.18f, 0.0f, 0.0f, 1.0f},
}};

}  // namespace

std::span<const MaterialPreset> MaterialPresets() { return kPresets; }

const MaterialPreset* FindMaterialPreset(std::string_view name) {
  // A linear scan with an exact, case-sensitive comparison: "chrome" matches, "Chrome" gives null.
  for (const MaterialPreset& p : kPresets) {
    if (name == p.name) return &p;
  }
  return nullptr;
}

std::string MaterialPresetNames() {
  std::string s;
  for (const MaterialPreset& p : kPresets) {
    if (!s.empty()) s += ", ";
    s += p.name;
  }
  return s;
}

void ApplyMaterialPreset(Material& material, const MaterialPreset& preset) {
  material.SetFloat("_Smoothness", preset.smoothness);
  material.SetFloat("_Metallic", preset.metallic);
  material.SetFloat("_ClearCoat", preset.clearCoat);
  // The colour is read first so that only alpha changes. Alpha is written for opaque rows too:
  // going from glass (0.28) to chrome brings it back to 1.
  Color base = material.BaseColor();
  base.a = preset.opacity;
  material.SetColor("_BaseColor", base);
}

}  // namespace jw
