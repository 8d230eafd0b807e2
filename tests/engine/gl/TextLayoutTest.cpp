// Text widths and layout on the real font (DejaVu Sans through fontconfig), no GL context.
#include "engine/gl/TextLayout.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/gl/FreeTypeTextMeasurer.h"

namespace jw {
namespace {

// The tests share one atlas, so glyphs cached by one test are still there for the next. A test
// that counts cached glyphs or reads the dirty rectangle therefore needs an atlas of its own, as
// the caching test below has.
class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    atlas = std::make_shared<GlyphAtlas>(1024);
    std::string error;
    // A fatal assertion returns from the function it stands in, which is why loading sits in a
    // void function; the error text is printed with the failure.
    ASSERT_TRUE(atlas->Load(error)) << error;
  }
  // Drops the suite's reference here rather than leaving it to the destruction of statics at
  // program exit.
  static void TearDownTestSuite() { atlas.reset(); }
  static inline std::shared_ptr<GlyphAtlas> atlas;
};

TEST_F(TextLayoutTest, FindsDejaVuThroughFontconfig) {
  EXPECT_NE(atlas->FontFile().find("DejaVuSans"), std::string::npos) << atlas->FontFile();
}

TEST_F(TextLayoutTest, WidthIsTheSumOfAdvancesWithKerning) {
  const float w = TextLayout::MeasureWidth(*atlas, "Roof", 64.0f);
  float sum = 0.0f;
  const uint32_t chars[] = {'R', 'o', 'o', 'f'};
  // Kerning belongs to a pair, so it is added from the second letter on: four advances but three
  // kernings for "Roof".
  for (size_t i = 0; i < 4; ++i) {
    sum += atlas->Glyph(chars[i], 64).advance;
    if (i > 0) sum += atlas->Kerning(chars[i - 1], chars[i], 64);
  }
  EXPECT_NEAR(w, sum, 0.01f);
  // DejaVu Sans: wide letters are wider than narrow ones, and "AV" kerns tighter than A + V.
  EXPECT_GT(TextLayout::MeasureWidth(*atlas, "WWW", 40.0f), TextLayout::MeasureWidth(*atlas, "iii", 40.0f) * 2.0f);
  // Each single letter is measured without a neighbour, so the right side holds no kerning and the
  // difference is the pair's alone.
  EXPECT_LT(TextLayout::MeasureWidth(*atlas, "AV", 64.0f),
            TextLayout::MeasureWidth(*atlas, "A", 64.0f) + TextLayout::MeasureWidth(*atlas, "V", 64.0f));
}

TEST_F(TextLayoutTest, WidthScalesLinearlyWithSize) {
  const float small = TextLayout::MeasureWidth(*atlas, "Front Left Wheel 46%", 20.0f);
  const float large = TextLayout::MeasureWidth(*atlas, "Front Left Wheel 46%", 80.0f);
  // Makes sure there is a real width to divide by; the ratio below is then 80 / 20 = 4, with a
  // little room for rounding.
  EXPECT_GT(small, 100.0f);
  EXPECT_NEAR(large / small, 4.0f, 0.02f);
}

TEST_F(TextLayoutTest, MeasurerAgreesWithTheDrawnLayout) {
  FreeTypeTextMeasurer measurer(atlas);
  // At scale 0.5 a size of 24 is drawn at 12 pixels, so the drawn width is divided by 0.5 before
  // it is compared. The tolerance is one percent, as it has to grow with the width.
  for (float size : {24.0f, 36.0f, 60.0f}) {
    const float measured = measurer.MeasureWidth("Bonnet 100%", size);
    TextStyle style;
    style.fontSize = size;
    style.wrap = false;
    // Drawn at a canvas scale of 0.5: pixels = canvas units x 0.5.
    const TextLayoutResult drawn = TextLayout::Layout(*atlas, "Bonnet 100%", style, 0, 0, 0.5f);
    EXPECT_NEAR(drawn.width / 0.5f, measured, measured * 0.01f) << size;
  }
  EXPECT_GT(measurer.LineHeight(36.0f), 36.0f);
  EXPECT_EQ(measurer.SpriteWidth(36.0f), 36.0f);
  // The default measurer's simple metric differs: the real font is in use.
  EXPECT_NE(measurer.MeasureWidth("iiii", 36.0f), DefaultTextMeasurer().MeasureWidth("iiii", 36.0f));
}

TEST_F(TextLayoutTest, ColourTagsColourGlyphsAndAddNoWidth) {
  TextStyle style;
  style.fontSize = 40.0f;
  style.color = Color::White();
  style.wrap = false;
  const auto plain = TextLayout::Layout(*atlas, "ab", style, 0, 0);
  const auto tagged = TextLayout::Layout(*atlas, "a<color=#FF0000>b</color>", style, 0, 0);
  EXPECT_NEAR(plain.width, tagged.width, 0.01f);
  // One quad for each letter shows that the tags themselves draw nothing, and makes index 1 the
  // "b" inside the tag.
  ASSERT_EQ(tagged.quads.size(), 2u);
  EXPECT_EQ(tagged.quads[0].color, Color::White());
  EXPECT_FLOAT_EQ(tagged.quads[1].color.r, 1.0f);
  EXPECT_FLOAT_EQ(tagged.quads[1].color.g, 0.0f);
}

