/*
 * Exercises the loading of game content: JSON for levels, tools, characters and object recipes is
 * written to a temporary folder, read by a ContentDatabase, and checked as records, built objects
 * or error messages. Most tests start from one valid set, edit it in memory and then call Load,
 * which writes the files before reading them, so edits must come first. A failed load leaves the
 * lists of levels and tools empty. The last test reads the shipped content instead and rebuilds
 * the view of a player from engine pieces, to confirm that the dirt left on each part can be
 * reached.
 */
#include "game/model/levels/ContentDatabase.h"
#include "game/model/levels/ObjectMasks.h"
#include "game/model/levels/ObjectRecipeBuilder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Bvh.h"
#include "engine/physics/SurfaceVisibility.h"
#include "engine/render/MaterialPresets.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UvChartCoverage.h"
#include "game/model/cleaning/LevelItemPart.h"
#include "tests/support/EngineFixture.h"

using namespace jetwash;

namespace {

using Json = nlohmann::json;

// A small, valid content set; each test breaks one thing in it.
struct Content {
  // The recipe name has to match a file in the objects folder, and Write names those files by
  // hand, so a new name means a change in both places. The two multipliers differ from each other,
  // so that swapped fields would show.
  Json levels = Json::parse(R"({"levelList": [{
      "levelName": "Test Level", "icon": "level_test", "recipe": "car",
      "outdoor": true, "size": 2, "cleanRadiusMultiplier": 1.5, "speedMultiplier": 0.5,
      "playerStartPosition": [1, 2, 3], "playerStartRotation": [10, 20, 30]}]})");
  // The first tools of the two unlocked lists cost 100 + 60 = 160, exactly the starting coins, so
  // raising either price makes the set invalid. The Cleaner list is locked and its 150 does not
  // count. The first gun's sizeX and sizeY differ, so that swapping them would show.
  Json tools = Json::parse(R"({"toolCategoryDataList": [
      {"category": "WashGun", "toolName": "Guns", "toolList": [
        {"id": "gun_a", "title": "Gun A", "description": "d", "category": "WashGun", "price": 100, "sizeX": 3, "sizeY": 5, "model": "gun"},
        {"id": "gun_b", "title": "Gun B", "description": "d", "category": "WashGun", "price": 900, "sizeX": 8, "sizeY": 8, "model": "gun"}]},
      {"category": "Nozzle", "toolName": "Nozzles", "toolList": [
        {"id": "noz_a", "title": "Nozzle A", "description": "d", "category": "Nozzle", "price": 60, "model": "gun"}]},
      {"category": "Cleaner", "isLocked": true, "toolList": [
        {"id": "soap", "title": "Soap", "description": "d", "category": "Cleaner", "price": 150, "model": "gun"}]}]})");
  // The character borrows the gun recipe as its model, as the tools do. A model need only name an
  // existing recipe, not one with a mask.
  Json characters = Json::parse(R"({"dataList": [
      {"name": "Rookie", "description": "d", "savePrefsKey": "Character1", "charId": "Character1",
       "unlockCostType": "Free", "unlockCost": 0, "model": "gun"}]})");
  // The three parts cover three kinds of mask: Bonnet gives a size of 32, Wheel leaves the size to
  // texelsPerUnit, and Glass has no mask and so cannot be cleaned. Tests reach them by index 0, 1
  // and 2, so their order matters.
  Json car = Json::parse(R"({"id": "car", "name": "Car", "texelsPerUnit": 64, "parts": [
      {"name": "Bonnet", "_partName": "Bonnet", "shape": {"type": "panel", "size": [1.6, 0.04, 1.2], "bulge": 0.05},
       "position": [0, 1, 1], "color": "#FF0000", "materialIndex": 1, "successCondition": 0.5, "flip": true,
       "mask": {"size": 32, "seed": 3, "coverage": 0.9}},
      {"name": "Wheel", "_partName": "Wheel", "shape": {"type": "wheel", "radius": 0.3, "height": 0.2, "innerRadius": 0.2},
       "mask": {"seed": 4}},
      {"name": "Glass", "shape": {"type": "box", "size": [1, 0.5, 1]}}]})");
  // No part here has a mask, so this recipe can be a model but not a level's object. It also shows
  // that id may be left out; when given, it must match the file name.
  Json gun = Json::parse(R"({"name": "Gun", "parts": [{"name": "Body", "shape": {"type": "cylinder", "radius": 0.03, "height": 0.2}}]})");

  // Overwrites the five files, so a later call replaces an earlier variant in the same folder.
  // Other files there stay as they are.
  void Write(const std::filesystem::path& dir) const {
    std::filesystem::create_directories(dir / "objects");
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before Load reads it.
    const auto put = [&](const std::filesystem::path& p, const Json& j) { std::ofstream(p) << j.dump(2); };
    put(dir / "levels.json", levels);
    put(dir / "tools.json", tools);
    put(dir / "characters.json", characters);
    put(dir / "objects" / "car.json", car);
    put(dir / "objects" / "gun.json", gun);
  }
};

// Some tests load the same db many times, which relies on each load dropping the records and
// errors of the one before.
class ContentDatabaseTest : public jw::test::EngineFixture {
 protected:
  jw::test::TempFolder folder;
  Content content;
  ContentDatabase db;

  // Goes through real files and not through memory, so parsing and file names are tested too. An
  // edit made after this call has no effect until the next one.
  bool Load() {
    content.Write(folder.Path());
    return db.Load(folder.Path());
  }
  // Error messages start with the path of the file as the loader joined it, so expected texts are
  // built from the same folder.
  std::string File(const char* name) const { return (folder.Path() / name).string(); }
};

