/*
 * Pins down how a single part counts its dirt, gives it up pixel by pixel, uploads its mask copy
 * and completes. A test builds a level through the fixture, reads and blackens pixels, reports
 * their sum as one decrease and then asks for the completion check, which decides whether the part
 * is done. Part and level keep separate amounts, so several tests compare both. Blinks and drying
 * advance as frames are stepped, and a destroyed level gets one frame before the next is built.
 */
#include "game/model/cleaning/LevelItemPart.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Random.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/MaskCopyPool.h"
#include "tests/support/EngineFixture.h"
#include "tests/game/model/cleaning/CleaningTestScene.h"

using namespace cleaningtest;

namespace {

// `level` is filled by MakePart or by the test itself, and a second build overwrites the pointer
// without destroying the old level. Tests that build several therefore call DestroyLevel and step
// a frame in between.
class LevelItemPartTest : public jw::test::EngineFixture {
 protected:
  // One part on a level object, initialised.
  LevelItemPart* MakePart(std::shared_ptr<jw::Texture2D> mask, float successCondition = 1.0f) {
    level = BuildLevel({PartSetup{"Bonnet", std::move(mask), successCondition}});
    // Has to run before levelItemParts is read: BuildLevel creates the objects but leaves the
    // level uninitialised.
    level->Initialize(nullptr);
    return level->levelItemParts.at(0).Get();
  }
  // Cleans `count` distinct pixels row by row, as the hose does: sum, then one decrease.
  static void CleanPixels(LevelItemPart* part, int count) {
    float sum = 0.0f;
    // Starts at pixel 0 on every call, so a second call walks over the pixels of the first, which
    // then add 0. At width 4, i = 10 lands on x = 2, y = 2.
    for (int i = 0; i < count; ++i) {
      const int x = i % part->textureWidth;
      const int y = i / part->textureWidth;
      // Read before the write below: once blackened, the pixel reads 0 and its unit would be
      // missing from the sum.
      sum += part->GetPixel(x, y);
      part->SetTexture(x, y, jw::Color::Black());
    }
    part->DecreaseDirtAmount(sum);
  }
  LevelItem* level = nullptr;
};

TEST_F(LevelItemPartTest, FullyDirtyFourByFourCountsSixteenAndCompletesAfterSixteenPixels) {
  LevelItemPart* part = MakePart(Mask(4, 4, 1.0f));
  EXPECT_EQ(part->textureWidth, 4);
  EXPECT_EQ(part->textureHeight, 4);
  EXPECT_FLOAT_EQ(part->DirtAmountTotal(), 16.0f);

  // Ten of sixteen units go, leaving 6, and 10 / 16 = 0.625.
  CleanPixels(part, 10);
  part->CheckAllCleaned();
  EXPECT_FALSE(part->Cleaned());
  EXPECT_FLOAT_EQ(part->DirtAmountLeft(), 6.0f);
  EXPECT_FLOAT_EQ(part->LocalProgress(), 0.625f);

  CleanPixels(part, 16);  // the first ten count nothing the second time
  EXPECT_FLOAT_EQ(part->DirtAmountLeft(), 0.0f);
  part->CheckAllCleaned();
  EXPECT_TRUE(part->Cleaned());
  EXPECT_FLOAT_EQ(level->dirtAmountLeft, 0.0f);
}

// The condition scales the total, not the mask: 16 x 0.5 = 8 units to clean while all 16 pixels
// are dirty. Seven pixels leave 1 unit and no completion; the call with 8 adds just one new pixel
// and reaches 0.
TEST_F(LevelItemPartTest, SuccessConditionHalfCompletesAfterEightAndBlackensTheRestUncounted) {
  LevelItemPart* part = MakePart(Mask(4, 4, 1.0f), 0.5f);
  EXPECT_FLOAT_EQ(part->DirtAmountTotal(), 8.0f);
  CleanPixels(part, 7);
  part->CheckAllCleaned();
  EXPECT_FALSE(part->Cleaned());
  CleanPixels(part, 8);
  part->CheckAllCleaned();
  ASSERT_TRUE(part->Cleaned());
  EXPECT_FLOAT_EQ(part->DirtAmountLeft(), 0.0f);
  EXPECT_FLOAT_EQ(level->dirtAmountLeft, 0.0f);  // the other 8 were not counted
  for (const jw::Color& c : part->DirtMaskTexture()->GetPixels()) EXPECT_EQ(c, jw::Color::Black());
  // The part's own reading is checked beside the texture: pixels blackened by completion must also
  // read 0, or later footprints would still take units for them.
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(part->GetPixel(x, y), 0.0f);
  }
}

