// Dirt of many kinds. An object recipe may list dirt layers ("dirt" in its content file): mud
// splashed low, moss and lichen, rust streaks, bird droppings on top surfaces, grime along the
// seams, a graffiti tag, or a plain film of grime. Each cleanable part takes all of them or the
// ones its mask names, and its mask is painted from where each pixel lies on the object: its
// point and facing in the object's own space (the floor under the object at its lowest point),
// how far it is from its face's edge, and seeded noise. A part of a recipe without layers gets
// the plain seeded noise of its mask settings (MaskGenerator), byte for byte as before.
//
// What a painted mask holds (RGBA8): red the dirt (the accounting's), green a copy of red when
// the part reads green, blue the kind of the layer that put the most dirt there (kind x 32, a
// code for the shader: read it unfiltered), alpha 255. Pixels outside every UV chart take the
// largest value of a chart pixel within two pixels (what bilinear filtering and the spray's
// footprint reach), none further. The reach rule clears what no spray can reach afterwards
// (ObjectMasks). Deterministic: the same recipe gives the same bytes on every machine.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture2D.h"

namespace jetwash {

struct ObjectRecipe;
struct PartRecipe;

enum class DirtKind : uint8_t { Grime = 0, Mud, Moss, Lichen, Rust, Droppings, Graffiti, Seams };

std::optional<DirtKind> DirtKindFromName(std::string_view name);
const char* DirtKindName(DirtKind kind);
// "grime, mud, moss, lichen, rust, droppings, graffiti, seams", for messages.
const char* DirtKindNames();

struct DirtLayer {
  std::string name;            // unique in its recipe; the kind's name unless given
  DirtKind kind = DirtKind::Grime;
  float amount = 1.0f;         // red of a fully soiled pixel
  // Share of the surface (grime, moss), of cells holding a spot (lichen, droppings), of
  // columns holding a streak (rust), of the band left unbroken (seams), of splatter (mud).
  float coverage = 0.5f;
  float scale = 4.0f;          // noise blobs per metre
  float softness = 0.2f;       // width of a noise edge, 0 .. 1
  float height = 0.45f;        // mud: metres above the floor its line runs at
  float size = 0.03f;          // spot radius (lichen, droppings), band (seams) or stroke width (rust, graffiti), metres
  float length = 0.35f;        // rust: a streak's length, metres
  jw::Vector3 facing{0.0f, 0.0f, -1.0f};  // graffiti: the way the painted faces look
  jw::Vector3 centre{};                   // graffiti: the tag's middle, in the object's space
  jw::Vector2 area{1.2f, 0.5f};           // graffiti: the tag's width and height, metres
  int strokes = 5;                        // graffiti: letters in the tag
  jw::Color color;             // the part's "_DirtColor" when this kind holds most of its dirt
  uint32_t seed = 0;           // from the recipe and the layer's name

  // The kind's usual values (coverage, scale, size, colour ...).
  static DirtLayer Defaults(DirtKind kind);
  // The content fields a layer of this kind reads (besides "name", "kind", "amount", "color").
  static std::vector<std::string_view> Fields(DirtKind kind);
};

// What the layers of one part see of the whole object: the floor, the top, and the highest
// surface over each spot of the floor (bird droppings land only on what is open to the sky).
struct DirtContext {
  float floorY = 0.0f;
  float topY = 1.0f;
  float cell = 0.05f;           // metres per side of a heightmap cell (coarser for a huge object)
  float minX = 0.0f, minZ = 0.0f;
  int columns = 0, rows = 0;
  std::vector<float> highest;   // per cell, the highest surface over its centre; -inf where none

  static DirtContext Of(const ObjectRecipe& recipe);
  // The highest surface over (x, z), or -inf outside the object.
  float HighestAt(float x, float z) const;
};

struct DirtPainter {
  // The part's mask painted from its layers, before the reach rule (RGBA8, the part's mask
  // size). Needs the part's mesh; null for a part without layers, mesh or size.
  static std::shared_ptr<jw::Texture2D> Paint(const PartRecipe& part, const DirtContext& context);
};

}  // namespace jetwash
