// The parts keep their masks in 8 bits; this pins their accounting on the shipped masks against
// the float accounting the parts did before: a float mask of the same dirt units, its red summed
// in float column by column, a flag per pixel and one unit per first cleaning (completing when
// the exact dirt is used up).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/math/Random.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/LevelItemPart.h"
#include "game/model/levels/ContentDatabase.h"
#include "game/model/levels/LevelObjectFactory.h"
#include "game/model/levels/ObjectMasks.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ShippedContent.h"

using namespace jetwash;

namespace {

const ContentDatabase& Shipped() { return jw::test::ShippedContent(); }

// The float part as it was: float RGBA pixels, float running total, byte flags.
struct FloatPart {
  int w = 0, h = 0;
  std::vector<jw::Color> pixels;
  std::vector<uint8_t> flags;
  float total = 0.0f;
  float left = 0.0f;
  double exact = 0.0;  // the same sum without the float's rounding
  double exactLeft = 0.0;
  bool done = false;

  FloatPart(const jw::Texture2D& floatMask, float successCondition)
      : w(floatMask.Width()), h(floatMask.Height()), pixels(floatMask.GetPixels()), flags(pixels.size(), 0) {
    float sum = 0.0f;
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y) {
        sum += pixels[static_cast<size_t>(x + y * w)].r;
        exact += pixels[static_cast<size_t>(x + y * w)].r;
      }
    }
    total = left = sum * successCondition;
    // As the part keeps it: the exact sum rounded once to a float.
    exact = static_cast<float>(exact) * successCondition;
    exactLeft = exact;
  }
  float Footprint(int x0, int y0, int columns, int rows) {
    float sum = 0.0f;
    for (int i = 0; i < columns; ++i) {
      for (int j = 0; j < rows; ++j) {
        const int x = x0 + i, y = y0 + j;
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        const size_t k = static_cast<size_t>(x + y * w);
        if (flags[k] != 0) continue;
        sum += 1.0f;
        flags[k] = 1;
        pixels[k] = jw::Color::Black();
      }
    }
    return sum;
  }
  // Completes when the dirt left is used up, counted from the exact total: on a painted mask
  // the float total alone can be off by more than a footprint's units.
  void Decrease(float amount) {
    left -= amount;
    exactLeft -= amount;
    if (!done && exactLeft <= 0.0) {
      for (size_t k = 0; k < pixels.size(); ++k) {
        if (flags[k] == 0) pixels[k] = jw::Color::Black();
        flags[k] = 1;
      }
      left = 0.0f;
      done = true;
    }
  }
};

class MaskAccountingTest : public jw::test::EngineFixture {};

TEST_F(MaskAccountingTest, EightBitPartsCountTheShippedMasksAsTheFloatPartsDid) {
  ASSERT_TRUE(Shipped().Loaded()) << Shipped().ErrorText();
  for (const LevelData& record : Shipped().Levels().levelList) {
    const auto recipe = record.levelItemRecipe;
    ASSERT_NE(recipe, nullptr);
    LevelItem* level = LevelObjectFactory::MakeTemplate(recipe).Instantiate(nullptr);
    level->Initialize(nullptr);
    ASSERT_FALSE(level->levelItemParts.empty());
    // The masks the level was built from (kept for the object built last).
    const auto masks = ObjectMasks::For(recipe);
    double levelTotal = 0.0;
    size_t index = 0;
    for (size_t p = 0; p < recipe->parts.size(); ++p) {
      if (!recipe->parts[p].cleanable) continue;
      LevelItemPart* part = level->levelItemParts.at(index++).Get();
      SCOPED_TRACE(recipe->id + "/" + part->PartName());
      ASSERT_NE(masks->byPart[p], nullptr);
      const jw::Texture2D& shipped = *masks->byPart[p];
      ASSERT_EQ(shipped.Format(), jw::TextureFormat::RGBA8);
      ASSERT_EQ(part->DirtMaskTexture()->Format(), jw::TextureFormat::RGBA8);
      const auto floatMask = shipped.ConvertedTo(jw::TextureFormat::RGBAFloat);
      FloatPart reference(*floatMask, part->successCondition);

      // The total: the exact sum of the red bytes, rounded once; the float running total
      // agrees up to its own drift (about 1e-5 of the total on a 1024 x 1024 noise mask, far
      // below the HUD's whole percent; more on a painted mask whose large even areas repeat
      // one value, whose roundings all go the same way: then the float's own error).
      uint64_t bytes = 0;
      for (const jw::Color32& c : shipped.Pixels32()) bytes += c.r;
      ASSERT_GT(bytes, 0u);
      EXPECT_EQ(part->DirtAmountTotal(), static_cast<float>(static_cast<double>(bytes) / 255.0) * part->successCondition);
      EXPECT_NEAR(part->DirtAmountTotal(), reference.exact, 1e-6 * reference.exact + 0.01);
      const double drift = std::max(1e-4 * reference.total, 1.5 * std::fabs(reference.total - reference.exact));
      EXPECT_NEAR(part->DirtAmountTotal(), reference.total, drift);
      levelTotal += part->DirtAmountTotal();

      // The same footprints remove the same units, leave the same dirt, complete on the same
      // step and leave the same colours.
      jw::Random random(static_cast<uint32_t>(index));
      const int w = part->textureWidth, h = part->textureHeight;
      int steps = 0;
      while (!part->Cleaned() && steps < 200000) {
        ++steps;
        const int size = random.Range(1, 48);
        const int x0 = random.Range(-size, w), y0 = random.Range(-size, h);
        const float removed = part->CleanFootprint(x0, y0, size, size + 3);
        ASSERT_EQ(removed, reference.Footprint(x0, y0, size, size + 3)) << "step " << steps;
        part->DecreaseDirtAmount(removed);
        part->CheckAllCleaned();
        reference.Decrease(removed);
        ASSERT_EQ(part->Cleaned(), reference.done) << "step " << steps;
        ASSERT_NEAR(part->DirtAmountLeft(), reference.left, drift) << "step " << steps;
        ASSERT_NEAR(part->LocalProgress(), (reference.total - reference.left) / reference.total, drift / reference.total)
            << "step " << steps;
        if (steps == 50) {
          for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) ASSERT_EQ(part->PixelColor(x, y), reference.pixels[static_cast<size_t>(x + y * w)]);
          }
        }
      }
      ASSERT_TRUE(part->Cleaned());
      EXPECT_EQ(part->DirtAmountLeft(), 0.0f);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) ASSERT_EQ(part->PixelColor(x, y), reference.pixels[static_cast<size_t>(x + y * w)]);
      }
    }
    EXPECT_NEAR(level->dirtAmountTotal, levelTotal, 1e-6 * levelTotal);
    level->DestroyLevel();
    StepFrame();
  }
}

}  // namespace
