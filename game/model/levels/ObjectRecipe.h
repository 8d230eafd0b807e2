// How an authored object is made (the car of a level, a tool's model): named parts, each a
// procedural shape with a pose, a colour and, for cleanable parts, a dirt mask recipe and the
// part's authored cleaning values (`_partName`, `materialIndex`, `successCondition`, `flip`).
// Loaded from content/objects/<id>.json. When content loads, each part's mesh is built, its
// mask size fixed and the pixels a spray can reach found; the masks themselves are made from
// those when a level is about to be played (ObjectMasks), and level starts copy them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/MaskGenerator.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/SurfaceLooks.h"
#include "engine/render/Texture2D.h"
#include "game/model/levels/DirtRecipe.h"

namespace jetwash {

// One bit per mask pixel (x + y * width): set where a spray can clean it.
struct ReachBits {
  size_t count = 0;
  std::vector<uint64_t> words;

  // From one byte per pixel, nonzero where reachable.
  static ReachBits Pack(const std::vector<uint8_t>& reachable);
  bool Reachable(size_t i) const { return ((words[i >> 6] >> (i & 63)) & 1u) != 0; }
};

struct PartRecipe {
  std::string objectName;             // scene object name
  std::string _partName;              // name shown in the HUD
  jw::ShapeParams shape;
  jw::Vector3 position{};
  jw::Vector3 eulerAngles{};
  jw::Vector3 scale{1.0f, 1.0f, 1.0f};
  jw::Color color = jw::Color::White();
  std::string shader = "Standard";
  std::optional<jw::Surface> surface;  // what it is made of (engine/render/SurfaceLooks); none: today's default gloss
  // What it is made of: a preset's name (engine/render/MaterialPresets.h); empty: the plain lit
  // defaults.
  std::string material;
  bool cleanable = true;              // has a mask; false: drawn (and hit) but carries no dirt
  int materialIndex = 0;
  float successCondition = 1.0f;
  bool flip = false;
  jw::MaskSettings mask;              // width and height filled in when content loads
  // The dirt layers its mask is painted from; none: the plain seeded noise of `mask`.
  std::vector<DirtLayer> dirt;

  // Made when content loads.
  std::shared_ptr<jw::Mesh> mesh;
  std::shared_ptr<const ReachBits> reach;  // null: every pixel reachable
  // A mask given as it is (hand-made recipes); content parts leave it empty and get theirs
  // made from `mask` and `reach` (ObjectMasks). Parts copy it, never write it.
  std::shared_ptr<jw::Texture2D> dirtMask;
};

struct ObjectRecipe {
  std::string id;
  std::string name;
  float desiredPercentileToAutoComplete = 0.9f;
  // Even texel density: a part without an explicit mask size gets
  // ceil(side of its UV square in world units x texelsPerUnit) pixels per side.
  float texelsPerUnit = 128.0f;
  std::vector<DirtLayer> dirt;  // what soils it; none: every mask is plain seeded noise
  std::vector<PartRecipe> parts;
};

}  // namespace jetwash
