/*
 * Checks the drawn icon atlas by its pixels: that the listed icons exist, differ and have the
 * expected colours, that names resolve, that a written file reads back equal or is refused when
 * damaged, and that the mip chain is a box filter. Stats turns an icon's cell into coverage and
 * mean colour for the drawing tests. Panel radii by name are checked here as well.
 */
#include "engine/gl/IconAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/gl/UiRenderer.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

// Share of opaque pixels and the mean colour of one icon cell.
struct CellStats {
  // Both coverage and the colour means run from 0 to 1; the means count opaque pixels alone.
  double coverage = 0;
  double r = 0, g = 0, b = 0;
};

CellStats Stats(const IconAtlas& atlas, const IconRegion& region) {
  CellStats s;
  double covered = 0;
  for (int y = region.y; y < region.y + region.size; ++y) {
    for (int x = region.x; x < region.x + region.size; ++x) {
      // Four bytes per pixel, row after row, with alpha last. The cast makes the index arithmetic
      // size_t before it is multiplied.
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
  // A cell without opaque pixels would divide by zero; its colour stays 0.
  if (covered > 0) {
    // Dividing by the count gives the mean byte, and by 255 the range 0 to 1: 100 pixels summing
    // to 25500 give 1.0.
    s.r /= covered * 255;
    s.g /= covered * 255;
    s.b /= covered * 255;
  }
  return s;
}

// The file the web page reads gives back the drawn pixels; a damaged, cut or foreign file is
// none (the atlas is then drawn), and so is a missing one.
TEST(IconAtlasTest, AKeptFileReadsBackTheDrawnAtlasAndDamagedFilesAreNone) {
  const jw::test::TempFolder temp;
  const std::filesystem::path& folder = temp.Path();
  const std::filesystem::path file = folder / "interface-icons.bin";
  const IconAtlas drawn;
  ASSERT_TRUE(drawn.Write(file));
  const auto back = IconAtlas::Read(file);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Width(), drawn.Width());
  EXPECT_EQ(back->Height(), drawn.Height());
  EXPECT_EQ(back->Pixels(), drawn.Pixels());

  struct Damage {
    const char* name;
    // A plain function pointer is enough, as the damaging lambdas capture nothing.
    void (*apply)(const std::filesystem::path&);
  };
  const Damage damages[] = {
      {"one bit flipped", [](const std::filesystem::path& f) { jw::test::FlipBits(f, 1000, 0x01); }},
      {"another version", [](const std::filesystem::path& f) {
         std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
         // The version is changed through its byte at offset 4; the rest of the file stays as
         // written.
         s.seekp(4);
         s.put(static_cast<char>(IconAtlas::kVersion + 1));
       }},
      {"cut short", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, std::filesystem::file_size(f) - 1); }},
      {"empty", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 0); }},
      {"missing", [](const std::filesystem::path& f) { std::filesystem::remove(f); }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    // Written afresh for each case, so one damage does not hide behind the one before.
    ASSERT_TRUE(drawn.Write(file));
    d.apply(file);
    EXPECT_FALSE(IconAtlas::Read(file).has_value());
  }
}

TEST(IconAtlasTest, EveryIconIsDrawnAndDistinct) {
  const IconAtlas atlas;
  const std::vector<std::string> expected = {"coin", "gem", "lock", "gear", "back", "water", "rotate",
                                             "crouch", "eye", "pause", "star", "hand", "crosshair"};
  std::set<std::vector<uint8_t>> seen;
  for (const std::string& name : expected) {
    const auto region = atlas.Find(name);
    ASSERT_TRUE(region.has_value()) << name;
    const CellStats s = Stats(atlas, *region);
    EXPECT_GT(s.coverage, 0.04) << name;
    EXPECT_LT(s.coverage, 0.95) << name;  // a shape, not a filled square
    // A fingerprint of the shape: each fourth pixel both ways, as 1 for opaque and 0 for not.
    // Colour is left out, so two icons differing just in colour would count as alike.
    std::vector<uint8_t> alpha;
    for (int y = region->y; y < region->y + region->size; y += 4) {
      for (int x = region->x; x < region->x + region->size; x += 4) {
        alpha.push_back(atlas.Pixels()[(static_cast<size_t>(y) * atlas.Width() + x) * 4 + 3] > 128);
      }
    }
    // Inserting into the set reports false when an equal fingerprint is already there.
    EXPECT_TRUE(seen.insert(alpha).second) << name << " looks like another icon";
  }
}

