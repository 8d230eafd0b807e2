/*
 * Builds small recipes in memory, turns them into level templates, and checks the part objects,
 * dirt totals and cleaning of the levels made from them. The path is the same throughout: recipe,
 * template, LevelItem instance, Initialize, then cleaning. The part list and the dirt totals are
 * read only after Initialize. The last test takes its recipe from the content folder and cleans
 * with a hose and a camera instead of a direct call.
 */
#include "game/model/levels/LevelObjectFactory.h"

#include <gtest/gtest.h>

#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/LevelItemPart.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/model/levels/ContentDatabase.h"
#include "game/model/tools/EquippedTools.h"
#include "tests/game/model/cleaning/CleaningTestScene.h"
#include "tests/support/EngineFixture.h"

using namespace jetwash;

namespace {

// The shown name gets a suffix so that it differs from the object name; a test that reads one
// can't pass by getting the other.
PartRecipe Part(const std::string& name, bool cleanable, uint32_t seed) {
  PartRecipe p;
  p.objectName = name;
  p._partName = name + " (shown)";
  p.shape.kind = jw::ShapeKind::Box;
  p.shape.size = {1.0f, 1.0f, 1.0f};
  p.cleanable = cleanable;
  p.mesh = jw::MeshBuilder::Build(p.shape);
  // Only a cleanable part gets pixels, so a part's dirtMask stays null here exactly when it can't
  // be cleaned. The seed gives each part its own pattern.
  if (cleanable) {
    p.mask.width = 32;
    p.mask.height = 32;
    p.mask.seed = seed;
    p.dirtMask = jw::MaskGenerator::Generate(p.mask);
  }
  return p;
}

// Unit boxes at x = -3, 0 and 3, so none overlap. Side carries its own slot, success condition and
// flip to show that they reach the built part, and Handle comes last as the one part that can't be
// cleaned.
std::shared_ptr<ObjectRecipe> SmallRecipe() {
  auto r = std::make_shared<ObjectRecipe>();
  r->id = "crate";
  r->name = "Crate";
  r->desiredPercentileToAutoComplete = 0.8f;
  r->parts.push_back(Part("Lid", true, 1));
  PartRecipe side = Part("Side", true, 2);
  side.position = {3.0f, 0.0f, 0.0f};
  side.materialIndex = 1;
  side.successCondition = 0.5f;
  side.flip = true;
  r->parts.push_back(side);
  PartRecipe handle = Part("Handle", false, 3);
  handle.position = {-3.0f, 0.0f, 0.0f};
  r->parts.push_back(handle);
  return r;
}

using LevelObjectFactoryTest = jw::test::EngineFixture;

TEST_F(LevelObjectFactoryTest, TemplateBuildsALevelItemWithOneAuthoredPartPerCleanablePart) {
  const auto recipe = SmallRecipe();
  const jw::TemplateOf<LevelItem> levelTemplate = LevelObjectFactory::MakeTemplate(recipe);
  ASSERT_TRUE(levelTemplate.IsValid());
  LevelItem* level = levelTemplate.Instantiate(nullptr);
  ASSERT_NE(level, nullptr);
  EXPECT_FLOAT_EQ(level->desiredPercentileToAutoComplete, 0.8f);
  ASSERT_EQ(level->GetTransform().ChildCount(), 3);

  jw::SceneObject* side = level->GetTransform().GetChild(1)->GetSceneObject();
  auto* part = side->GetComponent<LevelItemPart>();
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->PartName(), "Side (shown)");
  EXPECT_EQ(part->materialIndex, 1);
  EXPECT_FLOAT_EQ(part->successCondition, 0.5f);
  EXPECT_TRUE(part->flip);
  EXPECT_NE(side->GetComponent<jw::MeshCollider>(), nullptr);
  const auto& slots = side->GetComponent<jw::MeshRenderer>()->SharedMaterials();
  // Side's materialIndex of 1 puts its mask in the second slot, so the renderer needs two slots
  // even though the recipe names one index.
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[1]->GetTexture("_DirtMask"), recipe->parts[1].dirtMask);
  // Handle still becomes a child object, the third one counted above, but it carries no
  // LevelItemPart.
  EXPECT_EQ(level->GetTransform().GetChild(2)->GetSceneObject()->GetComponent<LevelItemPart>(), nullptr);

  level->Initialize(nullptr);
  ASSERT_EQ(level->levelItemParts.size(), 2u);
  EXPECT_FLOAT_EQ(level->levelItemParts[0]->DirtAmountTotal(), LevelItemPart::SumRed(*recipe->parts[0].dirtMask));
  // A part's total is its red sum times its success condition: with 0.5, a mask summing to 200
  // would count as 100. Lid sets no condition and counts in full.
  EXPECT_FLOAT_EQ(part->DirtAmountTotal(), 0.5f * LevelItemPart::SumRed(*recipe->parts[1].dirtMask));
  EXPECT_GT(level->dirtAmountTotal, 0.0f);
}