TEST_F(ContentDatabaseTest, ValidContentLoadsEveryRecord) {
  ASSERT_TRUE(Load()) << db.ErrorText();
  // An ASSERT and not an EXPECT, because the lines below index into the list.
  ASSERT_EQ(db.Levels().levelList.size(), 1u);
  const LevelData& level = db.Levels().levelList[0];
  EXPECT_EQ(level.levelName, "Test Level");
  EXPECT_EQ(level.icon->name, "level_test");
  EXPECT_TRUE(level.outdoor);
  EXPECT_EQ(level.size, 2.0f);
  EXPECT_EQ(level.cleanRadiusMultiplier, 1.5f);
  EXPECT_EQ(level.speedMultiplier, 0.5f);
  EXPECT_EQ(level.playerStartPosition, (jw::Vector3{1, 2, 3}));
  EXPECT_EQ(level.playerStartRotation, (jw::Vector3{10, 20, 30}));
  EXPECT_FALSE(level.levelItemTemplate.IsValid());  // made by the cleaning code from the recipe
  ASSERT_NE(level.levelItemRecipe, nullptr);
  // Pointers are compared here: the level refers to the database's own recipe and not to an equal
  // copy.
  EXPECT_EQ(level.levelItemRecipe, db.FindRecipe("car"));

  const ObjectRecipe& car = *level.levelItemRecipe;
  ASSERT_EQ(car.parts.size(), 3u);
  const PartRecipe& bonnet = car.parts[0];
  EXPECT_EQ(bonnet._partName, "Bonnet");
  EXPECT_EQ(bonnet.materialIndex, 1);
  EXPECT_EQ(bonnet.successCondition, 0.5f);
  EXPECT_TRUE(bonnet.flip);
  // No field in the JSON says this; a part is cleanable because it has a mask.
  EXPECT_TRUE(bonnet.cleanable);
  ASSERT_NE(bonnet.mesh, nullptr);
  // The masks are made when a level needs them, at the size and with the reach fixed here.
  const auto masks = ObjectMasks::Make(car);
  ASSERT_NE(masks->byPart[0], nullptr);
  EXPECT_EQ(masks->byPart[0]->Width(), 32);
  // Painting leaves the recipe as it was: the masks come back in an object of their own.
  EXPECT_EQ(bonnet.dirtMask, nullptr);
  ASSERT_NE(bonnet.reach, nullptr);
  // The reach has the size of the mask, so 32 x 32 gives 1024 entries.
  EXPECT_EQ(bonnet.reach->count, 32u * 32u);
  EXPECT_EQ(bonnet.color, jw::Color::Red());
  // No size given: from the texel density (64 per unit over the UV square's world side).
  const PartRecipe& wheel = car.parts[1];
  // For example, a UV square 0.9 units wide gives 0.9 x 64 = 57.6, rounded up to 58 pixels. A very
  // small part still gets 8.
  const int expected = static_cast<int>(std::ceil(jw::MeshBuilder::UvSquareWorldSize(*wheel.mesh) * 64.0f));
  EXPECT_EQ(masks->byPart[1]->Width(), std::max(8, expected));
  EXPECT_EQ(wheel._partName, "Wheel");
  const PartRecipe& glass = car.parts[2];
  EXPECT_FALSE(glass.cleanable);
  // A part without a mask keeps an empty slot, so byPart can be indexed by the part's number in
  // the recipe.
  EXPECT_EQ(masks->byPart[2], nullptr);
  // Glass sets no _partName and is shown under its name. Only a cleanable part has to give one.
  EXPECT_EQ(glass._partName, "Glass");

  const ToolDataContainer& tools = db.Tools();
  ASSERT_EQ(tools.toolCategoryDataList.size(), 3u);
  const ToolData& gun = tools.toolCategoryDataList[0].toolList[0];
  EXPECT_EQ(gun.id, "gun_a");
  EXPECT_EQ(gun.sizeX, 3);
  EXPECT_EQ(gun.sizeY, 5);
  EXPECT_EQ(gun.icon->name, "gun_a");  // icon defaults to the id
  EXPECT_TRUE(gun.modelTemplate.IsValid());
  EXPECT_TRUE(tools.toolCategoryDataList[2].isLocked);
  // The Cleaner list leaves toolName out, which is allowed and reads as empty.
  EXPECT_EQ(tools.toolCategoryDataList[2].toolName, "");

  ASSERT_EQ(db.Characters().size(), 1u);
  EXPECT_EQ(db.Characters()[0].unlockCostType, UnlockMethod::CostType::Free);
  EXPECT_TRUE(db.Characters()[0].objectTemplate.IsValid());
}

// A recipe's dirt layers reach its parts (all of them, or the ones a mask names, in its order)
// with their kinds' defaults under what the file sets; a level's place and par time load, and a
// file with only "outdoor" still reads as before.
TEST_F(ContentDatabaseTest, DirtLayersPlacesAndParTimesLoad) {
  // The first layer has no name and goes by its kind, mud; the second is called film. Masks and
  // messages refer to layers by these names.
  content.car["dirt"] = Json::parse(R"([{"kind": "mud", "height": 0.6},
      {"name": "film", "kind": "grime", "coverage": 0.4, "color": "#102030"}])");
  // A mask's own coverage is refused once the part is painted from layers, so it has to go for
  // this content to load.
  content.car["parts"][0]["mask"].erase("coverage");
  // The braces make a JSON array of two strings. They stand in the reverse of the recipe's order,
  // to show that the mask's order wins.
  content.car["parts"][1]["mask"]["dirt"] = {"film", "mud"};
  // With outdoor left out, the place alone decides, and a driveway must come out as outdoor.
  content.levels["levelList"][0].erase("outdoor");
  content.levels["levelList"][0]["place"] = "driveway";
  content.levels["levelList"][0]["parTime"] = 90;
  ASSERT_TRUE(Load()) << db.ErrorText();
  const LevelData& level = db.Levels().levelList[0];
  EXPECT_EQ(level.place, LevelPlace::Driveway);
  EXPECT_EQ(level.Place(), LevelPlace::Driveway);
  EXPECT_TRUE(level.outdoor);
  EXPECT_EQ(level.parTime, 90.0f);
  const ObjectRecipe& car = *db.FindRecipe("car");
  ASSERT_EQ(car.dirt.size(), 2u);
  const PartRecipe& bonnet = car.parts[0];
  ASSERT_EQ(bonnet.dirt.size(), 2u);
  EXPECT_EQ(bonnet.dirt[0].name, "mud");
  EXPECT_EQ(bonnet.dirt[0].kind, DirtKind::Mud);
  EXPECT_EQ(bonnet.dirt[0].height, 0.6f);
  // The file sets only the height of the mud, so its coverage has to come from the defaults of the
  // kind.
  EXPECT_EQ(bonnet.dirt[0].coverage, DirtLayer::Defaults(DirtKind::Mud).coverage);
  EXPECT_EQ(bonnet.dirt[1].name, "film");
  EXPECT_EQ(bonnet.dirt[1].coverage, 0.4f);
  // #102030 is read as red 16, green 32 and blue 48, with full alpha since none is given.
  EXPECT_EQ(bonnet.dirt[1].color, jw::Color::FromRGBA8(0x10, 0x20, 0x30, 255));
  // Neither layer gives a seed, so both are derived, and two layers on one part must not end up
  // with the same one.
  EXPECT_NE(bonnet.dirt[0].seed, bonnet.dirt[1].seed);
  const PartRecipe& wheel = car.parts[1];
  ASSERT_EQ(wheel.dirt.size(), 2u);
  EXPECT_EQ(wheel.dirt[0].name, "film");
  EXPECT_EQ(wheel.dirt[1].name, "mud");
  EXPECT_TRUE(car.parts[2].dirt.empty());  // not cleanable
  // Painted, and the same on the next load.
  const auto masks = ObjectMasks::Make(car);
  ASSERT_NE(masks->byPart[0], nullptr);
  // A second database reads the same files. Equal seeds and pixels show that the painting depends
  // on the content alone and not on the object that loaded it.
  ContentDatabase again;
  ASSERT_TRUE(again.Load(folder.Path()));
  EXPECT_EQ(again.FindRecipe("car")->parts[0].dirt[0].seed, bonnet.dirt[0].seed);
  EXPECT_EQ(ObjectMasks::Make(*again.FindRecipe("car"))->byPart[0]->GetPixels(), masks->byPart[0]->GetPixels());

  // "outdoor" alone, and the two agreeing.
  for (const auto& [outdoor, place, expected] : {std::tuple{false, "", LevelPlace::Garage}, std::tuple{true, "", LevelPlace::Yard},
                                                 std::tuple{true, "yard", LevelPlace::Yard}}) {
    // Starts each round from the valid set, or the dirt and place edits made above would carry
    // over.
    content = Content{};
    content.levels["levelList"][0]["outdoor"] = outdoor;
    // An empty text in the table means that the field is left out of the file, not that it is
    // written as empty.
    if (*place != '\0') content.levels["levelList"][0]["place"] = place;
    ASSERT_TRUE(Load()) << db.ErrorText();
    // Without a place, false gives Garage and true gives Yard; the last round sets both fields,
    // which is accepted because they agree.
    EXPECT_EQ(db.Levels().levelList[0].Place(), expected) << outdoor << " " << place;
    EXPECT_EQ(db.Levels().levelList[0].outdoor, outdoor);
  }
}

