#include "engine/render/MaskGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace jw {
namespace {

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
    ASSERT_TRUE(std::equal(as8->Pixels32().begin(), as8->Pixels32().end(), rounded->Pixels32().begin()));
    EXPECT_EQ(as8->WrapMode(), TextureWrapMode::Clamp);
  }
}

TEST(MaskGeneratorTest, ValidateNamesTheBadField) {
  struct Case {
    void (*edit)(MaskSettings&);
    const char* field;
  };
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
    EXPECT_EQ(e.rfind(c.field, 0), 0u) << e;
  }
  EXPECT_EQ(MaskGenerator::Validate(MaskSettings{}), "");
}

}  // namespace
}  // namespace jw
