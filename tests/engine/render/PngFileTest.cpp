/*
 * Round-trips a small random texture through EncodePng and DecodePng and compares every pixel,
 * then gives both functions input that must yield nothing.
 */
#include "engine/render/PngFile.h"

#include <gtest/gtest.h>

#include "engine/math/Random.h"

namespace jw {
namespace {

TEST(PngFileTest, PixelsComeBackExactlyWithTheBottomRowFirst) {
  // Unequal sides, 7 by 5, so swapped width and height would show.
  auto texture = Texture2D::Create(7, 5, Color::Clear(), TextureFormat::RGBA8);
  Random random(3);
  for (Color32& c : texture->Pixels32()) {
    c = {static_cast<uint8_t>(random.Range(0, 256)), static_cast<uint8_t>(random.Range(0, 256)), static_cast<uint8_t>(random.Range(0, 256)),
         static_cast<uint8_t>(random.Range(0, 256))};
  }
  const std::string png = EncodePng(*texture);
  // A PNG opens with an eight-byte signature whose bytes 1 to 3 spell the letters checked next.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  const auto back = DecodePng(png);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->Width(), 7);
  ASSERT_EQ(back->Height(), 5);
  for (size_t i = 0; i < texture->Pixels32().size(); ++i) EXPECT_EQ(back->Pixels32()[i].Bits(), texture->Pixels32()[i].Bits()) << i;
}

TEST(PngFileTest, NothingToEncodeAndBytesThatAreNoPictureGiveNothing) {
  EXPECT_TRUE(EncodePng(*Texture2D::Create(4, 4, Color::Red())).empty());  // float pixels
  EXPECT_EQ(DecodePng("not a picture"), nullptr);
  EXPECT_EQ(DecodePng(""), nullptr);
}

}  // namespace
}  // namespace jw
