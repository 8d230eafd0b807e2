/*
 * Checks that the mask generator is repeatable, keeps to its coverage, softness and channel
 * settings, handles odd sizes and reports bad settings by field name. The reference namespace
 * computes the red channel again in a slow, direct way: octaves of gradient noise are summed, a
 * threshold is taken from the sorted values, and a smooth step around it turns noise into dirt.
 * One test then compares the generator with it bit by bit, so a change to the arithmetic on either
 * side, even a reordering, can break the match.
 */
#include "engine/render/MaskGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace jw {
namespace {

// Counts the pixels whose red is at least 0.5. The soft edge passes 0.5 at the coverage threshold,
// so at full strength the share follows the coverage whatever the softness. The texture must hold
// at least one pixel, or this divides zero by zero.
double DirtyShare(const Texture2D& t) {
  size_t dirty = 0;
  for (const Color& c : t.Pixels()) dirty += c.r >= 0.5f ? 1 : 0;
  return static_cast<double>(dirty) / static_cast<double>(t.Pixels().size());
}

TEST(MaskGeneratorTest, SameSettingsAndSeedGiveTheSamePixels) {
  MaskSettings s;
  s.width = 96;
  s.height = 64;
  s.seed = 42;
  const auto a = MaskGenerator::Generate(s);
  const auto b = MaskGenerator::Generate(s);
  EXPECT_EQ(a->GetPixels(), b->GetPixels());
  s.seed = 43;
  EXPECT_NE(MaskGenerator::Generate(s)->GetPixels(), a->GetPixels());
}

TEST(MaskGeneratorTest, KnownPixelsForASeedStayPut) {
  // Pins the generator: authored content relies on a seed giving the same mask in every build
  // (these rows were also checked unoptimised).
  MaskSettings s;
  s.width = 32;
  s.height = 32;
  s.seed = 7;
  // Without softness a pixel is either 0 or 1, so a row can be written down as a string of bits.
  s.softness = 0.0f;
  const auto t = MaskGenerator::Generate(s);
  const std::pair<int, const char*> rows[] = {
      {4, "11001111111111111111111100111111"},
      {16, "11011111111111111100001111111111"},
      {28, "11110000011111110000000011111111"},
  };
  for (const auto& [y, expected] : rows) {
    std::string bits;
    for (int x = 0; x < 32; ++x) bits += t->GetPixel(x, y).r > 0.5f ? '1' : '0';
    EXPECT_EQ(bits, expected) << "row " << y;
  }
  EXPECT_NEAR(DirtyShare(*t), s.coverage, 0.01);
}

TEST(MaskGeneratorTest, CoverageSetsTheDirtyShare) {
  for (const float coverage : {0.1f, 0.5f, 0.85f}) {
    MaskSettings s;
    s.width = s.height = 128;
    s.coverage = coverage;
    EXPECT_NEAR(DirtyShare(*MaskGenerator::Generate(s)), coverage, 0.01) << coverage;
  }
  MaskSettings all;
  all.width = all.height = 16;
  all.coverage = 1.0f;
  all.strength = 0.75f;
  const auto full = MaskGenerator::Generate(all);
  // The comparison is exact: at coverage 1 every pixel carries the strength itself, and at 0 every
  // pixel is 0, with no soft edge left in either.
  for (const Color& c : full->Pixels()) EXPECT_EQ(c.r, 0.75f);
  all.coverage = 0.0f;
  const auto none = MaskGenerator::Generate(all);
  for (const Color& c : none->Pixels()) EXPECT_EQ(c.r, 0.0f);
}

TEST(MaskGeneratorTest, SoftnessZeroGivesHardEdgesAndSoftnessGivesInBetweens) {
  MaskSettings s;
  s.width = s.height = 64;
  s.softness = 0.0f;
  const auto hard = MaskGenerator::Generate(s);
  for (const Color& c : hard->Pixels()) EXPECT_TRUE(c.r == 0.0f || c.r == 1.0f);
  s.softness = 0.5f;
  const auto soft = MaskGenerator::Generate(s);
  int between = 0;
  for (const Color& c : soft->Pixels()) between += (c.r > 0.05f && c.r < 0.95f) ? 1 : 0;
  // 64 * 64 / 20 is 204 in whole numbers, so at least 205 of the 4096 pixels must lie on the soft
  // edge.
  EXPECT_GT(between, 64 * 64 / 20);
}

TEST(MaskGeneratorTest, RedIsDirtAndOtherChannelsAreFixed) {
  MaskSettings s;
  s.width = 20;
  s.height = 10;
  const auto t = MaskGenerator::Generate(s);
  for (const Color& c : t->Pixels()) {
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_EQ(c.a, 1.0f);
    EXPECT_GE(c.r, 0.0f);
    EXPECT_LE(c.r, 1.0f);
  }
  s.alsoGreen = true;
  const auto green = MaskGenerator::Generate(s);
  for (const Color& c : green->Pixels()) EXPECT_EQ(c.g, c.r);
}

TEST(MaskGeneratorTest, AnySizeWorks) {
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {3, 7}, {257, 31}}) {
    MaskSettings s;
    s.width = w;
    s.height = h;
    const auto t = MaskGenerator::Generate(s);
    EXPECT_EQ(t->Width(), w);
    EXPECT_EQ(t->Height(), h);
  }
  Texture2D target(5, 9);
  MaskSettings s;  // its 256 x 256 is overridden by the target's own size
  MaskGenerator::Fill(target, s);
  // Fill must mark the whole 5 x 9 target as pending, not a rectangle of the size in the settings.
  EXPECT_EQ(target.PendingRect(), (RectInt{0, 0, 5, 9}));
}