// The total comes from red, yet an uncleaned pixel gives one unit whatever its red. Here the red
// rows 2 and 3 make a total of 8, and cleaning the eight black pixels of rows 0 and 1 takes off 8,
// so the part completes before its red half is touched.
TEST_F(LevelItemPartTest, PixelsWithoutRedStillCountOneUnitEach) {
  auto mask = Mask(4, 4, 1.0f);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) mask->SetPixel(x, y, jw::Color::Black());
  }
  LevelItemPart* part = MakePart(mask);
  EXPECT_FLOAT_EQ(part->DirtAmountTotal(), 8.0f);
  CleanPixels(part, 8);  // rows 0 and 1: the clean half
  part->CheckAllCleaned();
  EXPECT_TRUE(part->Cleaned());
}

TEST_F(LevelItemPartTest, OutOfRangePixelsReadZeroAndWriteNothing) {
  LevelItemPart* part = MakePart(Mask(4, 4, 1.0f));
  struct Case {
    int x, y;
  };
  // One step past each side, plus the far corner. A flat index without a range check would turn
  // (4, 0) into index 4, the real pixel (0, 1), and raise the flag.
  for (const Case c : {Case{-1, 0}, Case{4, 0}, Case{0, 4}, Case{0, -1}, Case{4, 4}}) {
    EXPECT_EQ(part->GetPixel(c.x, c.y), 0.0f) << c.x << "," << c.y;
    part->SetTexture(c.x, c.y, jw::Color::Black());
    EXPECT_FALSE(part->requiresUpdate) << c.x << "," << c.y;
  }
  // Raised by hand to test the other direction: a rejected write must not clear an upload that is
  // already pending.
  part->requiresUpdate = true;
  part->SetTexture(-1, 0, jw::Color::Black());
  EXPECT_TRUE(part->requiresUpdate);  // left as it was
  // A write clamped to the border would have turned (4, 4) into this pixel and cleaned it.
  EXPECT_EQ(part->GetPixel(3, 3), 1.0f);
}

TEST_F(LevelItemPartTest, WritingACleanedPixelAgainChangesNothing) {
  LevelItemPart* part = MakePart(Mask(4, 4, 1.0f));
  part->SetTexture(1, 2, jw::Color::Black());
  EXPECT_EQ(part->GetPixel(1, 2), 0.0f);
  // Clears the flag raised by the first write, so the check below speaks for the second write
  // alone.
  part->ApplyTextureChanges();
  part->SetTexture(1, 2, jw::Color::White());
  EXPECT_FALSE(part->requiresUpdate);
  EXPECT_EQ(part->PixelColor(1, 2), jw::Color::Black());
}

TEST_F(LevelItemPartTest, OverCleanedPartGivesTheSurplusBackOnCompletion) {
  LevelItemPart* part = MakePart(Mask(4, 4, 1.0f), 0.5f);  // total 8
  // Eleven units off a total of 8 give -3: the amount is not clamped at 0, and the level follows
  // it down. Completion adds the 3 back to both; otherwise a surplus on one part would cancel dirt
  // still left on another.
  CleanPixels(part, 11);
  EXPECT_FLOAT_EQ(part->DirtAmountLeft(), -3.0f);
  const float levelBefore = level->dirtAmountLeft;
  EXPECT_FLOAT_EQ(levelBefore, -3.0f);
  part->CheckAllCleaned();
  EXPECT_TRUE(part->Cleaned());
  EXPECT_FLOAT_EQ(part->DirtAmountLeft(), 0.0f);
  EXPECT_FLOAT_EQ(level->dirtAmountLeft, levelBefore + 3.0f);
}

