/*
 * Checks how a texture stores its pixels, tracks what has changed, and turns colours into bytes.
 * Writes grow a pending rectangle; Apply joins that into the rectangle waiting for the renderer
 * and bumps the version; TakeDirtyRect hands the waiting rectangle over and empties it. A new
 * texture starts wholly pending, so a test that looks at a later change first drains that state
 * with Apply and TakeDirtyRect, or with TakeAllChanges. The conversion tests compare bytes against
 * hand-worked values and against a small reference function.
 */
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/math/Random.h"

namespace jw {
namespace {

TEST(Texture2DTest, PixelsAreRowByRowWithRowZeroAtVZero) {
  Texture2D t(4, 3, Color::Black());
  t.SetPixel(1, 0, Color::Red());
  t.SetPixel(2, 2, Color::Green());
  EXPECT_EQ(t.Pixels()[1], Color::Red());
  // The index is x + y * width, so (2, 2) in a texture 4 wide is element 2 + 2 * 4 = 10.
  EXPECT_EQ(t.Pixels()[2 + 2 * 4], Color::Green());
  EXPECT_EQ(t.Row(2)[2], Color::Green());
  // The centre of texel (1, 0) in texture space: u = 1.5 / 4, v = 0.5 / 3.
  EXPECT_EQ(t.GetPixelBilinear(1.5f / 4.0f, 0.5f / 3.0f), Color::Red());
}

TEST(Texture2DTest, OutOfRangeWritesAreIgnoredAndReadsFollowTheWrapMode) {
  Texture2D t(2, 2, Color::Black());
  t.SetPixel(1, 0, Color::White());
  t.Apply();
  // Drains the all-pending state of a new texture, so the empty rectangle expected below can be
  // blamed on nothing but the four rejected writes.
  t.TakeDirtyRect();
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {2, 0}, {0, -1}, {0, 2}}) {
    t.SetPixel(x, y, Color::Red());
  }
  EXPECT_TRUE(t.PendingRect().IsEmpty());
  EXPECT_EQ(t.GetPixel(3, 0), Color::White());  // repeat: 3 -> 1
  t.SetWrapMode(TextureWrapMode::Clamp);
  EXPECT_EQ(t.GetPixel(5, 0), Color::White());  // clamp: 5 -> 1
  EXPECT_EQ(t.GetPixel(-4, 0), Color::Black());
}

// A new copy is all pending; once the renderer has sent it whole, the next Apply must hand over
// only what changed since, not the whole texture a second time.
TEST(Texture2DTest, AWholeSendLeavesOnlyLaterChangesToSend) {
  Texture2D t(16, 16);
  t.SetPixel(1, 1, Color::White());
  // Takes the write at (1, 1) and the initial full rectangle together, although Apply has not run.
  // If either stayed behind, the Apply below would join it with (5, 6) and hand over more than one
  // texel.
  t.TakeAllChanges();
  t.SetPixel(5, 6, Color::White());
  t.Apply();
  EXPECT_EQ(t.TakeDirtyRect(), (RectInt{5, 6, 1, 1}));
}

TEST(Texture2DTest, SizesBelowOneBecomeOne) {
  // Zero and negative sizes both end at 1, so the pixel array has at least one element to read.
  Texture2D t(0, -3);
  EXPECT_EQ(t.Width(), 1);
  EXPECT_EQ(t.Height(), 1);
  EXPECT_EQ(t.Pixels().size(), 1u);
}

TEST(Texture2DTest, ApplyBumpsTheVersionAndHandsOverTheChangedRectangle) {
  Texture2D t(16, 16);
  t.Apply();
  EXPECT_EQ(t.Version(), 1u);
  EXPECT_EQ(t.TakeDirtyRect(), (RectInt{0, 0, 16, 16}));  // a new texture is all pending
  EXPECT_TRUE(t.TakeDirtyRect().IsEmpty());               // taken once

  t.SetPixel(3, 4, Color::White());
  t.SetPixel(6, 2, Color::White());
  // A rectangle is x, y, width, height. Covering (3, 4) and (6, 2) takes columns 3 to 6 and rows 2
  // to 4, hence corner (3, 2), 4 wide and 3 high.
  EXPECT_EQ(t.PendingRect(), (RectInt{3, 2, 4, 3}));
  t.Apply();
  EXPECT_TRUE(t.PendingRect().IsEmpty());
  EXPECT_EQ(t.Version(), 2u);
  // A second upload before the renderer takes the first: the rectangles join.
  t.MarkDirty(10, 10, 2, 2);
  t.Apply();
  // The waiting {3, 2, 4, 3} joins {10, 10, 2, 2}. The far edges are x = 12 and y = 12, so the
  // union is 12 - 3 = 9 wide and 12 - 2 = 10 high.
  EXPECT_EQ(t.TakeDirtyRect(), (RectInt{3, 2, 9, 10}));
  // Apply with nothing changed still bumps the version but hands over nothing.
  t.Apply();
  EXPECT_EQ(t.Version(), 4u);
  EXPECT_TRUE(t.TakeDirtyRect().IsEmpty());
}

