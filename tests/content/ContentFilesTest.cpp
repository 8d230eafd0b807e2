// The shipped content under content/ loads cleanly and holds what the game needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "game/flow/levels/LevelController.h"
#include "game/model/levels/ContentDatabase.h"
#include "game/model/save/SaveData.h"
#include "game/model/levels/ObjectRecipeBuilder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ShippedContent.h"

using namespace jetwash;

namespace {

const ContentDatabase& Shipped() { return jw::test::ShippedContent(); }

TEST(ContentFilesTest, LoadsWithoutErrors) {
  EXPECT_TRUE(Shipped().Loaded()) << Shipped().ErrorText();
  EXPECT_TRUE(Shipped().Errors().empty());
}

// Gems come only from first wins: a player who wins every level once can buy every character.
TEST(ContentFilesTest, FirstWinsOfEveryLevelPayForEveryGemCharacter) {
  ASSERT_TRUE(Shipped().Loaded());
  const int earnable = SaveData::kStartingGems +
                       static_cast<int>(Shipped().Levels().levelList.size()) * LevelController::kGemsForFirstCompletion;
  int gemCharacters = 0;
  for (const CharacterData::Data& d : Shipped().Characters()) {
    if (d.unlockCostType != UnlockMethod::CostType::Gems) continue;
    ++gemCharacters;
    EXPECT_LE(d.unlockCost, earnable) << d.name << " cannot be reached by play";
  }
  EXPECT_GT(gemCharacters, 0);
}

TEST(ContentFilesTest, TheCarLevelHasItsNamedParts) {
  ASSERT_TRUE(Shipped().Loaded());
  ASSERT_FALSE(Shipped().Levels().levelList.empty());
  const LevelData& level = Shipped().Levels().levelList[0];
  ASSERT_NE(level.levelItemRecipe, nullptr);
  const ObjectRecipe& car = *level.levelItemRecipe;
  int cleanable = 0;
  std::set<std::string> names;
  for (const PartRecipe& p : car.parts) {
    if (!p.cleanable) continue;
    ++cleanable;
    names.insert(p._partName);
    ASSERT_NE(p.reach, nullptr) << p._partName;  // its mask is made from these when played
    EXPECT_GT(p.mask.width, 0);
    EXPECT_EQ(p.mask.width, p.mask.height);
  }
  EXPECT_GE(cleanable, 12);
  ASSERT_NE(level.icon, nullptr);
  EXPECT_NE(level.icon->texture, nullptr);
  EXPECT_EQ(names.size(), static_cast<size_t>(cleanable));  // the HUD tells them apart
  for (const char* wanted : {"Bonnet", "Roof", "Front Left Door", "Rear Right Door", "Front Bumper", "Rear Bumper",
                             "Front Left Wheel", "Rear Right Wheel"}) {
    EXPECT_EQ(names.count(wanted), 1u) << wanted;
  }
}

// Every level is a job of its own: a known object with 6 to 24 parts the HUD tells apart, masks
// big enough to show the dirt and small enough to load fast, and a start that looks at it.
TEST(ContentFilesTest, EveryLevelIsANamedObjectWithSensibleParts) {
  ASSERT_TRUE(Shipped().Loaded());
  const auto& levels = Shipped().Levels().levelList;
  EXPECT_GE(levels.size(), 16u);
  int outdoor = 0;
  std::map<LevelPlace, int> places;
  std::set<std::string> recipes;
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelData& level = levels[i];
    SCOPED_TRACE(level.levelName);
    ASSERT_NE(level.levelItemRecipe, nullptr);
    recipes.insert(level.levelItemRecipe->id);
    outdoor += level.outdoor ? 1 : 0;
    ++places[level.Place()];
    EXPECT_EQ(level.outdoor, level.Place() != LevelPlace::Garage);
    std::set<std::string> shown;
    int cleanable = 0;
    size_t pixels = 0;
    jw::Bounds bounds;
    for (const PartRecipe& p : level.levelItemRecipe->parts) {
      const jw::Matrix4x4 m = jw::Matrix4x4::TRS(p.position, jw::Quaternion::Euler(p.eulerAngles), p.scale);
      for (const jw::Vector3& v : p.mesh->Vertices()) bounds.Encapsulate(m.MultiplyPoint3x4(v));
      if (!p.cleanable) continue;
      ++cleanable;
      EXPECT_TRUE(shown.insert(p._partName).second) << p._partName;
      ASSERT_NE(p.reach, nullptr) << p._partName;
      EXPECT_GE(p.mask.width, 256) << p._partName;
      EXPECT_LE(p.mask.width, 1024) << p._partName;
      pixels += static_cast<size_t>(p.mask.width) * static_cast<size_t>(p.mask.height);
    }
    EXPECT_GE(cleanable, 6);
    EXPECT_LE(cleanable, 24);
    // Stands on the floor, and the player starts outside it, within a few steps, facing it.
    EXPECT_NEAR(bounds.min.y, 0.0f, 0.02f);
    const jw::Vector3 start = level.playerStartPosition;
    EXPECT_FALSE(start.x > bounds.min.x && start.x < bounds.max.x && start.z > bounds.min.z && start.z < bounds.max.z);
    const jw::Vector3 toObject = bounds.Center() - start;
    const float distance = std::sqrt(toObject.x * toObject.x + toObject.z * toObject.z);
    EXPECT_LT(distance, 8.0f);
    const float yaw = level.playerStartRotation.y * 3.14159265f / 180.0f;
    const float facing = (std::sin(yaw) * toObject.x + std::cos(yaw) * toObject.z) / distance;
    EXPECT_GT(facing, 0.9f) << "looks " << std::acos(facing) * 57.3f << " degrees away from the object";
    std::printf("level %zu %-20s %2d parts, %6.2f M mask pixels\n", i, level.levelName.c_str(), cleanable,
                static_cast<double>(pixels) / 1.0e6);
  }
  EXPECT_EQ(recipes.size(), levels.size());  // no level repeats another's object
  EXPECT_GE(outdoor, 3);
  EXPECT_GE(static_cast<int>(levels.size()) - outdoor, 3);
  for (const LevelPlace place : {LevelPlace::Garage, LevelPlace::Yard, LevelPlace::Driveway}) {
    EXPECT_GE(places[place], 2) << "place " << static_cast<int>(place);
  }
}