TEST_F(LevelItemPartTest, DirtIsTheExactSumOfTheMasksRedBytes) {
  // Float colours count as the 8-bit copy holds them: 1 -> 255, 0.5 -> 128, 0.2 -> 51, and a
  // value below half a step counts nothing.
  auto mask = Mask(2, 2, 0.0f);
  mask->SetPixel(0, 0, {1.0f, 0, 0, 1});
  mask->SetPixel(1, 0, {0.5f, 0, 0, 1});
  mask->SetPixel(0, 1, {0.2f, 0, 0, 1});
  mask->SetPixel(1, 1, {0.001f, 0, 0, 1});
  // 255 + 128 + 51 + 0 = 434. Plain equality is intended, because the bytes are summed exactly and
  // the quotient is rounded to float once.
  EXPECT_EQ(LevelItemPart::SumRed(*mask), static_cast<float>(434.0 / 255.0));
  EXPECT_EQ(MakePart(mask)->DirtAmountTotal(), static_cast<float>(434.0 / 255.0));
  // MakePart is called again below and overwrites `level`, so the first level has to go now.
  level->DestroyLevel();
  StepFrame();

  // A million faint pixels: a float running total drifts by whole units, the byte sum is
  // exact and rounded once.
  auto faint = jw::Texture2D::Create(1024, 1024, jw::Color32(1, 0, 0, 255).ToColor(), jw::TextureFormat::RGBA8);
  float running = 0.0f;
  for (int i = 0; i < 1024 * 1024; ++i) running += 1.0f / 255.0f;
  // 1048576 pixels of byte 1 give 1048576 / 255, about 4112.06.
  const float exact = static_cast<float>(1024.0 * 1024.0 / 255.0);
  // Guards the test itself: without drift in the float total, the equality below could not tell
  // the two ways of summing apart.
  ASSERT_GT(std::fabs(running - exact), 0.5f);
  EXPECT_EQ(LevelItemPart::SumRed(*faint), exact);
  EXPECT_EQ(MakePart(faint)->DirtAmountTotal(), exact);
}

TEST_F(LevelItemPartTest, KnownRedSumIsUsedOnlyForItsOwnTexture) {
  auto mask = Mask(4, 4, 0.5f);
  level = BuildLevel({PartSetup{"A", mask}, PartSetup{"B", Mask(4, 4, 0.5f)}});
  std::vector<LevelItemPart*> parts;
  level->GetSceneObject()->GetComponentsInChildren(parts);
  // 123 is far from the real sum of about 8.03, so the total shows which source was used. Both
  // calls come before Initialize, after which the totals are read.
  parts[0]->SetKnownMaskRedSum(mask->Id(), 123.0f);
  parts[1]->SetKnownMaskRedSum(mask->Id(), 123.0f);  // not its texture
  level->Initialize(nullptr);
  EXPECT_FLOAT_EQ(parts[0]->DirtAmountTotal(), 123.0f);
  EXPECT_FLOAT_EQ(parts[1]->DirtAmountTotal(), 16.0f * 128.0f / 255.0f);  // 0.5 is byte 128
}

