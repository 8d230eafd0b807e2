/*
 * Checks that the compact record of cleaning steps gives back exactly what was put in, and that
 * replaying it rebuilds the final dirt masks. The plain tests write a CleanRecord by hand and read
 * it back through a cursor. The fixture instead lets real level parts write their level's record
 * while they are cleaned, then runs a CleanReplay over it. The replay paints copies of the masks,
 * so the level's own pixels and dirt counts are compared before and after. A record lives as long
 * as one start of its level.
 */
#include "game/model/cleaning/CleanRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/math/Random.h"
#include "game/model/cleaning/CleanReplay.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/DirtMaterial.h"
#include "game/model/levels/LevelData.h"
#include "tests/game/model/cleaning/CleaningTestScene.h"
#include "tests/support/EngineFixture.h"

using namespace cleaningtest;
using jetwash::CleanRecord;
using jetwash::CleanReplay;
using Step = CleanRecord::Step;

namespace {

// Reads from the first step until Next returns false, so a step lost or invented at the end shows
// up as a different length.
std::vector<Step> ReadAll(const CleanRecord& record) {
  std::vector<Step> out;
  CleanRecord::Cursor cursor(record);
  Step s;
  while (cursor.Next(s)) out.push_back(s);
  return out;
}

// A clean-all carries just its part; corner and size stay at their defaults in the Step, which is
// why the lists can be compared whole after reading.
void Add(CleanRecord& record, const Step& s) {
  if (s.kind == Step::Kind::CleanAll) record.AddCleanAll(s.part);
  else record.AddFootprint(s.part, s.x0, s.y0, s.columns, s.rows);
}

Step Foot(int part, int x0, int y0, int columns, int rows) { return {Step::Kind::Footprint, part, x0, y0, columns, rows}; }

TEST(CleanRecordTest, GivesBackEveryStepInOrder) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"nothing", {}},
      {"one footprint", {Foot(0, 10, 20, 12, 8)}},
      {"negative corners and sizes far apart", {Foot(3, -5, -7, 40, 2), Foot(3, 100000, -90000, 40, 2), Foot(3, 2, 3, 1, 1)}},
      {"small moves, a run of the same move, a change of move",
       {Foot(1, 50, 50, 10, 10), Foot(1, 52, 49, 10, 10), Foot(1, 54, 48, 10, 10), Foot(1, 56, 47, 10, 10), Foot(1, 53, 51, 10, 10)}},
      {"part and size changes between small moves",
       {Foot(0, 5, 5, 8, 8), Foot(1, 6, 6, 8, 8), Foot(1, 7, 7, 4, 9), Foot(0, 7, 7, 4, 9), Foot(0, 8, 8, 4, 9)}},
      {"clean-alls between footprints", {Foot(2, 1, 1, 3, 3), {Step::Kind::CleanAll, 2}, Foot(2, 2, 2, 3, 3), {Step::Kind::CleanAll, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CleanRecord record;
    for (const Step& s : c.steps) Add(record, s);
    EXPECT_EQ(record.Steps(), c.steps.size());
    EXPECT_TRUE(record.Complete());
    EXPECT_EQ(ReadAll(record), c.steps);
  }
  // A long run of one move (longer than one run byte holds) and a random walk.
  CleanRecord record;
  std::vector<Step> steps;
  // Each step moves by (3, -1) with part and size unchanged, so 300 footprints hold 299 equal
  // moves in a row.
  for (int i = 0; i < 300; ++i) steps.push_back(Foot(0, 3 * i, -i, 16, 6));
  jw::Random random(7);
  int x = 0, y = 0, part = 0;
  for (int i = 0; i < 5000; ++i) {
    // The part changes about once in 20 steps and the moves stay within -6 to 6, mixing long
    // stretches of small moves with part changes and the rare clean-all.
    if (random.Range(0, 20) == 0) part = random.Range(0, 12);
    x += random.Range(-6, 7);
    y += random.Range(-6, 7);
    steps.push_back(random.Range(0, 200) == 0 ? Step{Step::Kind::CleanAll, part} : Foot(part, x, y, 16, 6));
  }
  for (const Step& s : steps) Add(record, s);
  EXPECT_EQ(ReadAll(record), steps);
}

TEST(CleanRecordTest, ASweepCostsAboutAByteAStepAndTheRecordStopsAtItsCap) {
  CleanRecord sweep;
  // Each row is 200 footprints two pixels apart, then a jump back to x 0 one row on. That makes 50
  // rows, so the limit of 1000 bytes leaves 20 bytes a row, or a tenth of a byte a step.
  for (int i = 0; i < 10000; ++i) sweep.AddFootprint(0, (i % 200) * 2, i / 200, 16, 6);
  EXPECT_LE(sweep.Bytes(), 1000u);  // runs of the same move share a byte
  CleanRecord jumps;
  // Part, width and corner all change at each step, with x swinging by a million, so no two steps
  // can share a run. The loop ends when the record reports itself incomplete.
  for (int i = 0; jumps.Complete(); ++i) jumps.AddFootprint(i % 5, (i % 2) * 1000000, i * 7919, 16 + i % 3, 6);
  EXPECT_LE(jumps.Bytes(), CleanRecord::kMaxBytes);
  // Within 64 bytes of the cap: the record gave up because it was full, not early.
  EXPECT_GT(jumps.Bytes(), CleanRecord::kMaxBytes - 64);
  const size_t steps = jumps.Steps();
  // Once incomplete, the record ignores further steps, even small ones, and what it already holds
  // can still be read to the end.
  jumps.AddFootprint(0, 1, 1, 1, 1);
  EXPECT_EQ(jumps.Steps(), steps);
  EXPECT_EQ(ReadAll(jumps).size(), steps);
}

// A level of three parts with varied masks, cleaned by the parts' own footprints and
// clean-alls as the hose and the auto-complete clean them.
class CleanReplayTest : public jw::test::EngineFixture {
 protected:
  // About one pixel in three gets no red at all and the others 1 to 255, so footprints meet clean
  // pixels and uneven dirt. The seed gives each part its own repeatable mask.
  static std::shared_ptr<jw::Texture2D> Speckled(int w, int h, uint64_t seed) {
    auto mask = jw::Texture2D::Create(w, h, jw::Color::Clear(), jw::TextureFormat::RGBA8);
    jw::Random random(seed);
    for (jw::Color32& c : mask->Pixels32()) c = {static_cast<uint8_t>(random.Range(0, 3) == 0 ? 0 : random.Range(1, 256)), 0, 0, 255};
    mask->MarkAllDirty();
    return mask;
  }
  void SetUp() override {
    hose = jw::CreateObject("Hose")->AddComponent<Cleaning>();
    level = BuildLevel({PartSetup{"A", Speckled(96, 64, 1)}, PartSetup{"B", Speckled(48, 48, 2), 0.6f}, PartSetup{"C", Speckled(80, 48, 3)}});
    hose->Initialize(level, LevelData{});
  }
  // Corners start as low as -8 and reach the last column and row, so many footprints hang over an
  // edge. The amount CleanFootprint returns is handed to DecreaseDirtAmount before CheckAllCleaned
  // looks at the part.
  void Play() {
    jw::Random random(11);
    for (int i = 0; i < 600; ++i) {
      LevelItemPart* part = level->levelItemParts[static_cast<size_t>(random.Range(0, 3))].Get();
      const float removed = part->CleanFootprint(random.Range(-8, part->textureWidth), random.Range(-8, part->textureHeight), random.Range(1, 7),
                                                 random.Range(1, 6));
      part->DecreaseDirtAmount(removed);
      part->CheckAllCleaned();
    }
    level->levelItemParts[2].Get()->CleanAll();  // an auto-complete
  }
  struct Counted {
    std::vector<std::vector<jw::Color32>> pixels;
    std::vector<float> left;
  };
  // Copies the pixels by value, so later changes to the masks cannot alter what was taken.
  Counted Snapshot() const {
    Counted c;
    for (const auto& h : level->levelItemParts) {
      c.pixels.emplace_back(h.Get()->PixelColors().begin(), h.Get()->PixelColors().end());
      c.left.push_back(h.Get()->DirtAmountLeft());
    }
    return c;
  }
  static std::vector<jw::Color32> PixelsOf(const jw::Texture2D* t) { return {t->Pixels32().begin(), t->Pixels32().end()}; }

  Cleaning* hose = nullptr;
  LevelItem* level = nullptr;
};

TEST_F(CleanReplayTest, ReplayOnFreshCopiesEndsOnTheFinalMasksAndLeavesTheCountedOnesAlone) {
  Play();
  // Fewer than the 600 footprints played may be recorded, as one that removes nothing adds no
  // step; this makes sure enough are left to replay.
  ASSERT_GT(level->Record()->Steps(), 100u);
  ASSERT_TRUE(level->Record()->Complete());
  const Counted before = Snapshot();
  {
    CleanReplay replay(*level);
    EXPECT_EQ(replay.StepCount(), level->Record()->Steps());
    for (int i = 0; i < 3; ++i) {
      const jw::Texture2D* copy = replay.CopyFor(i);
      ASSERT_NE(copy, nullptr);
      // Shown instead of the counted mask, and as the level started.
      EXPECT_EQ(level->levelItemParts[static_cast<size_t>(i)].Get()->InstantiatedMaterial()->GetTexture(dirtmaterial::kMask).get(), copy);
      EXPECT_EQ(PixelsOf(copy), PixelsOf(level->levelItemParts[static_cast<size_t>(i)].Get()->InitialMask().get()));
    }
    replay.AdvanceTo(0.5);
    // Whole-number division: an odd count such as 101 would stand at 50 steps halfway.
    EXPECT_EQ(replay.StepsApplied(), replay.StepCount() / 2);
    bool someStillDirty = false;
    for (int i = 0; i < 3; ++i) someStillDirty |= PixelsOf(replay.CopyFor(i)) != before.pixels[static_cast<size_t>(i)];
    EXPECT_TRUE(someStillDirty);
    replay.AdvanceTo(1.0);
    EXPECT_EQ(replay.StepsApplied(), replay.StepCount());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PixelsOf(replay.CopyFor(i)), before.pixels[static_cast<size_t>(i)]) << "part " << i;
    // Finishing gives up the copies; the last loop of the test then checks that the materials show
    // the counted masks again.
    replay.Finish();
    EXPECT_EQ(replay.CopyFor(0), nullptr);
  }
  const Counted after = Snapshot();
  EXPECT_EQ(after.pixels, before.pixels);
  EXPECT_EQ(after.left, before.left);
  for (const auto& h : level->levelItemParts) {
    EXPECT_EQ(h.Get()->InstantiatedMaterial()->GetTexture(dirtmaterial::kMask), h.Get()->DirtMaskTexture());
  }
}

