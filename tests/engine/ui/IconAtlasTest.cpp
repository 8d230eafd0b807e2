/*
 * Draws atlases from a small set of shape functions and checks the result at byte level: the file
 * round trip, the cell layout and edges, lookup by name, the empty set and the mip chain. TestSet
 * supplies the same three shapes to the tests that need pictures, and PixelAt turns a texel
 * position into a place in the RGBA bytes. Most tests draw an atlas of their own; the mip test
 * installs its set with SetIcons and reads the process-wide one through Shared, so that state
 * outlives the test.
 */
#include "engine/ui/IconAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

// Three plain pictures: a red disc, a white bar and a half-transparent ring.
IconSet TestSet(uint32_t version = 3) {
  // The version is a parameter so that a test can ask for the same shapes under another number: a
  // file written from version 3 must not be read for version 4.
  IconSet set;
  set.version = version;
  // A distance below zero is inside the shape. The order matters: the tests expect "disc" in the
  // first cell and "bar" in the second, and rename shapes[1]. The ring takes points within 0.1 of
  // radius 0.6, so its middle, at distance -0.6, stays clear.
  set.shapes = {
      {"disc", [](icon::Point p) { return icon::Circle(p, {0, 0}, 0.5f) < 0 ? Color{1, 0, 0, 1} : Color::Clear(); }},
      {"bar", [](icon::Point p) { return icon::Box(p, {0, 0}, {0.8f, 0.2f}) < 0 ? Color::White() : Color::Clear(); }},
      {"ring", [](icon::Point p) { return std::abs(icon::Circle(p, {0, 0}, 0.6f)) < 0.1f ? Color{1, 1, 1, 0.5f} : Color::Clear(); }},
  };
  return set;
}

const uint8_t* PixelAt(const IconAtlas& atlas, int x, int y) {
  // Four bytes a pixel, row after row. The cast comes first so that the product is computed in
  // size_t and not in int. There is no bounds check, and the pointer is good only while the atlas
  // lives.
  return &atlas.Pixels()[(static_cast<size_t>(y) * atlas.Width() + x) * 4];
}

// The file the web page reads gives back the drawn pixels; a damaged, cut or foreign file is
// none (the atlas is then drawn), and so is a missing one or one of another set.
TEST(IconAtlasTest, AKeptFileReadsBackTheDrawnAtlasAndDamagedFilesAreNone) {
  const jw::test::TempFolder temp;
  const std::filesystem::path file = temp.Path() / "interface-icons.bin";
  const IconAtlas drawn(TestSet());
  ASSERT_TRUE(drawn.Write(file));
  const auto back = IconAtlas::Read(file, TestSet());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Width(), drawn.Width());
  EXPECT_EQ(back->Height(), drawn.Height());
  EXPECT_EQ(back->Pixels(), drawn.Pixels());
  EXPECT_EQ(back->Names(), drawn.Names());
  // The file is whole here, so the version alone has to turn it down.
  EXPECT_FALSE(IconAtlas::Read(file, TestSet(4)).has_value()) << "a newer version of the pictures";
  // Same version and same number of shapes: one changed name is enough to make the kept file
  // unusable.
  IconSet renamed = TestSet();
  renamed.shapes[1].name = "stick";
  EXPECT_FALSE(IconAtlas::Read(file, renamed).has_value()) << "another layout";

  struct Damage {
    const char* name;
    void (*apply)(const std::filesystem::path&);
  };
  const Damage damages[] = {
      {"one bit flipped", [](const std::filesystem::path& f) { jw::test::FlipBits(f, 1000, 0x01); }},
      {"cut short", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, std::filesystem::file_size(f) - 1); }},
      {"empty", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 0); }},
      {"missing", [](const std::filesystem::path& f) { std::filesystem::remove(f); }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    // Written anew for each row, so that a row damages a whole file and not what the row before
    // left behind.
    ASSERT_TRUE(drawn.Write(file));
    d.apply(file);
    EXPECT_FALSE(IconAtlas::Read(file, TestSet()).has_value());
  }
}

