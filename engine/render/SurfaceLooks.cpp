#include "engine/render/SurfaceLooks.h"

#include <array>

namespace jw {

namespace {

constexpr std::array<SurfaceLook, static_cast<size_t>(Surface::Count)> kLooks{{
    {"concrete", {0.55f, 0.55f, 0.53f, 1.0f}, 0.12f},
    {"paintedWall", {0.8f, 0.78f, 0.72f, 1.0f}, 0.1f},
    {"paintedMetal", {0.3f, 0.34f, 0.4f, 1.0f}, 0.45f, 0.0f, true},
    {"bareMetal", {0.62f, 0.63f, 0.65f, 1.0f}, 0.55f, 0.0f, true},
    {"chrome", {0.86f, 0.87f, 0.9f, 1.0f}, 0.92f, 0.0f, true},
    {"rubber", {0.12f, 0.12f, 0.13f, 1.0f}, 0.15f},
    {"tyre", {0.09f, 0.09f, 0.1f, 1.0f}, 0.18f},
    {"rim", {0.74f, 0.76f, 0.79f, 1.0f}, 0.8f, 0.0f, true},
    {"glass", {0.2f, 0.27f, 0.33f, 1.0f}, 0.95f, 0.0f, false, true},
    {"wood", {0.58f, 0.42f, 0.27f, 1.0f}, 0.15f},
    {"brick", {0.6f, 0.32f, 0.24f, 1.0f}, 0.06f},
    {"stone", {0.62f, 0.6f, 0.56f, 1.0f}, 0.1f},
    {"paving", {0.6f, 0.47f, 0.4f, 1.0f}, 0.12f},
    {"asphalt", {0.2f, 0.21f, 0.22f, 1.0f}, 0.15f},
    {"grass", {0.36f, 0.55f, 0.25f, 1.0f}, 0.04f},
    {"hedge", {0.2f, 0.38f, 0.17f, 1.0f}, 0.05f},
    {"foliage", {0.25f, 0.45f, 0.2f, 1.0f}, 0.05f},
    {"bark", {0.35f, 0.26f, 0.18f, 1.0f}, 0.05f},
    {"soil", {0.36f, 0.28f, 0.2f, 1.0f}, 0.03f},
    {"roofTiles", {0.42f, 0.24f, 0.2f, 1.0f}, 0.2f},
    {"plastic", {0.8f, 0.8f, 0.8f, 1.0f}, 0.5f},
    {"carPaint", {0.7f, 0.1f, 0.1f, 1.0f}, 0.85f},
    {"fabric", {0.4f, 0.4f, 0.45f, 1.0f}, 0.05f},
    {"lightFixture", {1.0f, 0.97f, 0.88f, 1.0f}, 0.0f, 1.8f},
    {"cloud", {0.97f, 0.98f, 1.0f, 1.0f}, 0.0f, 1.2f},
}};

}  // namespace

const SurfaceLook& LookOf(Surface kind) { return kLooks[static_cast<size_t>(kind) % kLooks.size()]; }

std::optional<Surface> SurfaceFromName(std::string_view name) {
  for (size_t i = 0; i < kLooks.size(); ++i) {
    if (name == kLooks[i].name) return static_cast<Surface>(i);
  }
  return std::nullopt;
}

void ApplySurface(Material& material, Surface kind) {
  const SurfaceLook& look = LookOf(kind);
  material.SetFloat("_Smoothness", look.smoothness);
  const Color c = material.BaseColor();
  material.SetColor("_EmissionColor", {c.r * look.emission, c.g * look.emission, c.b * look.emission, 1.0f});
}

std::shared_ptr<Material> SurfaceMaterial(Surface kind, std::optional<Color> color) {
  auto m = Material::Create("Standard");
  m->SetName(LookOf(kind).name);
  m->SetColor("_BaseColor", color.value_or(LookOf(kind).color));
  ApplySurface(*m, kind);
  return m;
}

}  // namespace jw