// The second half of the jobs is soiled by dirt recipes, and between them they show every kind
// of dirt; a part painted from layers only names layers of its own recipe.
TEST(ContentFilesTest, DirtRecipesShowEveryKindOfDirt) {
  ASSERT_TRUE(Shipped().Loaded());
  std::set<DirtKind> kinds;
  int painted = 0;
  for (const LevelData& level : Shipped().Levels().levelList) {
    const ObjectRecipe& recipe = *level.levelItemRecipe;
    if (recipe.dirt.empty()) continue;
    ++painted;
    SCOPED_TRACE(recipe.id);
    for (const DirtLayer& layer : recipe.dirt) kinds.insert(layer.kind);
    for (const PartRecipe& part : recipe.parts) {
      if (!part.cleanable) continue;
      EXPECT_FALSE(part.dirt.empty()) << part._partName;
      for (const DirtLayer& layer : part.dirt) {
        EXPECT_TRUE(std::any_of(recipe.dirt.begin(), recipe.dirt.end(), [&](const DirtLayer& d) { return d.name == layer.name; }));
      }
    }
  }
  EXPECT_GE(painted, 8);
  for (const DirtKind kind : {DirtKind::Grime, DirtKind::Mud, DirtKind::Moss, DirtKind::Lichen, DirtKind::Rust, DirtKind::Droppings,
                              DirtKind::Graffiti, DirtKind::Seams}) {
    EXPECT_EQ(kinds.count(kind), 1u) << DirtKindName(kind);
  }
}