// The second round is the telling one. The first blackens its copy with CleanAll, so a copy reused
// without being refilled from the mask would start below 64.
TEST_F(LevelItemPartTest, TheSharedMaskStaysDirtyAndEveryLevelStartsDirty) {
  auto mask = Mask(8, 8, 1.0f);
  for (int round = 0; round < 2; ++round) {
    LevelItemPart* part = MakePart(mask);
    EXPECT_FLOAT_EQ(part->DirtAmountTotal(), 64.0f);
    EXPECT_NE(part->DirtMaskTexture().get(), mask.get());
    part->CleanAll();
    level->DestroyLevel();
    StepFrame();  // frees the level; its copy goes back to the pool
  }
  for (const jw::Color& c : mask->Pixels()) EXPECT_EQ(c.r, 1.0f);
}

TEST_F(LevelItemPartTest, ApplyUploadsTheCopyAndOnlyTheChangedRectangle) {
  LevelItemPart* part = MakePart(Mask(16, 16, 1.0f));
  const auto material = part->InstantiatedMaterial();
  ASSERT_TRUE(material);
  // Drawn from the start, so the shared mask is never uploaded beside it.
  EXPECT_EQ(material->GetTexture("_DirtMask"), part->DirtMaskTexture());
  part->ApplyTextureChanges();
  EXPECT_EQ(material->GetTexture("_DirtMask"), part->DirtMaskTexture());
  part->DirtMaskTexture()->TakeDirtyRect();  // the renderer took the whole new texture

  // Two single pixels, uploaded as one rectangle: x 3 to 5 is 3 wide and y 4 to 9 is 6 high, hence
  // {3, 4, 3, 6}.
  part->SetTexture(3, 4, jw::Color::Black());
  part->SetTexture(5, 9, jw::Color::Black());
  EXPECT_TRUE(part->requiresUpdate);
  // Taken after both writes, so the step of one below belongs to the apply call alone.
  const uint64_t version = part->DirtMaskTexture()->Version();
  part->ApplyTextureChanges();
  EXPECT_FALSE(part->requiresUpdate);
  EXPECT_EQ(part->DirtMaskTexture()->Version(), version + 1);
  EXPECT_EQ(part->DirtMaskTexture()->TakeDirtyRect(), (jw::RectInt{3, 4, 3, 6}));
}

// Two parts start alike from one mask. `fast` cleans with CleanFootprint, `slow` with single reads
// and writes, and after each step they must agree on the units removed and the flag. The fixed
// seed repeats the same cases on every run.
TEST_F(LevelItemPartTest, FootprintPathMatchesThePixelByPixelRule) {
  jw::Random random(42);
  for (int round = 0; round < 40; ++round) {
    auto mask = Mask(23, 17, 1.0f);
    level = BuildLevel({PartSetup{"A", mask}, PartSetup{"B", mask}});
    level->Initialize(nullptr);
    LevelItemPart* fast = level->levelItemParts[0].Get();
    LevelItemPart* slow = level->levelItemParts[1].Get();
    for (int step = 0; step < 6; ++step) {
      // The ranges reach past all four borders, and sizes from -2 bring in empty and negative
      // footprints. Later steps can overlap earlier ones and meet pixels that are already cleaned.
      const int x0 = random.Range(-12, 26);
      const int y0 = random.Range(-12, 20);
      const int c = random.Range(-2, 20);
      const int r = random.Range(-2, 20);
      float expected = 0.0f;
      for (int i = 0; i < c; ++i) {
        for (int j = 0; j < r; ++j) {
          expected += slow->GetPixel(x0 + i, y0 + j);
          slow->SetTexture(x0 + i, y0 + j, jw::Color::Black());
        }
      }
      // Equality on floats works here because each fresh pixel adds a whole unit, and such small
      // whole sums are exact in any order.
      EXPECT_EQ(fast->CleanFootprint(x0, y0, c, r), expected);
      EXPECT_EQ(fast->requiresUpdate, slow->requiresUpdate);
    }
    for (int y = 0; y < 17; ++y) {
      for (int x = 0; x < 23; ++x) ASSERT_EQ(fast->IsPixelCleaned(x, y), slow->IsPixelCleaned(x, y));
    }
    for (size_t i = 0; i < fast->PixelColors().size(); ++i) ASSERT_EQ(fast->PixelColors()[i], slow->PixelColors()[i]);
    // No apply call ran during the six steps, so the pending rectangles cover all of them
    // together.
    EXPECT_EQ(fast->PendingRect(), slow->PendingRect());
    level->DestroyLevel();
    StepFrame();
  }
}

