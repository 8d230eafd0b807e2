/*
 * Gives materials the look of a named kind of surface from one constant table. SurfaceMaterial
 * makes a Standard material, colours it and passes it to ApplySurface, which can also restyle an
 * existing material without touching its name. Smoothness, preset and emission are applied in that
 * order, and each step may build on the one before.
 */
#include "engine/render/SurfaceLooks.h"

#include <array>

#include "engine/render/MaterialPresets.h"

namespace jw {

namespace {

// Rows are found by the enum's number, so their order must match Surface exactly: a new kind needs
// its row at the same position, or every later kind takes its neighbour's look.
constexpr std::array<SurfaceLook, static_cast<size_t>(Surface::Count)> kLooks{{
    {"concrete", {0.55f, 0.55f, 0.53f, 1.0f}, 0.12f, 0.0f, false, false, "concrete"},
    {"paintedWall", {0.8f, 0.78f, 0.72f, 1.0f}, 0.1f, 0.0f, false, false, "brick"},
    {"paintedMetal", {0.3f, 0.34f, 0.4f, 1.0f}, 0.45f, 0.0f, true, false, "paintedMetal"},
    {"bareMetal", {0.62f, 0.63f, 0.65f, 1.0f}, 0.55f, 0.0f, true, false, "brushedMetal"},
    {"chrome", {0.86f, 0.87f, 0.9f, 1.0f}, 0.92f, 0.0f, true, false, "chrome"},
    {"rubber", {0.12f, 0.12f, 0.13f, 1.0f}, 0.15f, 0.0f, false, false, "rubber"},
    {"tyre", {0.09f, 0.09f, 0.1f, 1.0f}, 0.18f, 0.0f, false, false, "rubber"},
    {"rim", {0.74f, 0.76f, 0.79f, 1.0f}, 0.8f, 0.0f, true, false, "chrome"},
    {"glass", {0.2f, 0.27f, 0.33f, 1.0f}, 0.95f, 0.0f, false, true, "glass"},
    {"wood", {0.58f, 0.42f, 0.27f, 1.0f}, 0.15f, 0.0f, false, false, "wood"},
    {"brick", {0.6f, 0.32f, 0.24f, 1.0f}, 0.06f, 0.0f, false, false, "brick"},
    {"stone", {0.62f, 0.6f, 0.56f, 1.0f}, 0.1f, 0.0f, false, false, "stone"},
    {"paving", {0.6f, 0.47f, 0.4f, 1.0f}, 0.12f, 0.0f, false, false, "concrete"},
    {"asphalt", {0.2f, 0.21f, 0.22f, 1.0f}, 0.15f, 0.0f, false, false, "concrete"},
    {"grass", {0.36f, 0.55f, 0.25f, 1.0f}, 0.04f, 0.0f, false, false, "foliage"},
    {"hedge", {0.2f, 0.38f, 0.17f, 1.0f}, 0.05f, 0.0f, false, false, "foliage"},
    {"foliage", {0.25f, 0.45f, 0.2f, 1.0f}, 0.05f, 0.0f, false, false, "foliage"},
    {"bark", {0.35f, 0.26f, 0.18f, 1.0f}, 0.05f, 0.0f, false, false, "wood"},
    {"soil", {0.36f, 0.28f, 0.2f, 1.0f}, 0.03f, 0.0f, false, false, "concrete"},
    {"roofTiles", {0.42f, 0.24f, 0.2f, 1.0f}, 0.2f, 0.0f, false, false, "brick"},
    {"plastic", {0.8f, 0.8f, 0.8f, 1.0f}, 0.5f, 0.0f, false, false, "plastic"},
    {"carPaint", {0.7f, 0.1f, 0.1f, 1.0f}, 0.85f, 0.0f, false, false, "carPaint"},
    {"fabric", {0.4f, 0.4f, 0.45f, 1.0f}, 0.05f, 0.0f, false, false, "fabric"},
    {"lightFixture", {1.0f, 0.97f, 0.88f, 1.0f}, 0.0f, 1.8f, false, false, "plastic"},
    {"cloud", {0.97f, 0.98f, 1.0f, 1.0f}, 0.0f, 1.2f, false, false, nullptr},
}};

}  // namespace

// The remainder keeps the index inside the table: with every kind given its row, Surface::Count
// wraps to row 0, concrete.
const SurfaceLook& LookOf(Surface kind) { return kLooks[static_cast<size_t>(kind) % kLooks.size()]; }

std::optional<Surface> SurfaceFromName(std::string_view name) {
  for (size_t i = 0; i < kLooks.size(); ++i) {
    // The match is exact, capitals included; an unknown name gives nullopt, leaving the choice of
    // a default to the caller.
    if (name == kLooks[i].name) return static_cast<Surface>(i);
  }
  return std::nullopt;
}

void ApplySurface(Material& material, Surface kind) {
  const SurfaceLook& look = LookOf(kind);
  // Set before the preset, whose own smoothness then wins; where no preset is found, this value
  // stands.
  material.SetFloat("_Smoothness", look.smoothness);
  // The lit shading's values for the kind (metal, clear coat, opacity, its smoothness).
  if (const MaterialPreset* preset = FindMaterialPreset(look.preset != nullptr ? look.preset : "")) {
    ApplyMaterialPreset(material, *preset);
  }
  const Color c = material.BaseColor();
  // The glow is the base colour times the look's emission: lightFixture's 1.0, 0.97, 0.88 at 1.8
  // becomes 1.8, 1.746, 1.584. An emission of 0 writes black, clearing the glow of an earlier
  // kind. The result is stored, so a later change of base colour needs ApplySurface again.
  material.SetColor("_EmissionColor", {c.r * look.emission, c.g * look.emission, c.b * look.emission, 1.0f});
}

std::shared_ptr<Material> SurfaceMaterial(Surface kind, std::optional<Color> color) {
  auto m = Material::Create("Standard");
  m->SetName(LookOf(kind).name);
  // The colour must be in place before ApplySurface, which derives the glow from it; a caller's
  // colour therefore tints the light too.
  m->SetColor("_BaseColor", color.value_or(LookOf(kind).color));
  ApplySurface(*m, kind);
  return m;
}

}  // namespace jw