TEST_F(LevelObjectFactoryTest, EveryLevelStartIsDirtyAndTheSharedMasksStayUntouched) {
  const auto recipe = SmallRecipe();
  // A copy of the pixels, not a pointer to the mask, so that any later write to the shared mask
  // shows in the last comparison.
  const std::vector<jw::Color> before = recipe->parts[0].dirtMask->GetPixels();
  const auto levelTemplate = LevelObjectFactory::MakeTemplate(recipe);
  float firstTotal = 0.0f;
  // Two levels come from one template. If cleaning the first wrote to the recipe's own masks, the
  // second would start with a smaller total than firstTotal.
  for (int round = 0; round < 2; ++round) {
    LevelItem* level = levelTemplate.Instantiate(nullptr);
    level->Initialize(nullptr);
    if (round == 0) firstTotal = level->dirtAmountTotal;
    EXPECT_FLOAT_EQ(level->dirtAmountTotal, firstTotal);
    EXPECT_FLOAT_EQ(level->GetTotalCleanedPercentile(), 0.0f);
    level->CleanAll();
    EXPECT_NEAR(level->GetTotalCleanedPercentile(), 1.0f, 1e-6f);
    level->DestroyLevel();
    StepFrame();
  }
  EXPECT_EQ(recipe->parts[0].dirtMask->GetPixels(), before);
}

TEST_F(LevelObjectFactoryTest, WithTemplatesFillsRecordsThatHaveARecipe) {
  LevelContainer levels;
  // Only the first record gets a recipe. The second must come back with an invalid template rather
  // than fail, and so must a null recipe given directly.
  levels.levelList.resize(2);
  levels.levelList[0].levelItemRecipe = SmallRecipe();
  const LevelContainer out = LevelObjectFactory::WithTemplates(levels);
  EXPECT_TRUE(out.levelList[0].levelItemTemplate.IsValid());
  EXPECT_FALSE(out.levelList[1].levelItemTemplate.IsValid());
  EXPECT_FALSE(LevelObjectFactory::MakeTemplate(nullptr).IsValid());
}

TEST_F(LevelObjectFactoryTest, TheAuthoredCarIsCleanedThroughRealRayCasts) {
  // Stored preferences would otherwise carry over into this test.
  jw::PreferenceStore::Current().DeleteAll();
  ContentDatabase content;
  const auto folder = ContentDatabase::FindContentFolder();
  ASSERT_TRUE(folder.has_value());
  ASSERT_TRUE(content.Load(*folder)) << content.ErrorText();
  const LevelContainer levels = LevelObjectFactory::WithTemplates(content.Levels());
  ASSERT_FALSE(levels.levelList.empty());
  const LevelData& data = levels.levelList[0];
  ASSERT_TRUE(data.levelItemTemplate.IsValid());

  // The camera and the tool catalogue are in place before the hose is initialized; the width check
  // below depends on a gun from that catalogue.
  jw::Camera* cam = cleaningtest::AddMainCamera();
  EquippedTools::SetCatalogue(std::make_shared<ToolDataContainer>(content.Tools()));
  Cleaning* hose = jw::CreateObject("Hose")->AddComponent<Cleaning>();
  LevelItem* car = data.levelItemTemplate.Instantiate(nullptr);
  hose->Initialize(car, data);
  ASSERT_GT(hose->CurrentHoseWidth(), 0);  // the first wash gun of the catalogue
  // Counted from the recipe rather than written as a number, so the test still holds when the car
  // gains or loses parts.
  size_t cleanable = 0;
  for (const PartRecipe& p : data.levelItemRecipe->parts) cleanable += p.cleanable ? 1 : 0;
  EXPECT_EQ(car->levelItemParts.size(), cleanable);
  EXPECT_GE(car->levelItemParts.size(), 10u);
  for (const auto& part : car->levelItemParts) {
    EXPECT_FALSE(part->PartName().empty());
    EXPECT_GT(part->DirtAmountTotal(), 0.0f) << part->PartName();
  }

  // From the player's start, a little above the roof line, looking down at the car.
  cam->GetTransform().SetPosition({0.0f, 3.0f, -4.5f});
  // The direction is target minus position: (0, 0.62, 0) - (0, 3, -4.5) = (0, -2.38, 4.5), forward
  // and down onto the car.
  cam->GetTransform().SetRotation(jw::Quaternion::LookRotation(jw::Vector3{0.0f, 0.62f, 0.0f} - jw::Vector3{0.0f, 3.0f, -4.5f}));
  hose->ToggleCleaning(true);
  // One frame of 0.02 seconds with the hose on must be enough to select a part and lower both its
  // dirt and the car's total.
  StepFrame(0.02);
  LevelItemPart* hit = hose->SelectedPart();
  ASSERT_NE(hit, nullptr);
  EXPECT_LT(hit->DirtAmountLeft(), hit->DirtAmountTotal());
  EXPECT_LT(car->dirtAmountLeft, car->dirtAmountTotal);
  hose->ToggleCleaning(false);
}

}  // namespace
