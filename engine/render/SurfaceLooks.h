// What a surface is made of, in one table: every furnished place and every recipe part that
// names a surface takes its material values from here: its usual colour, a glow, and the
// material preset (engine/render/MaterialPresets.h) whose physically based values it is drawn
// with (glass through its preset is see-through and drawn blended).
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace jw {

enum class Surface {
  Concrete,
  PaintedWall,
  PaintedMetal,
  BareMetal,
  Chrome,
  Rubber,
  Tyre,
  Rim,
  Glass,
  Wood,
  Brick,
  Stone,
  Paving,
  Asphalt,
  Grass,
  Hedge,
  Foliage,
  Bark,
  Soil,
  RoofTiles,
  Plastic,
  CarPaint,
  Fabric,
  LightFixture,  // glows: a lamp's diffuser
  Cloud,
  Count
};

struct SurfaceLook {
  const char* name;  // as content names it
  Color color;       // the kind's usual colour, when nothing else is given
  float smoothness;
  float emission = 0.0f;  // share of the colour added on top of the light
  bool metal = false;
  bool transparent = false;
  const char* preset = nullptr;  // the material preset it is drawn with; none: plain lit
};

const SurfaceLook& LookOf(Surface kind);
std::optional<Surface> SurfaceFromName(std::string_view name);

// A lit material of the kind, in its own colour or the one given.
std::shared_ptr<Material> SurfaceMaterial(Surface kind, std::optional<Color> color = std::nullopt);
// Sets the kind's values on a material that already has its colour.
void ApplySurface(Material& material, Surface kind);

}  // namespace jw