TEST(MaskGeneratorTest, EightBitMaskIsTheFloatMaskRounded) {
  MaskSettings s;
  s.width = 96;
  s.height = 40;
  s.softness = 0.4f;
  for (const bool green : {false, true}) {
    s.alsoGreen = green;
    const auto asFloat = MaskGenerator::Generate(s);
    const auto as8 = MaskGenerator::Generate(s, TextureFormat::RGBA8);
    ASSERT_EQ(as8->Format(), TextureFormat::RGBA8);
    const auto rounded = asFloat->ConvertedTo(TextureFormat::RGBA8);
    // The three-iterator form takes its length from as8 alone; both textures come from the same
    // settings, so they are equally large.
    ASSERT_TRUE(std::equal(as8->Pixels32().begin(), as8->Pixels32().end(), rounded->Pixels32().begin()));
    EXPECT_EQ(as8->WrapMode(), TextureWrapMode::Clamp);
  }
}

// The generator evaluated the plain way, pixel by pixel (noise corners hashed at every pixel):
// the reference the generator's faster loop must match bit for bit.
namespace reference {

// Sixteen unit vectors, 22.5 degrees apart, starting at +X and turning towards +Y. With sixteen
// entries the low four bits of a hash pick one directly.
constexpr float kGrad[16][2] = {
    {1.0f, 0.0f},           {0.9238795f, 0.3826834f},  {0.7071068f, 0.7071068f},  {0.3826834f, 0.9238795f},
    {0.0f, 1.0f},           {-0.3826834f, 0.9238795f}, {-0.7071068f, 0.7071068f}, {-0.9238795f, 0.3826834f},
    {-1.0f, 0.0f},          {-0.9238795f, -0.3826834f}, {-0.7071068f, -0.7071068f}, {-0.3826834f, -0.9238795f},
    {0.0f, -1.0f},          {0.3826834f, -0.9238795f}, {0.7071068f, -0.7071068f}, {0.9238795f, -0.3826834f},
};

// Mixes a lattice corner and a seed into 32 bits. All steps are unsigned, so overflow wraps by
// definition and negative coordinates convert in a fixed way, which gives the same hash on every
// platform.
uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// Rises from 0 to 1 with zero slope and zero curvature at both ends, so neighbouring noise cells
// join without a visible crease. Fade(0.25) is about 0.104.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot product of the corner's gradient with the offset from that corner to the sample; it is 0
// when the sample sits on the corner.
float Corner(int32_t ix, int32_t iy, float dx, float dy, uint32_t seed) {
  const float* g = kGrad[Hash(ix, iy, seed) & 15u];
  return g[0] * dx + g[1] * dy;
}

// Gradient noise: the four corners of the sample's cell are blended along x, then along y. Floor,
// unlike a plain cast, also finds the right cell below zero. At x = 2.25 the cell is 2, the left
// corners see dx = 0.25 and the right ones -0.75.
float Noise(float x, float y, uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
  const float dx = x - fx, dy = y - fy;
  const float n00 = Corner(ix, iy, dx, dy, seed);
  const float n10 = Corner(ix + 1, iy, dx - 1.0f, dy, seed);
  const float n01 = Corner(ix, iy + 1, dx, dy - 1.0f, seed);
  const float n11 = Corner(ix + 1, iy + 1, dx - 1.0f, dy - 1.0f, seed);
  const float u = Fade(dx), v = Fade(dy);
  const float a = n00 + (n10 - n00) * u;
  const float b = n01 + (n11 - n01) * u;
  // With unit gradients the blend stays within about 0.707 of zero, so a factor of the square root
  // of 2 stretches it to about -1 to 1.
  return (a + (b - a) * v) * 1.4142135f;
}

float SmoothStep(float e0, float e1, float x) {
  // An edge of no width becomes a hard step, with a value equal to e0 counting as 1; this also
  // keeps the division below from dividing by zero.
  if (e1 <= e0) return x >= e0 ? 1.0f : 0.0f;
  float t = (x - e0) / (e1 - e0);
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return t * t * (3.0f - 2.0f * t);
}

// Red of every pixel, rows first.
std::vector<float> Red(const MaskSettings& s) {
  const int w = s.width, h = s.height;
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  // The longer side spans scale noise cells and both axes share the step, so cells stay square on
  // an oblong mask. For 97 x 31 at scale 3 one pixel is 3 / 97, about 0.031 of a cell.
  const float unit = std::max(s.scale, 1.0e-3f) / static_cast<float>(std::max(w, h));
  std::vector<float> value(n, 0.0f);
  float amplitude = 1.0f, frequency = 1.0f, total = 0.0f;
  for (int o = 0; o < std::clamp(s.octaves, 1, 10); ++o) {
    // Each octave hashes with a seed of its own, so the layers are not just scaled copies of one
    // pattern.
    const uint32_t seed = s.seed * 31u + static_cast<uint32_t>(o) * 0x632BE5ABu + 1u;
    const float f = unit * frequency;
    for (int y = 0; y < h; ++y) {
      // Adding 0.5 samples at pixel centres.
      const float fy = (static_cast<float>(y) + 0.5f) * f;
      for (int x = 0; x < w; ++x) value[y * w + x] += amplitude * Noise((static_cast<float>(x) + 0.5f) * f, fy, seed);
    }
    total += amplitude;
    amplitude *= std::clamp(s.persistence, 0.01f, 1.0f);
    frequency *= 2.0f;
  }
  // Dividing by the summed amplitudes keeps the range independent of the octave count. Four
  // octaves at persistence 0.5 add up to 1 + 0.5 + 0.25 + 0.125 = 1.875.
  for (float& v : value) v /= total;
  std::vector<float> sorted = value;
  // The rank below which pixels stay out of the covered share: 64 x 64 at coverage 0.7 gives 4096
  // * 0.3 = 1228.8, cut to 1228, leaving 2868 values at or above the threshold. The cap at n - 1
  // keeps coverage 0 inside the array.
  const size_t k = std::min(n - 1, static_cast<size_t>(static_cast<double>(n) * (1.0 - s.coverage)));
  // This reorders its input, so it works on a copy; value has to stay in pixel order.
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(k), sorted.end());
  const float threshold = sorted[k];
  const auto [lo, hi] = std::minmax_element(value.begin(), value.end());
  // Softness is relative to the spread of the noise: 0.5 gives an edge a quarter of that spread
  // wide, centred on the threshold. A 1 x 1 mask has no spread, so it falls back to the hard step.
  const float edge = std::clamp(s.softness, 0.0f, 1.0f) * (*hi - *lo) * 0.5f;
  for (float& v : value) v = std::clamp(s.strength, 0.0f, 1.0f) * SmoothStep(threshold - edge * 0.5f, threshold + edge * 0.5f, v);
  return value;
}

}  // namespace reference