// Parts too small or too big for the object's density carry their own mask size (at the 256 or
// 1024 limit); the rest share the density.
TEST(ContentFilesTest, MasksKeepAnEvenTexelDensityAcrossTheCar) {
  ASSERT_TRUE(Shipped().Loaded());
  const ObjectRecipe& car = *Shipped().Levels().levelList[0].levelItemRecipe;
  int checked = 0;
  for (const PartRecipe& p : car.parts) {
    if (!p.cleanable || p.mask.width <= 256 || p.mask.width >= 1024) continue;
    ++checked;
    const float density = static_cast<float>(p.mask.width) / jw::MeshBuilder::UvSquareWorldSize(*p.mesh);
    EXPECT_NEAR(density, car.texelsPerUnit, car.texelsPerUnit * 0.1f) << p._partName;
  }
  EXPECT_GE(checked, 3);  // body, roof, windows and bonnet follow the density
}

TEST(ContentFilesTest, TheCatalogueHasEnoughGunsAndNozzlesAtSensiblePrices) {
  ASSERT_TRUE(Shipped().Loaded());
  const auto& cats = Shipped().Tools().toolCategoryDataList;
  ASSERT_GE(cats.size(), 2u);
  EXPECT_GE(cats[0].toolList.size(), 4u);
  EXPECT_GE(cats[1].toolList.size(), 4u);
  for (const auto& cat : cats) {
    // Dearer tools come later in the list, and bigger guns spray wider.
    for (size_t i = 1; i < cat.toolList.size(); ++i) {
      EXPECT_GT(cat.toolList[i].price, cat.toolList[i - 1].price) << cat.toolList[i].id;
      if (cat.category == ToolCategories::Categories::WashGun) {
        EXPECT_GT(cat.toolList[i].sizeX * cat.toolList[i].sizeY, cat.toolList[i - 1].sizeX * cat.toolList[i - 1].sizeY);
      }
    }
    for (const ToolData& t : cat.toolList) {
      ASSERT_NE(t.icon, nullptr) << t.id;
      EXPECT_NE(t.icon->texture, nullptr) << t.id;  // a picture of the model
      EXPECT_FALSE(t.title.empty());
      EXPECT_FALSE(t.description.empty());
      EXPECT_TRUE(t.modelTemplate.IsValid()) << t.id;
    }
  }
  EXPECT_TRUE(Shipped().Tools().CheckRules("tools.json").empty());
}

class ContentSceneTest : public jw::test::EngineFixture {};

TEST_F(ContentSceneTest, ARayAtTheBuiltCarHitsAPartWithATextureCoordinate) {
  ASSERT_TRUE(Shipped().Loaded());
  const LevelData& level = Shipped().Levels().levelList[0];
  ObjectRecipeBuilder::Build(*level.levelItemRecipe, nullptr);
  // From the player's start towards the car's middle.
  jw::RaycastHit hit;
  ASSERT_TRUE(jw::Physics::Raycast(level.playerStartPosition + jw::Vector3{0, 0.4f, 0}, jw::Vector3{0, 0.6f, 0} -
                                                                                          (level.playerStartPosition + jw::Vector3{0, 0.4f, 0}),
                                   hit));
  EXPECT_GE(hit.triangleIndex, 0);
  EXPECT_GE(hit.textureCoord.x, 0.0f);
  EXPECT_LE(hit.textureCoord.x, 1.0f);
  EXPECT_GE(hit.textureCoord.y, 0.0f);
  EXPECT_LE(hit.textureCoord.y, 1.0f);
  EXPECT_LT(hit.distance, 6.0f);
}

TEST_F(ContentSceneTest, ToolAndCharacterModelsBuild) {
  ASSERT_TRUE(Shipped().Loaded());
  for (const auto& cat : Shipped().Tools().toolCategoryDataList) {
    for (const ToolData& t : cat.toolList) {
      jw::SceneObject* model = jw::Instantiate(t.modelTemplate);
      ASSERT_NE(model, nullptr) << t.id;
      EXPECT_GT(model->GetTransform().ChildCount(), 0) << t.id;
    }
  }
  for (const CharacterData::Data& d : Shipped().Characters()) EXPECT_NE(jw::Instantiate(d.objectTemplate), nullptr) << d.name;
}

}  // namespace
