/*
 * Checks how dirt masks are made from a recipe's seeds and reach bits, and how one object's set is
 * kept between calls. Make builds a new set each time, while For and Prepare share a single kept
 * set, which KeptRecipe reports and Release drops. That set outlives a test, so the fixture
 * releases it before and after each one. Sets built separately are compared by pixels, and a set
 * that must be the same one by pointer.
 */
#include "game/model/levels/ObjectMasks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/MaskGenerator.h"
#include "game/model/cleaning/LevelItemPart.h"

using namespace jetwash;

namespace {

// A content-like part: size fixed and reach found (the upper half of the rows reachable).
PartRecipe LoadedPart(int size, uint32_t seed, float coverage) {
  PartRecipe p;
  p.objectName = "Panel" + std::to_string(seed);
  p.mask.width = p.mask.height = size;
  p.mask.seed = seed;
  p.mask.coverage = coverage;
  p.mask.alsoGreen = true;
  // One byte per pixel, row after row. For size 16 that is 256 entries, of which the first 128 are
  // set, so a test can tell a reachable pixel by its index alone.
  std::vector<uint8_t> reach(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
  for (size_t i = 0; i < reach.size() / 2; ++i) reach[i] = 1;
  p.reach = std::make_shared<const ReachBits>(ReachBits::Pack(reach));
  return p;
}

// Five parts, one for each way a mask can come about or be absent. The tests address them by
// index, so their order matters.
std::shared_ptr<const ObjectRecipe> Recipe(uint32_t seed) {
  auto r = std::make_shared<ObjectRecipe>();
  r->id = "object" + std::to_string(seed);
  r->parts.push_back(LoadedPart(16, seed, 1.0f));
  // The second part uses seed + 1, so two recipes in one test need seeds at least two apart to
  // share no pattern.
  r->parts.push_back(LoadedPart(24, seed + 1, 0.6f));
  PartRecipe glass;
  glass.cleanable = false;
  r->parts.push_back(glass);
  PartRecipe given;  // a hand-made recipe's own mask
  given.dirtMask = jw::Texture2D::Create(4, 4, jw::Color(0.5f, 0, 0, 1), jw::TextureFormat::RGBA8);
  r->parts.push_back(given);
  PartRecipe unsized;  // cleanable, but neither loaded nor given: no dirt
  r->parts.push_back(unsized);
  return r;
}

class ObjectMasksTest : public ::testing::Test {
 protected:
  void SetUp() override { ObjectMasks::Release(); }
  void TearDown() override { ObjectMasks::Release(); }
};

TEST_F(ObjectMasksTest, EachPartGetsItsSeededMaskWithTheUnreachableDirtCleared) {
  const auto recipe = Recipe(3);
  const auto masks = ObjectMasks::Make(*recipe);
  ASSERT_EQ(masks->byPart.size(), recipe->parts.size());
  for (size_t p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    const PartRecipe& part = recipe->parts[p];
    const auto& mask = masks->byPart[p];
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->Format(), jw::TextureFormat::RGBA8);
    EXPECT_EQ(mask->Name(), part.objectName + "_DirtMask");
    // Generated again from the same seed but without the reach bits, so it shows the dirt as it
    // was before the unreachable half was cleared.
    const auto seeded = jw::MaskGenerator::Generate(part.mask, jw::TextureFormat::RGBA8);
    const auto px = mask->Pixels32();
    const auto expected = seeded->Pixels32();
    ASSERT_EQ(px.size(), expected.size());
    size_t wrong = 0, dirtyReachable = 0;
    for (size_t i = 0; i < px.size(); ++i) {
      const bool reachable = i < px.size() / 2;
      // Clearing takes the green channel along with the red, since these masks carry dirt in both,
      // and leaves alpha at 255.
      const jw::Color32 want = reachable ? expected[i] : jw::Color32(0, 0, 0, 255);
      wrong += px[i] != want ? 1 : 0;
      dirtyReachable += reachable && px[i].r > 0 ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0u);
    // Guards against a pass on an empty pattern, where clean pixels would match clean pixels.
    EXPECT_GT(dirtyReachable, 0u);
    EXPECT_EQ(masks->redSums[p], LevelItemPart::SumRed(*mask));
  }
  EXPECT_EQ(masks->byPart[2], nullptr);                      // not cleanable
  EXPECT_EQ(masks->byPart[3], recipe->parts[3].dirtMask);    // given: shared, not copied
  EXPECT_EQ(masks->redSums[3], LevelItemPart::SumRed(*recipe->parts[3].dirtMask));
  EXPECT_EQ(masks->byPart[4], nullptr);                      // nothing to make it from
  // Four bytes per pixel: (256 + 576 + 16) * 4 = 3392. The given mask counts too, and the two null
  // entries add nothing.
  EXPECT_EQ(masks->Bytes(), (16u * 16u + 24u * 24u + 4u * 4u) * 4u);
  // The same recipe gives the same pixels every time.
  const auto again = ObjectMasks::Make(*recipe);
  for (size_t p = 0; p < 2; ++p) EXPECT_EQ(again->byPart[p]->GetPixels(), masks->byPart[p]->GetPixels());
}

TEST_F(ObjectMasksTest, OnlyTheLastObjectAskedForIsKept) {
  const auto a = Recipe(5), b = Recipe(9);
  // Watches the set without keeping it alive. The inner block ends the test's own hold on it, so
  // afterwards only the kept set can keep it from expiring.
  std::weak_ptr<const ObjectMasks> firstOfA;
  {
    const auto masks = ObjectMasks::For(a);
    EXPECT_EQ(ObjectMasks::For(a), masks);  // kept: a replay makes none
    EXPECT_EQ(ObjectMasks::KeptRecipe(), a);
    firstOfA = masks;
  }
  EXPECT_FALSE(firstOfA.expired());
  const auto ofB = ObjectMasks::For(b);
  EXPECT_EQ(ObjectMasks::KeptRecipe(), b);
  EXPECT_TRUE(firstOfA.expired());  // freed once nobody else holds them
  const auto ofA = ObjectMasks::For(a);
  // The first set is gone by now, so this one is made anew; the seeds bring back the same pixels.
  EXPECT_EQ(ofA->byPart[1]->GetPixels(), ObjectMasks::Make(*a)->byPart[1]->GetPixels());
  ObjectMasks::Release();
  EXPECT_EQ(ObjectMasks::KeptRecipe(), nullptr);
}

TEST_F(ObjectMasksTest, PreparedMasksAreTheOnesALevelGets) {
  const auto a = Recipe(11), b = Recipe(13);
  ObjectMasks::Prepare(a);
  ObjectMasks::Prepare(a);  // already under way: nothing more
  // The recipe is reported as kept as soon as it is prepared, before anyone has asked for its
  // masks.
  EXPECT_EQ(ObjectMasks::KeptRecipe(), a);
  const auto masks = ObjectMasks::For(a);  // waits for the worker
  ASSERT_NE(masks, nullptr);
  EXPECT_EQ(ObjectMasks::For(a), masks);
  EXPECT_EQ(masks->byPart[0]->GetPixels(), ObjectMasks::Make(*a)->byPart[0]->GetPixels());
  // The local masks still hold the set, so dropping it from the kept place below must not free it.
  const std::weak_ptr<const ObjectMasks> weak = masks;
  ObjectMasks::Prepare(b);  // the next level's: the first object's are dropped
  EXPECT_EQ(ObjectMasks::KeptRecipe(), b);
  EXPECT_FALSE(weak.expired());  // still ours here
  EXPECT_NE(ObjectMasks::For(b), nullptr);
  ObjectMasks::Prepare(nullptr);  // no recipe: nothing changes
  EXPECT_EQ(ObjectMasks::KeptRecipe(), b);
}

}  // namespace
