// How wet a cleanable part is, for the look alone: a small RGBA8 texture (an eighth of the dirt
// mask per side, red = wetness) that the spray soaks where its footprint lands and that dries
// over kDrySeconds. The dirt shading darkens and glosses the surface by it. Never counted:
// the dirt mask and the accounting do not see it. Made on the first soak, so a part never
// sprayed costs nothing; while something is wet it is uploaded whole (it is small) every
// second frame, the dirt mask's upload cadence.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

class WetSheen {
 public:
  static constexpr int kShrink = 8;          // mask pixels per wet texel, each way
  static constexpr float kDrySeconds = 6.0f;  // from soaked to dry

  // Soaks the mask rectangle (in mask pixels) of a mask of maskWidth x maskHeight; the texture
  // is made on the first call and set on `material` as its dirtmaterial::kWet.
  void Soak(jw::Material* material, int maskWidth, int maskHeight, int x0, int y0, int columns, int rows);
  // One frame of drying.
  void Dry(float deltaTime);
  void Reset();

  bool AnyWet() const { return wet; }
  const std::shared_ptr<jw::Texture2D>& Texture() const { return texture; }

 private:
  std::shared_ptr<jw::Texture2D> texture;
  float carry = 0.0f;  // drying not yet taken off (in wetness bytes)
  bool wet = false;
  bool changed = false;
  uint32_t frame = 0;
};