TEST_F(LevelItemPartTest, StartBlinkAndCompletionBlinkEndExactlyBlack) {
  LevelItemPart* part = MakePart(Mask(4, 4, 1.0f));
  jw::Renderer* renderer = part->GetComponent<jw::Renderer>();
  StepFrame();  // Start: the first fade begins from black
  const jw::Color early = renderer->GetMaterial()->GetColor("_EmissionColor");
  EXPECT_LT(early.r, 0.5f);
  StepFrames(10);  // about 0.17 s into the first fade towards white
  EXPECT_GT(renderer->GetMaterial()->GetColor("_EmissionColor").r, early.r);
  StepFrames(60);  // four fades of 0.2 s are over
  // 71 frames are about 1.18 s, past the 0.8 s of fades. The match is exact because a fade that
  // stopped just short of its end would leave a faint glow.
  EXPECT_EQ(renderer->GetMaterial()->GetColor("_EmissionColor"), jw::Color::Black());

  part->CleanAll();
  // 0.5 s falls inside the second of the six fades, between its end colours. All 130 frames, about
  // 2.17 s, outlast their 1.8 s.
  StepFrames(30);
  EXPECT_NE(renderer->GetMaterial()->GetColor("_EmissionColor"), jw::Color::Black());
  StepFrames(100);  // six fades of 0.3 s
  EXPECT_EQ(renderer->GetMaterial()->GetColor("_EmissionColor"), jw::Color::Black());
}

TEST_F(LevelItemPartTest, SecondCleanAllDoesNothing) {
  LevelItemPart* part = MakePart(Mask(4, 4, 1.0f));
  StepFrames(60);  // the start blink is over
  // Counted once the start blink has ended; a blink still running would be part of `idle`, and its
  // end could hide a newly started coroutine.
  const size_t idle = engine.RunningCoroutineCount();
  part->CleanAll();
  const size_t afterFirst = engine.RunningCoroutineCount();
  EXPECT_GT(afterFirst, idle);  // the completion blink (the check ended at once or waits)
  const float left = level->dirtAmountLeft;
  part->CleanAll();
  EXPECT_EQ(engine.RunningCoroutineCount(), afterFirst);
  EXPECT_EQ(level->dirtAmountLeft, left);
}

TEST_F(LevelItemPartTest, PartWithoutDirtShowsCleanAndCompletesOnItsFirstCheck) {
  LevelItemPart* part = MakePart(Mask(4, 4, 0.0f));
  EXPECT_EQ(part->DirtAmountTotal(), 0.0f);
  // With a total of 0 a plain ratio would be 0 / 0; part and level both report 1 instead.
  EXPECT_EQ(part->LocalProgress(), 1.0f);
  EXPECT_EQ(level->GetTotalCleanedPercentile(), 1.0f);
  part->DecreaseDirtAmount(0.0f);
  part->CheckAllCleaned();
  EXPECT_TRUE(part->Cleaned());
  EXPECT_EQ(level->dirtAmountLeft, 0.0f);
}

TEST_F(LevelItemPartTest, MissingMaskIsAPartWithoutDirt) {
  // Without a mask there is nothing to read or clean, so reads and footprints give 0. The apply
  // call must get through as well, and the check completes the part.
  level = BuildLevel({PartSetup{"NoMask", nullptr}});
  level->Initialize(nullptr);
  LevelItemPart* part = level->levelItemParts.at(0).Get();
  EXPECT_EQ(part->GetPixel(0, 0), 0.0f);
  EXPECT_EQ(part->CleanFootprint(0, 0, 4, 4), 0.0f);
  part->ApplyTextureChanges();
  part->CheckAllCleaned();
  EXPECT_TRUE(part->Cleaned());
}