TEST(MaskGeneratorTest, PixelsAreBitForBitThoseOfThePlainPerPixelNoise) {
  struct Case {
    int width, height;
    uint32_t seed;
    float scale;
    int octaves;
    float persistence, softness;
  };
  // Square and not, odd sizes, cells wider than the mask and a pixel or less wide, many octaves.
  const Case cases[] = {
      {64, 64, 1, 4.0f, 4, 0.5f, 0.15f},   {97, 31, 42, 3.0f, 5, 0.6f, 0.3f}, {13, 200, 7, 0.5f, 1, 0.5f, 0.0f},
      {128, 96, 99, 40.0f, 6, 0.8f, 0.5f}, {50, 50, 5, 200.0f, 3, 1.0f, 1.0f}, {256, 8, 12345, 8.0f, 10, 0.3f, 0.2f},
      {1, 1, 3, 4.0f, 4, 0.5f, 0.15f},
  };
  for (const Case& c : cases) {
    MaskSettings s;
    s.width = c.width;
    s.height = c.height;
    s.seed = c.seed;
    s.scale = c.scale;
    s.octaves = c.octaves;
    s.persistence = c.persistence;
    s.softness = c.softness;
    // Coverage stays away from 0 and 1, where the generator gives a flat mask but the reference
    // would still put its threshold on the lowest or highest noise value.
    s.coverage = 0.7f;
    const std::vector<float> expected = reference::Red(s);
    const std::vector<Color> pixels = MaskGenerator::Generate(s)->GetPixels();
    ASSERT_EQ(pixels.size(), expected.size());
    size_t differing = 0;
    // Comparing the bytes is stricter than ==, since it also tells -0 from 0. Counting the
    // mismatches gives one failure per case instead of one per pixel.
    for (size_t i = 0; i < pixels.size(); ++i) differing += std::memcmp(&pixels[i].r, &expected[i], sizeof(float)) != 0 ? 1 : 0;
    EXPECT_EQ(differing, 0u) << c.width << " x " << c.height << " seed " << c.seed << " scale " << c.scale;
  }
}

