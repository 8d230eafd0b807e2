// Named looks for a lit material: the physically based values that make a surface read as what
// it is. Whoever builds a mesh picks a preset by its name and gives the colour (the material's
// "_BaseColor"); the preset sets the rest: "_Smoothness", "_Metallic", "_ClearCoat" and, for
// see-through ones, the base colour's alpha (the opacity; such materials draw blended after
// the opaque ones). One table, so every place of the game uses the same materials.
//
//   carPaint      glossy paint under a clear coat (car bodies, lacquered panels)
//   metallicPaint carPaint with metal flakes: the colour shows in the reflection too
//   paintedMetal  semi-gloss enamel on metal (frames, bins, a tractor's body, doors)
//   chrome        a polished mirror metal (bumpers, rims, taps, trims)
//   brushedMetal  bare steel or aluminium with a soft sheen (tools, shelves, trailers)
//   glass         clear, smooth and reflective (windows, lamp covers); give it a tint colour
//   rubber        tyres, grips, seals, mats
//   plastic       moulded plastic (bins, toys, mirrors' housings, trims)
//   wood          bare or oiled wood (fences, benches, sheds, decking)
//   varnishedWood wood under a varnish (doors, furniture)
//   stone         carved or natural stone (statues, fountains, plinths, walls)
//   concrete      floors, paving, kerbs, plinths of cast concrete
//   brick         brick and render on house walls
//   ceramic       glazed tiles, porcelain, enamelled tubs
//   fabric        canvas, cushions, clothes
//   foliage       grass, hedges, leaves
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/render/Material.h"

namespace jw {

struct MaterialPreset {
  const char* name;
  float smoothness;  // 0 matte .. 1 mirror
  float metallic;    // 0 dielectric .. 1 metal
  float clearCoat;   // strength of the smooth top layer, 0 none
  float opacity;     // 1 opaque; below: blended, glass-like
};

std::span<const MaterialPreset> MaterialPresets();
// None for an unknown name.
const MaterialPreset* FindMaterialPreset(std::string_view name);
// "carPaint, metallicPaint, ...", for messages.
std::string MaterialPresetNames();
// Sets the preset's values on `material`, keeping its base colour's rgb.
void ApplyMaterialPreset(Material& material, const MaterialPreset& preset);

}  // namespace jw