TEST_F(LevelItemPartTest, VisualIndicatorGoesToTheMaskMaterial) {
  LevelItemPart* part = MakePart(Mask(4, 4, 1.0f));
  // Goes to the part's own material instance; in the shared material the value would show on other
  // objects using it.
  part->SetVisualIndicatorValue(0.5f);
  EXPECT_EQ(part->InstantiatedMaterial()->GetFloat("_VisualIndicator"), 0.5f);
  // The authored material is shared and stays untouched.
  EXPECT_FALSE(part->GetComponent<jw::Renderer>()->SharedMaterials()[0]->HasFloat("_VisualIndicator"));
}

}  // namespace

// The wet sheen is drawn only: soaking changes neither the mask's bytes nor the account, and it
// dries away to nothing in a little over its drying time.
TEST_F(LevelItemPartTest, SoakingWetsTheSheenOnlyAndItDriesOverSeconds) {
  LevelItemPart* part = MakePart(Mask(64, 32, 1.0f));
  const auto material = part->InstantiatedMaterial();
  EXPECT_FALSE(material->HasTexture("_WetMask")) << "a part never sprayed has no wet texture";
  // Copied out, because PixelColors is read again after the soak for the comparison.
  const std::vector<jw::Color32> bytesBefore(part->PixelColors().begin(), part->PixelColors().end());
  const float leftBefore = part->DirtAmountLeft();

  // A footprint of 10 x 6 mask pixels from (20, 9): wet texels 2..3 by 1..1 (eight pixels each).
  part->Soak(20, 9, 10, 6);
  const std::shared_ptr<jw::Texture2D> wet = part->Wetness().Texture();
  ASSERT_TRUE(wet);
  EXPECT_EQ(material->GetTexture("_WetMask"), wet);
  // One wet texel stands for eight mask pixels each way: 64 / 8 = 8 and 32 / 8 = 4.
  EXPECT_EQ(wet->Width(), 8);
  EXPECT_EQ(wet->Height(), 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Texels are wetted whole. Texel 2 spans mask columns 16 to 23, of which the footprint
      // covers 20 to 23, and it still reads 255.
      const bool under = x >= 2 && x <= 3 && y == 1;
      EXPECT_EQ(wet->Row32(y)[x].r, under ? 255 : 0) << x << "," << y;
    }
  }
  EXPECT_TRUE(std::equal(bytesBefore.begin(), bytesBefore.end(), part->PixelColors().begin()));
  EXPECT_FLOAT_EQ(part->DirtAmountLeft(), leftBefore);
  EXPECT_FALSE(part->requiresUpdate) << "the counted mask has nothing to upload";

  // Off the mask: nothing, and no crash.
  part->Soak(-50, -50, 10, 10);
  part->Soak(1000, 1000, 10, 10);

  StepFrames(60);  // a second: drier, still wet
  // Column 2 of row 1 is one of the two soaked texels. The window from 150 to 255 shows that
  // drying has begun without fixing its exact rate.
  const int afterOne = wet->Row32(1)[2].r;
  EXPECT_LT(afterOne, 255);
  EXPECT_GT(afterOne, 150);
  EXPECT_TRUE(part->Wetness().AnyWet());
  // These frames come on top of the second already stepped. The ten extra ones also make up for
  // the cast, which cuts off any fraction of a frame.
  StepFrames(static_cast<int>(WetSheen::kDrySeconds * 60.0f) + 10);
  EXPECT_EQ(wet->Row32(1)[2].r, 0);
  EXPECT_FALSE(part->Wetness().AnyWet());
  const uint64_t version = wet->Version();
  StepFrames(10);
  EXPECT_EQ(wet->Version(), version) << "a dry part uploads nothing";
}