TEST_F(CleanReplayTest, OnlyCleaningIsRecordedAndTheRecordGoesWithTheLevel) {
  LevelItemPart* a = level->levelItemParts[0].Get();
  EXPECT_GT(a->CleanFootprint(4, 4, 6, 6), 0.0f);
  EXPECT_EQ(a->CleanFootprint(4, 4, 6, 6), 0.0f);  // nothing left there: no step
  // Entirely outside the 96 x 64 mask, so nothing is removed and no step is added.
  EXPECT_EQ(a->CleanFootprint(500, 500, 6, 6), 0.0f);
  EXPECT_EQ(level->Record()->Steps(), 1u);
  a->CleanAll();
  a->CleanAll();
  // One footprint and one clean-all; the repeated clean-all found nothing to do.
  EXPECT_EQ(level->Record()->Steps(), 2u);
  // A new start of the level begins a new record.
  const std::weak_ptr<const CleanRecord> first = level->Record();
  hose->Initialize(level, LevelData{});
  EXPECT_EQ(level->Record()->Steps(), 0u);
  // The test holds just a weak pointer, so expiry proves that nothing else kept the old record
  // alive.
  EXPECT_TRUE(first.expired());
  const std::weak_ptr<const CleanRecord> second = level->Record();
  level->DestroyLevel();
  engine.RunFrame(0.02f);
  EXPECT_TRUE(second.expired());
}

}  // namespace