// A part's "material" names a preset; the built part's material carries its values, its colour
// stays the part's (the glass preset's opacity in its alpha).
TEST_F(ContentDatabaseTest, PartMaterialsApplyTheirPreset) {
  content.car["parts"][0]["material"] = "carPaint";
  content.car["parts"][2]["material"] = "glass";
  // The blue byte 0x99 is 153, and 153 / 255 = 0.6, the value expected below.
  content.car["parts"][2]["color"] = "#336699";
  ASSERT_TRUE(Load()) << db.ErrorText();
  const auto recipe = db.FindRecipe("car");
  ASSERT_TRUE(recipe);
  // The recipe keeps only the preset's name; the values show up on the material of the built
  // object.
  EXPECT_EQ(recipe->parts[0].material, "carPaint");
  EXPECT_EQ(recipe->parts[1].material, "");
  jw::SceneObject* car = ObjectRecipeBuilder::Build(*recipe, nullptr, false);
  ASSERT_NE(car, nullptr);
  // Child i of the built object is taken to be part i of the recipe, so Build has to keep the
  // order of the parts.
  const auto materialOf = [&](int i) { return car->GetTransform().GetChild(i)->GetSceneObject()->GetComponent<jw::MeshRenderer>()->GetMaterial(); };
  // The expected values are read from the preset itself, so tuning a preset does not break this
  // test. Renaming it would, as the result is dereferenced without a check.
  const jw::MaterialPreset& paint = *jw::FindMaterialPreset("carPaint");
  EXPECT_FLOAT_EQ(materialOf(0)->GetFloat("_ClearCoat"), paint.clearCoat);
  EXPECT_FLOAT_EQ(materialOf(0)->GetFloat("_Smoothness"), paint.smoothness);
  EXPECT_FALSE(materialOf(1)->HasFloat("_Metallic")) << "no preset: the plain lit defaults";
  const jw::Color glass = materialOf(2)->BaseColor();
  EXPECT_FLOAT_EQ(glass.a, jw::FindMaterialPreset("glass")->opacity);
  EXPECT_NEAR(glass.b, 0.6f, 0.01f);
  // Keeps the equality above honest: if the preset's opacity were 1, that check would pass for
  // glass that cannot be seen through.
  EXPECT_LT(glass.a, 1.0f);
}

TEST_F(ContentDatabaseTest, ToolModelTemplatesBuildTheRecipeWithoutColliders) {
  ASSERT_TRUE(Load()) << db.ErrorText();
  // The template is taken from the loaded tool record, so this also shows that the tool's model
  // name was resolved to the gun recipe.
  jw::SceneObject* model = jw::Instantiate(db.Tools().toolCategoryDataList[0].toolList[0].modelTemplate);
  ASSERT_NE(model, nullptr);
  // The gun recipe has a single part, Body, and each part becomes one child.
  ASSERT_EQ(model->GetTransform().ChildCount(), 1);
  EXPECT_NE(model->GetComponentInChildren<jw::MeshRenderer>(), nullptr);
}

