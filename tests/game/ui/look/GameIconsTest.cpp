/*
 * Draws the icon atlas and judges it by its pixels: each listed icon must be present, neither
 * nearly empty nor a filled square, and unlike the others in shape. Stats reduces a cell to its
 * coverage and mean colour, which the tests compare with loose limits instead of stored images.
 */
#include "game/ui/look/GameIcons.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using jw::IconAtlas;
using jw::IconRegion;

// Share of opaque pixels and the mean colour of one icon cell.
struct CellStats {
  double coverage = 0;
  double r = 0, g = 0, b = 0;
};

// Pixels are four bytes each, row by row. Only those with alpha above 128 count, so soft edges
// don't pull the mean colour. Colours come out from 0 to 1, and stay 0 for an empty cell.
CellStats Stats(const IconAtlas& atlas, const IconRegion& region) {
  CellStats s;
  double covered = 0;
  for (int y = region.y; y < region.y + region.size; ++y) {
    for (int x = region.x; x < region.x + region.size; ++x) {
      const uint8_t* p = &atlas.Pixels()[(static_cast<size_t>(y) * atlas.Width() + x) * 4];
      if (p[3] > 128) {
        covered += 1;
        s.r += p[0];
        s.g += p[1];
        s.b += p[2];
      }
    }
  }
  s.coverage = covered / (region.size * region.size);
  if (covered > 0) {
    s.r /= covered * 255;
    s.g /= covered * 255;
    s.b /= covered * 255;
  }
  return s;
}

TEST(GameIconsTest, EveryIconIsDrawnAndDistinct) {
  const IconAtlas atlas(look::GameIcons());
  const std::vector<std::string> expected = {"coin", "gem", "lock", "gear", "back", "water", "rotate",
                                             "crouch", "eye", "pause", "star", "hand", "crosshair", "circle",
                                             "spraygun"};
  EXPECT_EQ(atlas.Names(), expected);
  std::set<std::vector<uint8_t>> seen;
  for (const std::string& name : expected) {
    const auto region = atlas.Find(name);
    ASSERT_TRUE(region.has_value()) << name;
    const CellStats s = Stats(atlas, *region);
    EXPECT_GT(s.coverage, 0.04) << name;
    EXPECT_LT(s.coverage, 0.95) << name;  // a shape, not a filled square
    // The on/off pattern of every fourth pixel each way; colour plays no part, so a recoloured
    // copy counts as a duplicate.
    std::vector<uint8_t> alpha;
    for (int y = region->y; y < region->y + region->size; y += 4) {
      for (int x = region->x; x < region->x + region->size; x += 4) {
        alpha.push_back(atlas.Pixels()[(static_cast<size_t>(y) * atlas.Width() + x) * 4 + 3] > 128);
      }
    }
    EXPECT_TRUE(seen.insert(alpha).second) << name << " looks like another icon";
  }
}

TEST(GameIconsTest, CoinAndStarAreGoldGemIsBlueOthersTintable) {
  const IconAtlas atlas(look::GameIcons());
  const CellStats coin = Stats(atlas, *atlas.Find("coin"));
  // On the 0 to 1 scale, 0.4 is 102 of 255 levels.
  EXPECT_GT(coin.r, coin.b + 0.4);
  const CellStats star = Stats(atlas, *atlas.Find("star"));
  EXPECT_GT(star.r, star.b + 0.4);
  const CellStats gem = Stats(atlas, *atlas.Find("gem"));
  EXPECT_GT(gem.b, gem.r + 0.3);
  const CellStats gear = Stats(atlas, *atlas.Find("gear"));
  // Near-white pixels let a multiplied tint show as its own colour.
  EXPECT_GT(gear.r, 0.99);
  EXPECT_GT(gear.b, 0.99);
}

}  // namespace