TEST(MaskGeneratorTest, ValidateNamesTheBadField) {
  struct Case {
    void (*edit)(MaskSettings&);
    const char* field;
  };
  // Each edit spoils one field. The NaN is worth its own case because it is neither below a
  // minimum nor above a maximum, so a check written only with those two comparisons would let it
  // pass.
  const Case cases[] = {
      {[](MaskSettings& s) { s.width = 0; }, "width"},
      {[](MaskSettings& s) { s.height = -4; }, "height"},
      {[](MaskSettings& s) { s.coverage = 1.5f; }, "coverage"},
      {[](MaskSettings& s) { s.softness = -0.1f; }, "softness"},
      {[](MaskSettings& s) { s.scale = 0.0f; }, "scale"},
      {[](MaskSettings& s) { s.octaves = 0; }, "octaves"},
      {[](MaskSettings& s) { s.persistence = 2.0f; }, "persistence"},
      {[](MaskSettings& s) { s.strength = std::nanf(""); }, "strength"},
  };
  for (const Case& c : cases) {
    MaskSettings s;
    c.edit(s);
    const std::string e = MaskGenerator::Validate(s);
    // rfind from position 0 matches only at the start, so the message has to begin with the field
    // name.
    EXPECT_EQ(e.rfind(c.field, 0), 0u) << e;
  }
  EXPECT_EQ(MaskGenerator::Validate(MaskSettings{}), "");
}

}  // namespace
}  // namespace jw