// Runs a table of edits, each applied to a fresh valid set, and compares the whole first message,
// path included. The messages name a field by its place in the JSON, so changing the order inside
// Content means changing texts here.
TEST_F(ContentDatabaseTest, EveryViolationGivesOneMessageNamingFileAndField) {
  struct Case {
    const char* what;
    // Takes the content by reference and changes it in place, before anything is written.
    std::function<void(Content&)> edit;
    const char* file;
    std::string message;  // after "<file>: "
    size_t count = 1;     // messages expected (a case may break two rules at once)
  };
  const Case cases[] = {
      {"missing level name", [](Content& c) { c.levels["levelList"][0].erase("levelName"); }, "levels.json",
       "levelList[0].levelName: missing"},
      {"mistyped size", [](Content& c) { c.levels["levelList"][0]["size"] = "big"; }, "levels.json",
       "levelList[0].size: expected a number, found a string"},
      {"short start position", [](Content& c) { c.levels["levelList"][0]["playerStartPosition"] = {1, 2}; }, "levels.json",
       "levelList[0].playerStartPosition: expected an array of three numbers"},
      {"misspelt field", [](Content& c) { c.levels["levelList"][0]["speedMultipler"] = 2; }, "levels.json",
       "levelList[0].speedMultipler: unknown field"},
      {"zero room size", [](Content& c) { c.levels["levelList"][0]["size"] = 0; }, "levels.json", "levelList[0].size: must be positive"},
      {"unknown recipe", [](Content& c) { c.levels["levelList"][0]["recipe"] = "truck"; }, "levels.json",
       "levelList[0].recipe: no object recipe \"truck\" (expected objects/truck.json)"},
      {"no levels", [](Content& c) { c.levels["levelList"] = Json::array(); }, "levels.json", "levelList: must hold at least one level"},
      {"missing price", [](Content& c) { c.tools["toolCategoryDataList"][0]["toolList"][1].erase("price"); }, "tools.json",
       "toolCategoryDataList[0].toolList[1].price: missing"},
      {"fractional price", [](Content& c) { c.tools["toolCategoryDataList"][0]["toolList"][1]["price"] = 1.5; }, "tools.json",
       "toolCategoryDataList[0].toolList[1].price: expected an integer, found a number"},
      {"gun without size", [](Content& c) { c.tools["toolCategoryDataList"][0]["toolList"][0].erase("sizeY"); }, "tools.json",
       "toolCategoryDataList[0].toolList[0].sizeY: missing"},
      {"unknown category", [](Content& c) { c.tools["toolCategoryDataList"][1]["category"] = "Hose"; }, "tools.json",
       "toolCategoryDataList[1].category: unknown value \"Hose\" (expected one of None, WashGun, Nozzle, Cleaner)"},
      {"nozzles at 0", [](Content& c) { std::swap(c.tools["toolCategoryDataList"][0], c.tools["toolCategoryDataList"][1]); },
       "tools.json", "toolCategoryDataList[0].category: position 0 must be the WashGun category", 2},
      {"guns locked", [](Content& c) { c.tools["toolCategoryDataList"][0]["isLocked"] = true; }, "tools.json",
       "toolCategoryDataList[0].isLocked: the wash-gun category must not be locked"},
      {"tool in the wrong list", [](Content& c) { c.tools["toolCategoryDataList"][1]["toolList"][0]["category"] = "Cleaner"; },
       "tools.json", "toolCategoryDataList[1].toolList[0].category: is Cleaner but the list is Nozzle"},
      {"duplicate id", [](Content& c) { c.tools["toolCategoryDataList"][0]["toolList"][1]["id"] = "gun_a"; }, "tools.json",
       "toolCategoryDataList[0].toolList[1].id: \"gun_a\" is used by another tool"},
      {"id is a saved-data key", [](Content& c) { c.tools["toolCategoryDataList"][1]["toolList"][0]["id"] = "Coins"; },
       "tools.json", "toolCategoryDataList[1].toolList[0].id: \"Coins\" is already a saved-data key"},
      {"id is a character key", [](Content& c) { c.tools["toolCategoryDataList"][1]["toolList"][0]["id"] = "Character1Unlocked"; },
       "tools.json", "toolCategoryDataList[1].toolList[0].id: \"Character1Unlocked\" is already a saved-data key"},
      {"a seventh gun", [](Content& c) {
         Json& guns = c.tools["toolCategoryDataList"][0]["toolList"];
         // The list starts with two guns, so five more make seven, one above the limit.
         for (int i = 0; i < 5; ++i) {
           // Copies the second gun because the first has to stay cheap and in front.
           Json gun = guns[1];
           // Each copy needs an id of its own, or the rule against duplicate ids would add
           // messages and spoil the count of one.
           gun["id"] = "gun_more_" + std::to_string(i);
           guns.push_back(gun);
         }
       }, "tools.json", "toolCategoryDataList[0].toolList: holds 7 tools; the tool menu shows at most 6 a category"},
      {"first gun too dear", [](Content& c) { c.tools["toolCategoryDataList"][0]["toolList"][0]["price"] = 161; }, "tools.json",
       "toolCategoryDataList[0].toolList[0].price: the first tool of a category must cost at most 160 coins (the starting coins), not 161"},
      {"unknown model", [](Content& c) { c.tools["toolCategoryDataList"][0]["toolList"][0]["model"] = "lance"; }, "tools.json",
       "toolCategoryDataList[0].toolList[0].model: no object recipe \"lance\" (expected objects/lance.json)"},
      {"unknown material", [](Content& c) { c.car["parts"][1]["material"] = "gold"; }, "objects/car.json",
       "parts[1].material: \"gold\" is not a material (one of " + jw::MaterialPresetNames() + ")"},
      {"unknown shape", [](Content& c) { c.car["parts"][1]["shape"]["type"] = "ball"; }, "objects/car.json",
       "parts[1].shape.type: unknown shape \"ball\" (expected one of box, roundedBox, cylinder, wheel, plane, tube, panel, wedge, "
       "sphere, lathe, prism, compound, tyre, rim, hub)"},
      {"unknown surface", [](Content& c) { c.car["parts"][1]["surface"] = "velvet"; }, "objects/car.json",
       "parts[1].surface: unknown surface \"velvet\""},
      {"rim with too few spokes", [](Content& c) { c.car["parts"][1]["shape"] = {{"type", "rim"}, {"radius", 0.2}, {"spokes", 2}}; },
       "objects/car.json", "parts[1].shape: spokes must be between 3 and 12"},
      {"prism without profile", [](Content& c) { c.car["parts"][1]["shape"] = {{"type", "prism"}}; }, "objects/car.json",
       "parts[1].shape.profile: missing"},
      {"prism corner not a pair", [](Content& c) {
         // The third corner, index 2, has one number instead of two.
         c.car["parts"][1]["shape"] = Json::parse(R"({"type": "prism", "profile": [[0, 0], [1, 0], [1]]})");
       }, "objects/car.json", "parts[1].shape.profile[2]: expected [x, y]"},
      {"prism edges crossing", [](Content& c) {
         // Edge n starts at corner n and the last one closes the outline. Edge 1 runs from (1, 0)
         // to (0, 1) and edge 3 from (1, 1) back to (0, 0), so they meet at (0.5, 0.5).
         c.car["parts"][1]["shape"] = Json::parse(R"({"type": "prism", "profile": [[0, 0], [1, 0], [0, 1], [1, 1]]})");
       }, "objects/car.json", "parts[1].shape: profile edges 1 and 3 cross"},
      {"arch past a full turn", [](Content& c) {
         // The inner radius is smaller than the outer one, so only the sweep of 400 is out of
         // range.
         c.car["parts"][1]["shape"] = Json::parse(R"({"type": "tube", "radius": 0.4, "innerRadius": 0.3, "sweep": 400})");
       }, "objects/car.json", "parts[1].shape: sweep must be between 1 and 360 degrees"},
      {"unknown place", [](Content& c) { c.levels["levelList"][0]["place"] = "beach"; }, "levels.json",
       "levelList[0].place: unknown value \"beach\" (expected one of garage, yard, driveway)"},
      {"place against outdoor", [](Content& c) { c.levels["levelList"][0]["place"] = "garage"; }, "levels.json",
       "levelList[0].outdoor: true does not match the place \"garage\" (leave \"outdoor\" out)"},
      {"par time of 0", [](Content& c) { c.levels["levelList"][0]["parTime"] = 0; }, "levels.json",
       "levelList[0].parTime: must be positive (seconds)"},
      {"unknown dirt kind", [](Content& c) { c.car["dirt"] = Json::parse(R"([{"kind": "slime"}])"); }, "objects/car.json",
       "dirt[0].kind: unknown value \"slime\" (expected one of grime, mud, moss, lichen, rust, droppings, graffiti, seams)"},
      {"dirt field of another kind", [](Content& c) { c.car["dirt"] = Json::parse(R"([{"kind": "moss", "height": 0.5}])"); },
       "objects/car.json", "dirt[0].height: not used by moss dirt (it reads coverage, scale, softness)"},
      {"misspelt dirt field", [](Content& c) { c.car["dirt"] = Json::parse(R"([{"kind": "mud", "hieght": 0.5}])"); },
       "objects/car.json", "dirt[0].hieght: unknown field"},
      {"dirt amount above one", [](Content& c) { c.car["dirt"] = Json::parse(R"([{"kind": "mud", "amount": 2}])"); },
       "objects/car.json", "dirt[0].amount: must be above 0 and at most 1"},
      {"two layers of one name", [](Content& c) {
         // Two unnamed layers of one kind both go by the kind's name, which makes them clash.
         c.car["dirt"] = Json::parse(R"([{"kind": "mud"}, {"kind": "mud"}])");
         // Takes away the mask's coverage, which is not allowed beside layers, so that the doubled
         // name is the only thing wrong.
         c.car["parts"][0]["mask"].erase("coverage");
       },
       "objects/car.json", "dirt[1].kind: \"mud\" is the name of another layer (name one of them)"},
      {"graffiti without a place", [](Content& c) { c.car["dirt"] = Json::parse(R"([{"kind": "graffiti"}])"); },
       "objects/car.json", "dirt[0].centre: missing"},
      {"graffiti area", [](Content& c) {
         // The centre is given because graffiti needs one, so just the height of -1 in the area is
         // refused.
         c.car["dirt"] = Json::parse(R"([{"kind": "graffiti", "centre": [0, 1, 0], "area": [1, -1]}])");
       }, "objects/car.json", "dirt[0].area: expected [width, height] in metres, each above 0 and at most 20"},
      {"a mask names a missing layer", [](Content& c) {
         c.car["dirt"] = Json::parse(R"([{"kind": "mud"}, {"name": "film", "kind": "grime"}])");
         c.car["parts"][0]["mask"].erase("coverage");
         // The film layer exists, so the message points at entry 1 and not at entry 0. It lists
         // the layers in the recipe's order, the unnamed one under its kind.
         c.car["parts"][1]["mask"]["dirt"] = {"film", "moss"};
       }, "objects/car.json", "parts[1].mask.dirt[1]: no dirt layer \"moss\" (the recipe has mud, film)"},
      {"a mask names a layer twice", [](Content& c) {
         c.car["dirt"] = Json::parse(R"([{"kind": "mud"}])");
         c.car["parts"][0]["mask"].erase("coverage");
         // The second mention is the one reported, hence index 1.
         c.car["parts"][1]["mask"]["dirt"] = {"mud", "mud"};
       }, "objects/car.json", "parts[1].mask.dirt[1]: \"mud\" is named twice"},
      {"a mask names layers the recipe lacks", [](Content& c) { c.car["parts"][1]["mask"]["dirt"] = {"mud"}; },
       "objects/car.json", "parts[1].mask.dirt: the recipe has no dirt layers"},
      {"a painted mask too large", [](Content& c) {
         c.car["dirt"] = Json::parse(R"([{"kind": "mud"}])");
         // Replaces the whole mask, which also drops the coverage, so that only the size of 4096
         // is left to complain about.
         c.car["parts"][0]["mask"] = Json::parse(R"({"seed": 3, "size": 4096})");
       }, "objects/car.json", "parts[0].mask.size: a mask painted from dirt layers must be at most 2048 pixels a side"},
      {"noise settings beside layers", [](Content& c) { c.car["dirt"] = Json::parse(R"([{"kind": "mud"}])"); },
       "objects/car.json", "parts[0].mask.coverage: not used when the part is painted from dirt layers (set it on a layer)"},
      {"lathe without profile", [](Content& c) { c.car["parts"][1]["shape"] = {{"type", "lathe"}}; }, "objects/car.json",
       "parts[1].shape.profile: missing"},
      {"lathe point not a pair", [](Content& c) {
         // The second point has a radius but no y.
         c.car["parts"][1]["shape"] = Json::parse(R"({"type": "lathe", "profile": [[0.2, 0], [0.3]]})");
       }, "objects/car.json", "parts[1].shape.profile[1]: expected [radius, y]"},
      {"lathe radius below 0", [](Content& c) {
         // Both points are proper pairs, so it is the value that is refused and not the form. Such
         // a message is attached to the shape, with the point named after it.
         c.car["parts"][1]["shape"] = Json::parse(R"({"type": "lathe", "profile": [[0.2, 0], [-0.3, 1]]})");
       }, "objects/car.json", "parts[1].shape: profile[1]: radius must not be negative"},
      {"wedge ridge off the base", [](Content& c) {
         c.car["parts"][1]["shape"] = Json::parse(R"({"type": "wedge", "size": [1, 1, 1], "apex": 2})");
       }, "objects/car.json", "parts[1].shape: apex must be between -1 and 1"},
      {"two parts shown alike", [](Content& c) { c.car["parts"][1]["_partName"] = "Bonnet"; }, "objects/car.json",
       "parts[1]._partName: \"Bonnet\" is shown for another part"},
      {"bad shape size", [](Content& c) { c.car["parts"][2]["shape"]["size"] = {1, -1, 1}; }, "objects/car.json",
       "parts[2].shape: size must be positive on every axis"},
      {"zero mask size", [](Content& c) { c.car["parts"][0]["mask"]["size"] = 0; }, "objects/car.json",
       "parts[0].mask.size: mask size must be positive, not 0"},
      {"negative mask width", [](Content& c) { c.car["parts"][0]["mask"] = {{"width", -4}, {"height", 8}, {"seed", 1}}; },
       "objects/car.json", "parts[0].mask.width: mask size must be positive, not -4"},
      {"mask without seed", [](Content& c) { c.car["parts"][0]["mask"].erase("seed"); }, "objects/car.json",
       "parts[0].mask.seed: missing"},
      {"mask coverage", [](Content& c) { c.car["parts"][0]["mask"]["coverage"] = 2; }, "objects/car.json",
       "parts[0].mask: coverage must be between 0 and 1"},
      {"cleanable part without a name", [](Content& c) { c.car["parts"][0].erase("_partName"); }, "objects/car.json",
       "parts[0]._partName: missing"},
      {"mistyped flip", [](Content& c) { c.car["parts"][0]["flip"] = 1; }, "objects/car.json",
       "parts[0].flip: expected true or false, found an integer"},
      {"success above one", [](Content& c) { c.car["parts"][0]["successCondition"] = 1.5; }, "objects/car.json",
       "parts[0].successCondition: must be above 0 and at most 1"},
      {"duplicate part name", [](Content& c) { c.car["parts"][1]["name"] = "Bonnet"; }, "objects/car.json",
       "parts[1].name: \"Bonnet\" is used by another part"},
      {"id differs from file", [](Content& c) { c.car["id"] = "van"; }, "objects/car.json",
       "id: \"van\" must match the file name \"car\""},
      {"character cost type", [](Content& c) { c.characters["dataList"][0]["unlockCostType"] = "Diamonds"; }, "characters.json",
       "dataList[0].unlockCostType: unknown value \"Diamonds\" (expected one of Free, Coins, Gems)"},
      {"character id", [](Content& c) { c.characters["dataList"][0]["charId"] = "Character9"; }, "characters.json",
       "dataList[0].charId: unknown value \"Character9\" (expected one of Character1, Character2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the edit of the case before, which would add its own message to this one's.
    content = Content{};
    c.edit(content);
    EXPECT_FALSE(Load());
    // Comes before the text is compared, because the next line needs at least one message. A wrong
    // count ends the whole test here, so the cases after it do not run.
    ASSERT_EQ(db.Errors().size(), c.count) << db.ErrorText();
    EXPECT_EQ(db.Errors()[0], File(c.file) + ": " + c.message);
    // All or nothing.
    EXPECT_TRUE(db.Levels().levelList.empty());
    EXPECT_TRUE(db.Tools().toolCategoryDataList.empty());
    EXPECT_FALSE(db.Loaded());
  }
}

TEST_F(ContentDatabaseTest, FirstToolsTogetherMustBeAffordable) {
  content.tools["toolCategoryDataList"][0]["toolList"][0]["price"] = 120;  // 120 + 60 > 160
  EXPECT_FALSE(Load());
  ASSERT_EQ(db.Errors().size(), 1u);
  // Searches inside the message, so the wording after the sum may change freely.
  EXPECT_NE(db.Errors()[0].find("toolCategoryDataList: the first tools of the unlocked categories cost 180 together"),
            std::string::npos)
      << db.Errors()[0];
  // The locked category's first tool does not count.
  content.tools["toolCategoryDataList"][0]["toolList"][0]["price"] = 100;
  // Counting all three lists would give 100 + 60 + 160 = 320, so the load can only pass if the
  // locked one is left out. 160 is also the most that a category's first tool may cost.
  content.tools["toolCategoryDataList"][2]["toolList"][0]["price"] = 160;
  EXPECT_TRUE(Load()) << db.ErrorText();
}

// The fuzz target's load: the records and the refusals of a full load, without the reach rays
// and the icon pictures.
TEST_F(ContentDatabaseTest, ACheckOnlyLoadReadsAndRefusesAsAFullLoadDoes) {
  ASSERT_TRUE(Load()) << db.ErrorText();
  ContentDatabase check;
  // Set before Load, because it decides how that load works.
  check.SetCheckOnly(true);
  ASSERT_TRUE(check.Load(folder.Path())) << check.ErrorText();
  EXPECT_EQ(check.Levels().levelList.size(), db.Levels().levelList.size());
  EXPECT_EQ(check.Tools().toolCategoryDataList.size(), db.Tools().toolCategoryDataList.size());
  const PartRecipe& full = db.FindRecipe("car")->parts[0];
  const PartRecipe& checked = check.FindRecipe("car")->parts[0];
  ASSERT_TRUE(checked.mesh);
  // The mesh is still built in a check, since the rules for shapes can only be tested on a real
  // one.
  EXPECT_EQ(checked.mesh->TriangleCount(), full.mesh->TriangleCount());
  EXPECT_EQ(checked.mask.width, full.mask.width);
  ASSERT_TRUE(checked.reach);
  EXPECT_EQ(checked.reach->count, 0u);  // every pixel counts as reachable
  EXPECT_GT(full.reach->count, 0u);
  EXPECT_TRUE(db.Characters()[0].objectIcon->texture);  // drawn from its model
  EXPECT_FALSE(check.Characters()[0].objectIcon->texture);

  // One fault in each of two files, so that the comparison below covers the order of the messages
  // as well as their text.
  content.levels["levelList"][0]["size"] = "big";
  content.car["parts"][0]["mask"]["size"] = -1;
  // Has to run before the other load: this one writes the edited files that the check then reads.
  EXPECT_FALSE(Load());
  EXPECT_FALSE(check.Load(folder.Path()));
  EXPECT_EQ(check.Errors(), db.Errors());
  // This database held a level from its good load above; a failed load has to drop it and not keep
  // old records beside new errors.
  EXPECT_TRUE(check.Levels().levelList.empty());
}

TEST_F(ContentDatabaseTest, SeveralViolationsAreAllReported) {
  content.levels["levelList"][0]["size"] = "big";
  content.car["parts"][0]["mask"]["size"] = -1;
  content.tools["toolCategoryDataList"][0]["toolList"][0]["price"] = "free";
  EXPECT_FALSE(Load());
  // One message from each of three files, so a fault in one does not stop the reading of the
  // others. The level must not also complain that its recipe is missing when the car file is the
  // one at fault.
  EXPECT_EQ(db.Errors().size(), 3u) << db.ErrorText();
}

TEST_F(ContentDatabaseTest, BrokenAndMissingFilesAreNamed) {
  // Writes the files directly, because the fixture's Load would put the valid tools.json back
  // before reading.
  content.Write(folder.Path());
  // The stray comma stands on the second line of this text, the line that the message has to name.
  std::ofstream(folder.Path() / "tools.json") << "{\"toolCategoryDataList\": [\n  {,}\n]}";
  EXPECT_FALSE(db.Load(folder.Path()));
  ASSERT_EQ(db.Errors().size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this tests the beginning
  // and leaves the rest of the message open.
  EXPECT_EQ(db.Errors()[0].rfind(File("tools.json") + ": not valid JSON (line 2", 0), 0u) << db.Errors()[0];

  std::filesystem::remove(folder.Path() / "characters.json");
  // A second folder keeps the broken tools.json from above out of this case.
  content.Write(folder.Path() / "second");
  std::filesystem::remove(folder.Path() / "second" / "characters.json");
  EXPECT_FALSE(db.Load(folder.Path() / "second"));
  ASSERT_FALSE(db.Errors().empty());
  EXPECT_EQ(db.Errors()[0], (folder.Path() / "second" / "characters.json").string() + ": file is missing or cannot be read");

  EXPECT_FALSE(db.Load(folder.Path() / "nowhere"));
  // When the folder itself is absent, the message names the folder and no file in it.
  EXPECT_EQ(db.Errors()[0], (folder.Path() / "nowhere").string() + ": content folder not found");
}

TEST_F(ContentDatabaseTest, ALevelNeedsACleanablePart) {
  // The gun recipe exists and is valid, so the refusal is about its parts and not about its name.
  content.levels["levelList"][0]["recipe"] = "gun";
  EXPECT_FALSE(Load());
  ASSERT_EQ(db.Errors().size(), 1u);
  EXPECT_EQ(db.Errors()[0], File("levels.json") + ": levelList[0].recipe: \"gun\" has no cleanable part (no part has a mask)");
}

TEST_F(ContentDatabaseTest, MasksAreTheSameOnEveryLoad) {
  ASSERT_TRUE(Load());
  // Plain auto keeps the pixels by value. A reference could outlive the masks, which are a
  // temporary here.
  const auto first = ObjectMasks::Make(*db.FindRecipe("car"))->byPart[0]->GetPixels();
  // First the same recipe is painted twice, then the recipe of a second database, so neither
  // painting again nor loading again may change a pixel.
  EXPECT_EQ(ObjectMasks::Make(*db.FindRecipe("car"))->byPart[0]->GetPixels(), first);
  ContentDatabase again;
  ASSERT_TRUE(again.Load(folder.Path()));
  EXPECT_EQ(ObjectMasks::Make(*again.FindRecipe("car"))->byPart[0]->GetPixels(), first);
}

TEST_F(ContentDatabaseTest, FindContentFolderPrefersTheOverride) {
  content.Write(folder.Path());
  EXPECT_EQ(ContentDatabase::FindContentFolder(folder.Path()), folder.Path());
  // The objects folder exists but lacks the top-level files. An override that is no content folder
  // gives an empty result, even when the shipped content could be found.
  EXPECT_FALSE(ContentDatabase::FindContentFolder(folder.Path() / "objects").has_value());
  // ctest sets JETWASH_SOURCE_DIR: the shipped content is found without an override.
  if (std::getenv("JETWASH_SOURCE_DIR") != nullptr) {
    const auto found = ContentDatabase::FindContentFolder();
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(std::filesystem::exists(*found / "levels.json"));
  }
}

TEST_F(ContentDatabaseTest, DirtNoSprayCanReachIsCleared) {
  // A box standing on the floor: its underside faces the floor, and the part's mask is far
  // larger than its charts need (an explicit size), so much of it lies outside every chart.
  content.car["parts"][1] = Json::parse(R"({"name": "Crate", "_partName": "Crate", "shape": {"type": "box", "size": [1, 0.5, 1]},
       "position": [0, 0.25, 0], "mask": {"size": 64, "seed": 4, "coverage": 1.0, "softness": 0}})");
  // Erases the higher index first; taking 0 out first would move the others down. The crate ends
  // up as part 0.
  content.car["parts"].erase(2);
  content.car["parts"].erase(0);
  // The crate is 0.5 high around y = 0.25, so its underside lies at y = 0, the lowest point of the
  // recipe. A coverage of 1 asks for dirt everywhere, so a clean pixel is one that was cleared.
  ASSERT_TRUE(Load()) << db.ErrorText();
  const PartRecipe& crate = db.FindRecipe("car")->parts[0];
  const auto masks = ObjectMasks::Make(*db.FindRecipe("car"));
  const jw::Texture2D& mask = *masks->byPart[0];
  // Gives the number of the triangle that each pixel falls on, or a negative number outside the
  // charts.
  const std::vector<int32_t> map = jw::UvChartCoverage::TriangleMap(*crate.mesh, mask.Width(), mask.Height());
  std::vector<uint8_t> charts(map.size());
  for (size_t i = 0; i < map.size(); ++i) charts[i] = map[i] >= 0;
  // Grows the charts by 2 pixels, because dirt just past a chart's edge is allowed. Those border
  // pixels count neither as outside nor as part of a face.
  jw::UvChartCoverage::Dilate(charts, mask.Width(), mask.Height(), 2);
  int outsideDirty = 0, topDirty = 0, bottomDirty = 0, bottomPixels = 0, topPixels = 0;
  const auto& tris = crate.mesh->Triangles();
  const auto& normals = crate.mesh->Normals();
  for (int y = 0; y < mask.Height(); ++y) {
    for (int x = 0; x < mask.Width(); ++x) {
      const size_t i = static_cast<size_t>(x + y * mask.Width());
      const bool dirty = mask.GetPixel(x, y).r > 0.0f;
      if (!charts[i] && dirty) ++outsideDirty;
      // Pixels in the grown border belong to no triangle, so there is no normal to look up.
      if (map[i] < 0) continue;
      // Each triangle takes three entries in the index list, so triangle 5 starts at entry 15. The
      // normal of its first corner stands for the whole triangle, as the faces of a box are flat.
      const float ny = normals[tris[static_cast<size_t>(map[i]) * 3]].y;
      // The crate is not rotated, so the normals of the mesh also hold for the placed part. The
      // sides have a y near 0 and fall under neither test.
      if (ny < -0.9f) { ++bottomPixels; bottomDirty += dirty; }
      if (ny > 0.9f) { ++topPixels; topDirty += dirty; }
    }
  }
  EXPECT_EQ(outsideDirty, 0);
  // Without this, the next check would also pass for a mask that has no underside pixels.
  ASSERT_GT(bottomPixels, 0);
  EXPECT_EQ(bottomDirty, 0) << "the underside lies on the floor";
  EXPECT_EQ(topDirty, topPixels) << "the top is open to every eye";
}

// The shipped level can be finished: every pixel left dirty is one a spray can clean, and each
// part has at least as many such pixels as dirt units (each first cleaning removes one unit).
TEST(ShippedContentTest, EveryLevelsDirtIsReachable) {
  const auto where = ContentDatabase::FindContentFolder();
  ASSERT_TRUE(where.has_value());
  ContentDatabase db;
  ASSERT_TRUE(db.Load(*where)) << db.ErrorText();
  // With no levels the loop below would pass without testing anything.
  ASSERT_FALSE(db.Levels().levelList.empty());
  for (const LevelData& level : db.Levels().levelList) {
    const ObjectRecipe& recipe = *level.levelItemRecipe;
    // This is the loader's own scene, used for its answer further down. The one built from
    // vertices below gives a second answer to hold against it.
    const auto scene = ContentDatabase::MakeReachScene(recipe);
    const auto masks = ObjectMasks::Make(recipe);
    const DirtContext context = DirtContext::Of(recipe);
    // Rebuilt here from the engine's pieces, to check each dirty pixel on its own.
    std::vector<jw::Vector3> verts;
    std::vector<uint32_t> indices;
    // The bounds start far outside, so the first vertex replaces them all.
    float floorY = 1e9f, minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const PartRecipe& part : recipe.parts) {
      const jw::Matrix4x4 m = jw::Matrix4x4::TRS(part.position, jw::Quaternion::Euler(part.eulerAngles), part.scale);
      // Read before this part's vertices are added, so it is the position of the first of them.
      // After a part with 24 vertices, index 0 of the next part becomes 24.
      const uint32_t base = static_cast<uint32_t>(verts.size());
      for (const jw::Vector3& v : part.mesh->Vertices()) {
        verts.push_back(m.MultiplyPoint3x4(v));
        floorY = std::min(floorY, verts.back().y);
        minX = std::min(minX, verts.back().x), maxX = std::max(maxX, verts.back().x);
        minZ = std::min(minZ, verts.back().z), maxZ = std::max(maxZ, verts.back().z);
      }
      for (uint32_t i : part.mesh->Triangles()) indices.push_back(base + i);
    }
    // Holds the triangles of all the parts together, cleanable or not, so that one part can hide
    // another.
    jw::Bvh bvh;
    bvh.Build(verts, indices);
    jw::ViewerRegion viewer;
    // The viewer is spelt out here by hand and has to follow any change to the loader's, since the
    // two answers are compared below.
    viewer.floorY = floorY;
    viewer.eyeHeights = {1.4f, 0.8f};
    // Keeps the viewer 0.3 away from the object on each side: one that spans x from -1 to 1 keeps
    // him out of -1.3 to 1.3.
    viewer.keepOutMinX = minX - 0.3f, viewer.keepOutMaxX = maxX + 0.3f;
    viewer.keepOutMinZ = minZ - 0.3f, viewer.keepOutMaxZ = maxZ + 0.3f;
    const jw::SurfaceVisibility visibility(bvh, viewer);

    for (size_t p = 0; p < recipe.parts.size(); ++p) {
      const PartRecipe& part = recipe.parts[p];
      if (!part.cleanable) continue;
      SCOPED_TRACE(recipe.id + "/" + part.objectName);
      ASSERT_NE(masks->byPart[p], nullptr);
      const jw::Texture2D& mask = *masks->byPart[p];
      const int w = mask.Width(), h = mask.Height();
      // Holds one entry per pixel, row by row. The entries are summed below, which gives a number
      // of pixels only if they are 0 or 1.
      const std::vector<uint8_t> reach = ContentDatabase::ReachablePixels(*scene, recipe, p);
      const std::vector<int32_t> map = jw::UvChartCoverage::TriangleMap(*part.mesh, w, h);
      std::vector<uint8_t> charts(map.size());
      for (size_t i = 0; i < map.size(); ++i) charts[i] = map[i] >= 0;
      jw::UvChartCoverage::Dilate(charts, w, h, 2);
      const jw::Matrix4x4 m = jw::Matrix4x4::TRS(part.position, jw::Quaternion::Euler(part.eulerAngles), part.scale);
      const auto& tri = part.mesh->Triangles();
      const auto& uv = part.mesh->Uv();
      const auto& pos = part.mesh->Vertices();
      const auto& nrm = part.mesh->Normals();
      // Where a spray reaches, the dirt is exactly what the seed (or the dirt recipe) makes (the
      // loader's banded pass agrees with the one-pass answer above); elsewhere none is left.
      const auto generated = ObjectMasks::Generated(part, &context);
      // The first two count dirty pixels where no dirt may be, and changed counts reachable pixels
      // that differ from freshly made dirt. All three must end at 0.
      int outsideCharts = 0, unreachable = 0, checked = 0, seen = 0, changed = 0;
      size_t reachable = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const size_t i = static_cast<size_t>(x + y * w);
          reachable += reach[i];
          // Stands before the test for dirt, so a reachable pixel that wrongly lost its dirt is
          // counted as well.
          if (reach[i] != 0) changed += mask.GetPixel(x, y) != generated->GetPixel(x, y);
          // From here on only dirty pixels matter.
          if (mask.GetPixel(x, y).r <= 0.0f) continue;
          outsideCharts += charts[i] == 0;
          unreachable += reach[i] == 0;
          // Every seventh dirty pixel on a chart, seen from its own centre.
          if (map[i] < 0 || (x * 7 + y * 3) % 7 != 0) continue;
          // The map gives a triangle's number, and three indices per triangle turn it into the
          // entry of its first corner.
          const size_t t = static_cast<size_t>(map[i]) * 3;
          float w0, w1, w2;
          // The half moves from the pixel's corner to its centre: in a mask 32 wide, pixel 0 is at
          // 0.5 / 32 = 0.015625.
          const jw::Vector2 c{(static_cast<float>(x) + 0.5f) / static_cast<float>(w), (static_cast<float>(y) + 0.5f) / static_cast<float>(h)};
          // Gives the weights of the three corners at this point of the UV square. It fails if the
          // map named a triangle that does not hold the pixel's centre.
          ASSERT_TRUE(jw::UvChartCoverage::Barycentric(c, uv[tri[t]], uv[tri[t + 1]], uv[tri[t + 2]], w0, w1, w2));
          // The corners are moved by the part's placement, because the tree was built from placed
          // vertices.
          const jw::Vector3 a = m.MultiplyPoint3x4(pos[tri[t]]), b = m.MultiplyPoint3x4(pos[tri[t + 1]]),
                            c2 = m.MultiplyPoint3x4(pos[tri[t + 2]]);
          // The weights found in the UV square also hold on the surface, so this is the spot that
          // the pixel covers.
          const jw::Vector3 point = a * w0 + b * w1 + c2 * w2;
          jw::Vector3 normal = jw::Vector3::Cross(b - a, c2 - a);  // the face's, as the spray meets it
          // The order of the corners or a mirrored scale can turn the cross product inward. The
          // stored normal only chooses the side, so it does not matter that uneven scaling bends
          // it.
          if (jw::Vector3::Dot(normal, m.MultiplyVector(nrm[tri[t]])) < 0) normal = normal * -1.0f;
          ++checked;
          seen += visibility.Visible(point, normal);
        }
      }
      EXPECT_EQ(outsideCharts, 0);
      EXPECT_EQ(unreachable, 0);
      EXPECT_EQ(changed, 0);
      // Seen from the pixel's own point (the loader decides per block of 4 x 4 pixels, so thin
      // strips of a face seen only at its edge, like the roof's, disagree most).
      if (checked > 0) {
        // Nine in ten must agree: 180 of 200 passes and 179 does not. The condition around it
        // avoids dividing by zero for a mask without sampled pixels.
        EXPECT_GE(static_cast<double>(seen) / checked, 0.9) << seen << " of " << checked;
      }
      // Only the share that success asks for has to be in reach: with a red sum of 400 and a
      // successCondition of 0.5, 200 reachable pixels are enough.
      EXPECT_GE(static_cast<double>(reachable), LevelItemPart::SumRed(mask) * part.successCondition);
    }
  }
}

}  // namespace