TEST(IconAtlasTest, CoinAndStarAreGoldGemIsBlueOthersTintable) {
  const IconAtlas atlas;
  const CellStats coin = Stats(atlas, *atlas.Find("coin"));
  EXPECT_GT(coin.r, coin.b + 0.4);
  const CellStats star = Stats(atlas, *atlas.Find("star"));
  EXPECT_GT(star.r, star.b + 0.4);
  const CellStats gem = Stats(atlas, *atlas.Find("gem"));
  EXPECT_GT(gem.b, gem.r + 0.3);
  const CellStats gear = Stats(atlas, *atlas.Find("gear"));
  // Red and blue near full mean the icon is drawn white, so multiplying by a tint gives the tint
  // itself.
  EXPECT_GT(gear.r, 0.99);
  EXPECT_GT(gear.b, 0.99);
}

TEST(IconAtlasTest, NamesMatchWithPrefixesAndAnyCase) {
  const IconAtlas atlas;
  const auto plain = atlas.Find("coin");
  ASSERT_TRUE(plain);
  for (const char* alias : {"Coin", "icon_coin", "Icon_Coin", "icon/coin", "ui/COIN"}) {
    const auto found = atlas.Find(alias);
    ASSERT_TRUE(found) << alias;
    EXPECT_EQ(found->x, plain->x) << alias;
    EXPECT_EQ(found->y, plain->y) << alias;
  }
  // The whole name must match once a prefix is removed; a longer name starting with a known one
  // does not.
  EXPECT_FALSE(atlas.Find("coins"));
  EXPECT_FALSE(atlas.Find(""));
}

TEST(IconAtlasTest, PanelNamesGiveRadii) {
  EXPECT_EQ(UiRenderer::PanelRadius("rounded"), 24.0f);
  EXPECT_EQ(UiRenderer::PanelRadius("Panel"), 24.0f);
  EXPECT_EQ(UiRenderer::PanelRadius("rounded:10"), 10.0f);
  EXPECT_GT(UiRenderer::PanelRadius("pill"), 1000.0f);
  // A negative radius tells that the name is no panel.
  EXPECT_LT(UiRenderer::PanelRadius("coin"), 0.0f);
}

TEST(IconAtlasTest, MipLevelsHalveDownToOnePixelWithABoxFilter) {
  const IconAtlas& atlas = IconAtlas::Shared();
  EXPECT_EQ(&atlas, &IconAtlas::Shared());  // one drawing per process
  const auto levels = atlas.MipLevels();
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels[0], atlas.Pixels());
  int w = atlas.Width(), h = atlas.Height();
  for (size_t i = 1; i < levels.size(); ++i) {
    // Halving rounds down but stops at 1, so a side that reaches 1 first stays there while the
    // other goes on shrinking.
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    ASSERT_EQ(levels[i].size(), static_cast<size_t>(nw) * nh * 4) << "level " << i;
    // One texel of each level: the rounded mean of the four below it.
    const auto& src = levels[i - 1];
    const auto at = [&](int x, int y, int c) { return static_cast<int>(src[(static_cast<size_t>(y) * w + x) * 4 + c]); };
    // The second column and row are clamped to the edge. When the upper level is one pixel wide, 2
    // * x + 1 would lie outside, and its only column is counted twice.
    const int x = nw / 2, y = nh / 2, x1 = std::min(2 * x + 1, w - 1), y1 = std::min(2 * y + 1, h - 1);
    for (int c = 0; c < 4; ++c) {
      // Adding 2 before dividing by 4 rounds to nearest: a sum of 11 gives 3, where plain division
      // gives 2.
      const int mean = (at(2 * x, 2 * y, c) + at(x1, 2 * y, c) + at(2 * x, y1, c) + at(x1, y1, c) + 2) / 4;
      EXPECT_EQ(levels[i][(static_cast<size_t>(y) * nw + x) * 4 + c], mean) << "level " << i;
    }
    // Changed last, because the pixel lookup above reads w by reference and needs the upper
    // level's width.
    w = nw;
    h = nh;
  }
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
}

}  // namespace
}  // namespace jw