TEST(Texture2DTest, MarkDirtyIsClippedAndEmptyRectanglesAreIgnored) {
  Texture2D t(8, 8);
  t.Apply();
  t.TakeDirtyRect();
  t.MarkDirty(-3, 6, 5, 10);
  // Columns -3 to 1 clip to 0 and 1, and rows 6 to 15 clip to 6 and 7.
  EXPECT_EQ(t.PendingRect(), (RectInt{0, 6, 2, 2}));
  // Zero width here, wholly outside below. Neither may stretch the pending rectangle, which a
  // plain union of corners would do.
  t.MarkDirty(2, 2, 0, 4);
  t.MarkDirty(20, 20, 3, 3);
  EXPECT_EQ(t.PendingRect(), (RectInt{0, 6, 2, 2}));
}

TEST(Texture2DTest, CopyIsIndependentWithItsOwnIdAndEverythingPending) {
  Texture2D a(3, 3, Color::Red());
  a.SetName("mask");
  a.SetWrapMode(TextureWrapMode::Clamp);
  a.Apply();
  auto b = a.Copy();
  EXPECT_NE(a.Id(), b->Id());
  EXPECT_EQ(b->Name(), "mask");
  EXPECT_EQ(b->WrapMode(), TextureWrapMode::Clamp);
  // Name and wrap mode carry over, but upload state does not: the source is at version 1 after its
  // Apply, while the copy starts again at 0 with all its pixels still to send.
  EXPECT_EQ(b->Version(), 0u);
  EXPECT_EQ(b->PendingRect(), (RectInt{0, 0, 3, 3}));
  b->SetPixel(0, 0, Color::Black());
  EXPECT_EQ(a.GetPixel(0, 0), Color::Red());
}