// Each picture in its own cell, in order; edges anti-aliased, their colour straight (not
// darkened by the coverage).
TEST(IconAtlasTest, EachPictureIsPaintedIntoItsCellWithSoftEdges) {
  const IconAtlas atlas(TestSet());
  // The width is the full kColumns cells although only three are filled; the height grows by rows,
  // and three shapes need one.
  EXPECT_EQ(atlas.Width(), IconAtlas::kCell * IconAtlas::kColumns);
  EXPECT_EQ(atlas.Height(), IconAtlas::kCell);
  const auto disc = atlas.Find("disc");
  const auto bar = atlas.Find("bar");
  ASSERT_TRUE(disc && bar);
  EXPECT_EQ(disc->x, 0);
  EXPECT_EQ(bar->x, IconAtlas::kCell);
  // The shapes are drawn around {0, 0}, which falls in the middle of the cell, half a cell from
  // its corner.
  const int c = IconAtlas::kCell / 2;
  const uint8_t* centre = PixelAt(atlas, disc->x + c, disc->y + c);
  EXPECT_EQ(centre[0], 255);
  EXPECT_EQ(centre[1], 0);
  EXPECT_EQ(centre[3], 255);
  EXPECT_EQ(PixelAt(atlas, disc->x + 2, disc->y + 2)[3], 0);
  // The middle row crosses the disc's outline twice, so at least two pixels are partly covered.
  // Their red must still be 255: with colour multiplied by coverage, a half-covered pixel would
  // read about 128.
  int soft = 0;
  for (int x = disc->x; x < disc->x + IconAtlas::kCell; ++x) {
    const uint8_t* p = PixelAt(atlas, x, disc->y + c);
    if (p[3] > 0 && p[3] < 255) {
      ++soft;
      EXPECT_EQ(p[0], 255) << x;
    }
  }
  EXPECT_GE(soft, 2);  // one on each side
  // Green tells the white bar from the red disc, whose green is 0.
  EXPECT_EQ(PixelAt(atlas, bar->x + c, bar->y + c)[1], 255);
  const auto ring = atlas.Find("ring");
  ASSERT_TRUE(ring);
  EXPECT_EQ(PixelAt(atlas, ring->x + c, ring->y + c)[3], 0);
}

TEST(IconAtlasTest, NamesMatchWithPrefixesAndAnyCase) {
  const IconAtlas atlas(TestSet());
  const auto plain = atlas.Find("bar");
  ASSERT_TRUE(plain);
  for (const char* alias : {"Bar", "icon_bar", "Icon_Bar", "icon/bar", "ui/BAR"}) {
    const auto found = atlas.Find(alias);
    ASSERT_TRUE(found) << alias;
    EXPECT_EQ(found->x, plain->x) << alias;
    EXPECT_EQ(found->y, plain->y) << alias;
  }
  // A prefix may be dropped, but what remains has to match the whole name, not just begin with it.
  EXPECT_FALSE(atlas.Find("bars"));
  EXPECT_FALSE(atlas.Find(""));
}

TEST(IconAtlasTest, AnEmptySetIsOneClearRowWithNoNames) {
  // Even without shapes the atlas keeps one row of cells, so its size is never zero and it still
  // has a mip level.
  const IconAtlas atlas(IconSet{});
  EXPECT_EQ(atlas.Height(), IconAtlas::kCell);
  EXPECT_TRUE(std::all_of(atlas.Pixels().begin(), atlas.Pixels().end(), [](uint8_t v) { return v == 0; }));
  EXPECT_FALSE(atlas.Find("disc"));
  EXPECT_FALSE(atlas.MipLevels().empty());
}

TEST(IconAtlasTest, MipLevelsHalveDownToOnePixelWithABoxFilter) {
  // The set is installed before Shared is first asked for here, since the test then looks for
  // "ring" in that atlas.
  IconAtlas::SetIcons(TestSet());
  const IconAtlas& atlas = IconAtlas::Shared();
  EXPECT_EQ(&atlas, &IconAtlas::Shared());  // one drawing per process
  ASSERT_TRUE(atlas.Find("ring"));
  const auto levels = atlas.MipLevels();
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels[0], atlas.Pixels());
  int w = atlas.Width(), h = atlas.Height();
  for (size_t i = 1; i < levels.size(); ++i) {
    // Sides halve rounding down but stop at 1, so a 4 x 1 level is followed by 2 x 1 and then 1 x
    // 1.
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    ASSERT_EQ(levels[i].size(), static_cast<size_t>(nw) * nh * 4) << "level " << i;
    // One texel of each level: the rounded mean of the four below it.
    const auto& src = levels[i - 1];
    const auto at = [&](int x, int y, int c) { return static_cast<int>(src[(static_cast<size_t>(y) * w + x) * 4 + c]); };
    // The second column and row are clamped to the source. When it is one row high, y and y1 are
    // both 0 and that row counts twice in the mean.
    const int x = nw / 2, y = nh / 2, x1 = std::min(2 * x + 1, w - 1), y1 = std::min(2 * y + 1, h - 1);
    for (int c = 0; c < 4; ++c) {
      // Adding 2 before dividing by 4 rounds to nearest: a sum of 6 gives 2, a sum of 5 gives 1.
      const int mean = (at(2 * x, 2 * y, c) + at(x1, 2 * y, c) + at(2 * x, y1, c) + at(x1, y1, c) + 2) / 4;
      EXPECT_EQ(levels[i][(static_cast<size_t>(y) * nw + x) * 4 + c], mean) << "level " << i;
    }
    // Updated only after the comparison, because `at` captures w by reference and needs the width
    // of the source level until then.
    w = nw;
    h = nh;
  }
  // Catches a chain that ends before the last 1 x 1 level.
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
}

}  // namespace
}  // namespace jw