TEST_F(TextLayoutTest, SpriteTagIsOneFontSizeWide) {
  TextStyle style;
  style.fontSize = 50.0f;
  style.wrap = false;
  const auto withSprite = TextLayout::Layout(*atlas, "x<sprite name=\"coin\">x", style, 0, 0);
  const auto without = TextLayout::Layout(*atlas, "xx", style, 0, 0);
  // Both strings hold the same two letters, so the difference is the sprite's own advance; the
  // unit of tolerance leaves room for small changes in spacing.
  EXPECT_NEAR(withSprite.width - without.width, 50.0f, 1.0f);
  int sprites = 0;
  for (const auto& q : withSprite.quads) {
    // The letters have quads in the same list, so the sprite is found by its name.
    if (q.sprite == "coin") {
      ++sprites;
      EXPECT_FLOAT_EQ(q.w, 50.0f);
    }
  }
  EXPECT_EQ(sprites, 1);
}

TEST_F(TextLayoutTest, WrapsAtSpacesInsideTheWidth) {
  TextStyle style;
  style.fontSize = 40.0f;
  style.wrap = true;
  const float one = TextLayout::MeasureWidth(*atlas, "Rear Bumper", 40.0f);
  // The width holds "Rear Bumper" and 5 units more, too little for a third word, so the break
  // falls at the middle space and gives two equal lines.
  const auto laid = TextLayout::Layout(*atlas, "Rear Bumper Rear Bumper", style, one + 5.0f, 200.0f);
  EXPECT_EQ(laid.lines, 2);
  EXPECT_LE(laid.width, one + 5.0f);
  const auto unwrapped = TextLayout::Layout(*atlas, "Rear Bumper Rear Bumper", style, 10000.0f, 200.0f);
  EXPECT_EQ(unwrapped.lines, 1);
  // Explicit breaks always break.
  EXPECT_EQ(TextLayout::Layout(*atlas, "a\nb\nc", style, 1000.0f, 200.0f).lines, 3);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheLineInTheRectangle) {
  TextStyle style;
  style.fontSize = 30.0f;
  style.wrap = false;
  style.hAlign = TextHAlign::Left;
  const auto left = TextLayout::Layout(*atlas, "Hi", style, 400, 100);
  style.hAlign = TextHAlign::Right;
  const auto right = TextLayout::Layout(*atlas, "Hi", style, 400, 100);
  style.hAlign = TextHAlign::Center;
  style.vAlign = TextVAlign::Middle;
  const auto centre = TextLayout::Layout(*atlas, "Hi", style, 400, 100);
  ASSERT_FALSE(left.quads.empty());
  EXPECT_LT(left.quads.front().x, 10.0f);
  EXPECT_GT(right.quads.back().x + right.quads.back().w, 380.0f);
  // From the left edge of the first glyph to the right edge of the last, the middle should be 400
  // / 2 = 200. Glyph boxes need not fill their advances evenly, hence the tolerance of 4.
  const float mid = (centre.quads.front().x + centre.quads.back().x + centre.quads.back().w) * 0.5f;
  EXPECT_NEAR(mid, 200.0f, 4.0f);
  // Top alignment keeps glyphs near the top edge (y up), middle near the centre.
  style.vAlign = TextVAlign::Top;
  const auto top = TextLayout::Layout(*atlas, "Hi", style, 400, 100);
  EXPECT_GT(top.quads.front().y, 55.0f);
  // A quad's y is its lower edge, so half the height is added to reach the glyph's middle.
  EXPECT_NEAR(centre.quads.front().y + centre.quads.front().h * 0.5f, 50.0f, 8.0f);
}

TEST_F(TextLayoutTest, BadUtf8NeverBreaksLayout) {
  TextStyle style;
  // The last byte opens a two-byte sequence that the string ends before completing.
  const auto laid = TextLayout::Layout(*atlas, std::string("ok\xC3", 3), style, 0, 0);
  EXPECT_GT(laid.width, 0.0f);
  size_t i = 0;
  // The three bytes carry the bits 2, 0x02 and 0x2C: 0x2000 + 0x80 + 0x2C = 0x20AC. The index is
  // moved past all three.
  EXPECT_EQ(TextLayout::DecodeUtf8(std::string("\xE2\x82\xAC"), i), 0x20ACu);  // euro sign
  EXPECT_EQ(i, 3u);
  i = 0;
  // 0xFF cannot occur in UTF-8, so the replacement character comes back.
  EXPECT_EQ(TextLayout::DecodeUtf8(std::string("\xFF"), i), 0xFFFDu);
}

TEST_F(TextLayoutTest, AtlasCachesGlyphsAndReportsWhatChanged) {
  GlyphAtlas fresh(256);
  std::string error;
  ASSERT_TRUE(fresh.Load(error));
  // Taking the rectangle also clears it, so whatever loading marked is gone and the next one
  // reports the "M".
  fresh.TakeDirtyRect();
  // This is a reference, last read before the loop at the end makes the atlas start over.
  const GlyphInfo& g = fresh.Glyph('M', 40);
  EXPECT_TRUE(g.present);
  EXPECT_GT(g.width, 10);
  const RectInt dirty = fresh.TakeDirtyRect();
  EXPECT_FALSE(dirty.IsEmpty());
  const size_t cached = fresh.CachedGlyphs();
  fresh.Glyph('M', 40);
  EXPECT_EQ(fresh.CachedGlyphs(), cached);
  EXPECT_TRUE(fresh.TakeDirtyRect().IsEmpty());
  // Measuring alone rasterises nothing.
  fresh.Advance('Q', 90);
  EXPECT_TRUE(fresh.TakeDirtyRect().IsEmpty());
  EXPECT_FLOAT_EQ(fresh.Advance('M', 40), g.advance);
  // Filling a small atlas starts it over instead of failing.
  const uint64_t generation = fresh.Generation();
  // Twenty-six capitals at size 120 are more than this small atlas holds, so it has to restart at
  // least once on the way.
  for (uint32_t c = 'A'; c <= 'Z'; ++c) fresh.Glyph(c, 120);
  EXPECT_GT(fresh.Generation(), generation);
}

}  // namespace
}  // namespace jw
