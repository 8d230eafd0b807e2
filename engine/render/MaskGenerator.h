// Seeded masks: fractal gradient noise thresholded to a chosen coverage with a soft edge.
// Red = covered (1 fully, 0 clear); green copies red when asked (for masks read by green), blue
// is 0 and alpha 1. The same settings and seed give the same pixels on every machine (own
// integer hashing, no library random numbers, no platform maths beyond + - * /).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"

namespace jw {

struct MaskSettings {
  int width = 256;
  int height = 256;
  uint32_t seed = 1;
  float coverage = 0.85f;     // share of pixels at least half covered, 0..1
  float softness = 0.15f;     // width of the covered patches' edge, 0 (hard) .. 1 (very soft)
  float scale = 4.0f;         // noise blobs across the mask (the lowest octave's cells)
  int octaves = 4;
  float persistence = 0.5f;   // amplitude factor per octave
  float strength = 1.0f;      // red of a fully covered pixel
  bool alsoGreen = false;
};

struct MaskGenerator {
  static std::shared_ptr<Texture2D> Generate(const MaskSettings& settings,
                                             TextureFormat format = TextureFormat::RGBAFloat);
  // The fractal noise a mask is thresholded from, before the threshold: w x h values (x + y * w)
  // of roughly -1 .. 1, `scale` blobs across the larger side. Deterministic like the masks.
  static std::vector<float> Noise(int w, int h, uint32_t seed, float scale, int octaves = 4, float persistence = 0.5f);
  // Overwrites all of `target` (its own size and format win over the settings' size).
  static void Fill(Texture2D& target, const MaskSettings& settings);
  // Empty when usable, else a message naming the bad field.
  static std::string Validate(const MaskSettings& settings);
};

}  // namespace jw
