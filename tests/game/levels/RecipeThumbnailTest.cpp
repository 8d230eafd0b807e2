/*
 * Renders small recipe pictures in memory and reads their pixels back. The recipes are one
 * coloured box, so the checks can rest on the centre, the corners and the share of covered pixels
 * instead of a stored image. A recipe that gives nothing to draw must yield a null texture.
 */
#include "game/levels/RecipeThumbnail.h"

#include <gtest/gtest.h>

namespace {

ObjectRecipe OneBox(jw::Color color) {
  ObjectRecipe r;
  r.id = "box";
  PartRecipe p;
  p.objectName = "Box";
  p.shape.kind = jw::ShapeKind::Box;
  p.mesh = jw::MeshBuilder::Build(p.shape);
  p.color = color;
  r.parts.push_back(p);
  return r;
}

TEST(RecipeThumbnailTest, DrawsTheObjectInItsColourOnAClearBackground) {
  const auto tex = RecipeThumbnail::Render(OneBox(jw::Color::Red()), 32);
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->Width(), 32);
  EXPECT_EQ(tex->Format(), jw::TextureFormat::RGBA8);  // as the interface samples it, a quarter of float
  const jw::Color centre = tex->GetPixel(16, 16);
  EXPECT_EQ(centre.a, 1.0f);
  EXPECT_GT(centre.r, 0.4f);
  EXPECT_EQ(centre.g, 0.0f);
  EXPECT_EQ(tex->GetPixel(0, 0), jw::Color::Clear());
  EXPECT_EQ(tex->GetPixel(31, 31), jw::Color::Clear());
  int covered = 0;
  for (const jw::Color& c : tex->GetPixels()) covered += c.a > 0.0f ? 1 : 0;
  // A third of 32 x 32 is 341 of the 1024 pixels.
  EXPECT_GT(covered, 32 * 32 / 3);  // fitted to the picture, not a speck
}

TEST(RecipeThumbnailTest, LitFacesDifferSoTheShapeReads) {
  const auto tex = RecipeThumbnail::Render(OneBox(jw::Color::White()), 64);
  float lo = 1.0f, hi = 0.0f;
  for (const jw::Color& c : tex->GetPixels()) {
    // Background and half-covered edge pixels are skipped; their low red would widen the range
    // without any difference in lighting.
    if (c.a < 1.0f) continue;
    lo = std::min(lo, c.r);
    hi = std::max(hi, c.r);
  }
  EXPECT_GT(hi - lo, 0.1f);
}

TEST(RecipeThumbnailTest, NothingToDrawGivesNone) {
  ObjectRecipe empty;
  EXPECT_EQ(RecipeThumbnail::Render(empty), nullptr);
  ObjectRecipe unbuilt = OneBox(jw::Color::Red());
  // The part stays in the list, so a null mesh counts the same as having no parts.
  unbuilt.parts[0].mesh = nullptr;
  EXPECT_EQ(RecipeThumbnail::Render(unbuilt), nullptr);
}

}  // namespace