TEST(Texture2DTest, Rgba8StoresFourBytesAndRoundsColoursAtTheBoundary) {
  Texture2D t(3, 2, Color::Red(), TextureFormat::RGBA8);
  EXPECT_EQ(t.Format(), TextureFormat::RGBA8);
  EXPECT_EQ(t.PixelBytes(), 3u * 2u * 4u);
  // An RGBA8 texture keeps its pixels in the byte array alone, so the float view is empty and code
  // that reads Pixels() must look at the format first.
  EXPECT_TRUE(t.Pixels().empty());
  ASSERT_EQ(t.Pixels32().size(), 6u);
  EXPECT_EQ(t.Pixels32()[0], (Color32{255, 0, 0, 255}));
  struct Case {
    Color in;
    Color32 stored;
  };
  // Stored values are v * 255 rounded: 0.5 gives 127.5 and becomes 128, 0.2 gives 51, 0.0019 gives
  // about 0.48 and becomes 0, 0.0020 gives 0.51 and becomes 1. NaN is stored as 0.
  const Case cases[] = {
      {{0.5f, 0.2f, 1.0f, 0.0f}, {128, 51, 255, 0}},
      {{-1.0f, 2.0f, 0.0019f, 0.0020f}, {0, 255, 0, 1}},  // clamped; half a step rounds up
      {{std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f, 1.0f}, {0, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    t.SetPixel(1, 1, c.in);
    EXPECT_EQ(t.Row32(1)[1], c.stored);
    EXPECT_EQ(t.GetPixel(1, 1), c.stored.ToColor());
    // What reads back writes back unchanged.
    t.SetPixel(2, 1, t.GetPixel(1, 1));
    EXPECT_EQ(t.Row32(1)[2], c.stored);
  }
  // No Apply has run, so the initial full rectangle is still pending and the writes inside it add
  // nothing.
  EXPECT_EQ(t.PendingRect(), (RectInt{0, 0, 3, 2}));

  // Copies keep the format; conversions round as SetPixel does.
  const Texture2D copy(t);
  EXPECT_EQ(copy.Format(), TextureFormat::RGBA8);
  EXPECT_EQ(copy.GetPixels(), t.GetPixels());
  const auto asFloat = t.ConvertedTo(TextureFormat::RGBAFloat);
  EXPECT_EQ(asFloat->GetPixels(), t.GetPixels());
  // Going from bytes to floats and back must give the same bytes, since each byte's float lies on
  // an exact step of the rounding.
  const auto back = asFloat->ConvertedTo(TextureFormat::RGBA8);
  EXPECT_TRUE(std::equal(back->Pixels32().begin(), back->Pixels32().end(), t.Pixels32().begin()));

  // The renderer's conversion of an RGBA8 rectangle is a plain copy of its rows.
  std::vector<uint8_t> out(2 * 2 * 4);
  // The request is clipped to the 3 by 2 texture, leaving columns 1 and 2 of both rows. Output
  // rows are packed at the clipped width, 2 * 4 = 8 bytes, so row 1 starts at byte 8.
  const RectInt done = ConvertToRGBA8(t, {1, 0, 5, 5}, out.data());
  EXPECT_EQ(done, (RectInt{1, 0, 2, 2}));
  EXPECT_EQ(std::memcmp(out.data() + 8, t.Row32(1) + 1, 8), 0);
}

TEST(Texture2DTest, SetPixelsNeedsTheExactCount) {
  Texture2D t(2, 2);
  const std::vector<Color> three(3, Color::White());
  // A wrong count must fail before anything is written; the pixel still holds the default clear
  // colour.
  EXPECT_FALSE(t.SetPixels(three));
  EXPECT_EQ(t.GetPixel(0, 0), Color::Clear());
  const std::vector<Color> four(4, Color::White());
  EXPECT_TRUE(t.SetPixels(four));
  EXPECT_EQ(t.GetPixels(), four);
}

// The rounding rule written one channel at a time, to check the array conversion against. The
// negated comparison sends NaN to 0, because comparisons with NaN are false; `v <= 0` would let it
// through to the cast. Under the default rounding mode nearbyint takes a tie to the even number,
// so 127.5 becomes 128.
uint8_t Reference(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return static_cast<uint8_t>(std::nearbyint(v * 255.0f));
}

TEST(Texture2DTest, ConvertToRGBA8ClampsAndRounds) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Color> px = {{0.0f, 1.0f, 0.5f, 0.2f}, {-1.0f, 2.0f, nan, 1.0f / 255.0f}, {0.999f, 0.001f, 0.25f, 0.75f}};
  std::vector<uint8_t> out(px.size() * 4);
  ConvertToRGBA8(px.data(), px.size(), out.data());
  // The less obvious ones: 0.999 * 255 = 254.7 gives 255, 0.001 * 255 = 0.26 gives 0, 0.25 * 255 =
  // 63.75 gives 64 and 0.75 * 255 = 191.25 gives 191.
  const std::vector<uint8_t> expected = {0, 255, 128, 51, 0, 255, 0, 1, 255, 0, 64, 191};
  EXPECT_EQ(out, expected);
}

TEST(Texture2DTest, ConvertToRGBA8MatchesTheScalarRuleForEveryLengthAndValue) {
  Random rng(5);
  // Counts below, at and just past multiples of four, so a conversion working in blocks would also
  // meet its leftover pixels. The fixed seed makes a failure repeatable.
  for (size_t count : {1u, 3u, 4u, 5u, 17u, 64u}) {
    std::vector<Color> px(count);
    // Red runs past both ends of the 0 to 1 range, so clamping is covered as well as rounding.
    for (Color& c : px) c = {rng.Range(-0.2f, 1.2f), rng.Value(), rng.Value(), rng.Range(0.0f, 1.0f)};
    std::vector<uint8_t> out(count * 4, 7);
    ConvertToRGBA8(px.data(), count, out.data());
    for (size_t i = 0; i < count; ++i) {
      const float ch[4] = {px[i].r, px[i].g, px[i].b, px[i].a};
      for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(out[i * 4 + static_cast<size_t>(k)], Reference(ch[k])) << "count " << count << " pixel " << i;
      }
    }
  }
}

TEST(Texture2DTest, ConvertRectangleCopiesOnlyThatRectangleRowByRow) {
  Texture2D t(4, 4, Color::Black());
  t.SetPixel(1, 2, Color::White());
  t.SetPixel(2, 3, Color::Red());
  std::vector<uint8_t> out(2 * 2 * 4, 9);
  const RectInt r = ConvertToRGBA8(t, {1, 2, 2, 2}, out.data());
  EXPECT_EQ(r, (RectInt{1, 2, 2, 2}));
  // Row 2 comes first: (1, 2) white, (2, 2) black. Then row 3: (1, 3) black, (2, 3) red. Black has
  // alpha 255, and a byte the conversion missed would still hold the 9 it was filled with.
  const std::vector<uint8_t> expected = {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 0, 0, 255};
  EXPECT_EQ(out, expected);
  // Clipped to the texture.
  std::vector<uint8_t> big(4 * 4 * 4);
  EXPECT_EQ(ConvertToRGBA8(t, {2, 2, 10, 10}, big.data()), (RectInt{2, 2, 2, 2}));
  EXPECT_TRUE(ConvertToRGBA8(t, {5, 5, 2, 2}, big.data()).IsEmpty());
}

}  // namespace
}  // namespace jw
