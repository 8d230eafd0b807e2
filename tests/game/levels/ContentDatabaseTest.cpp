/*
 * Checks that ContentDatabase turns a folder of JSON files into linked level, tool, character and
 * object records, or rejects the whole folder with messages. Content holds a valid set as JSON
 * values; a test edits it, and the fixture's Load writes it to a temporary folder and has the
 * database read it back. The tests then look at the records, or at the error list, whose messages
 * begin with the path of the file or folder at fault. Levels and tools name object recipes, so an
 * edit in one file can matter to another.
 */
#include "game/levels/ContentDatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"

namespace {

using Json = nlohmann::json;

// A small, valid content set; each test breaks one thing in it.
struct Content {
  // The three position numbers and three rotation numbers all differ, so a swapped axis or a swap
  // of the two vectors would show in the checks. The recipe value is the name of the object file
  // without its extension.
  Json levels = Json::parse(R"({"levelList": [{
      "levelName": "Test Level", "icon": "level_test", "recipe": "car",
      "outdoor": true, "size": 2, "cleanRadiusMultiplier": 1.5, "speedMultiplier": 0.5,
      "playerStartPosition": [1, 2, 3], "playerStartRotation": [10, 20, 30]}]})");
  // The prices sit on the limit of 160 starting coins: the first gun at 100 and the first nozzle
  // at 60 use all of it, and the locked Cleaner list is not counted. Order matters, since WashGun
  // has to be at position 0. Only the guns give sizeX and sizeY, which are required for them.
  Json tools = Json::parse(R"({"toolCategoryDataList": [
      {"category": "WashGun", "toolName": "Guns", "toolList": [
        {"id": "gun_a", "title": "Gun A", "description": "d", "category": "WashGun", "price": 100, "sizeX": 3, "sizeY": 5, "model": "gun"},
        {"id": "gun_b", "title": "Gun B", "description": "d", "category": "WashGun", "price": 900, "sizeX": 8, "sizeY": 8, "model": "gun"}]},
      {"category": "Nozzle", "toolName": "Nozzles", "toolList": [
        {"id": "noz_a", "title": "Nozzle A", "description": "d", "category": "Nozzle", "price": 60, "model": "gun"}]},
      {"category": "Cleaner", "isLocked": true, "toolList": [
        {"id": "soap", "title": "Soap", "description": "d", "category": "Cleaner", "price": 150, "model": "gun"}]}]})");
  // Character keys also limit tool ids: with Character1 here, a tool called Character1Unlocked is
  // refused as a saved-data key.
  Json characters = Json::parse(R"({"dataList": [
      {"name": "Rookie", "description": "d", "savePrefsKey": "Character1", "charId": "Character1",
       "unlockCostType": "Free", "unlockCost": 0, "model": "gun"}]})");
  // The parts cover three cases: Bonnet has a mask with a given size, Wheel a mask whose size is
  // worked out, and Glass no mask, which makes it uncleanable and lets it go without _partName.
  Json car = Json::parse(R"({"id": "car", "name": "Car", "texelsPerUnit": 64, "parts": [
      {"name": "Bonnet", "_partName": "Bonnet", "shape": {"type": "panel", "size": [1.6, 0.04, 1.2], "bulge": 0.05},
       "position": [0, 1, 1], "color": "#FF0000", "materialIndex": 1, "successCondition": 0.5, "flip": true,
       "mask": {"size": 32, "seed": 3, "coverage": 0.9}},
      {"name": "Wheel", "_partName": "Wheel", "shape": {"type": "wheel", "radius": 0.3, "height": 0.2, "innerRadius": 0.2},
       "mask": {"seed": 4}},
      {"name": "Glass", "shape": {"type": "box", "size": [1, 0.5, 1]}}]})");
  // This recipe has no id and no mask. It is found by its file name, gun, which is enough for a
  // tool model but not for a level.
  Json gun = Json::parse(R"({"name": "Gun", "parts": [{"name": "Body", "shape": {"type": "cylinder", "radius": 0.03, "height": 0.2}}]})");

  void Write(const std::filesystem::path& dir) const {
    std::filesystem::create_directories(dir / "objects");
    // The stream is a temporary, so each file is flushed and closed at the end of the statement
    // and is complete before the database reads it. An existing file is overwritten, which lets
    // one folder serve many loads.
    const auto put = [&](const std::filesystem::path& p, const Json& j) { std::ofstream(p) << j.dump(2); };
    put(dir / "levels.json", levels);
    put(dir / "tools.json", tools);
    put(dir / "characters.json", characters);
    put(dir / "objects" / "car.json", car);
    put(dir / "objects" / "gun.json", gun);
  }
};

class ContentDatabaseTest : public jw::test::EngineFixture {
 protected:
  jw::test::TempFolder folder;
  Content content;
  ContentDatabase db;

  bool Load() {
    content.Write(folder.Path());
    return db.Load(folder.Path());
  }
  std::string File(const char* name) const { return (folder.Path() / name).string(); }
};

TEST_F(ContentDatabaseTest, ValidContentLoadsEveryRecord) {
  ASSERT_TRUE(Load()) << db.ErrorText();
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
  // The level refers to the very record that FindRecipe returns, not to a second copy of it.
  EXPECT_EQ(level.levelItemRecipe, db.FindRecipe("car"));

  const ObjectRecipe& car = *level.levelItemRecipe;
  ASSERT_EQ(car.parts.size(), 3u);
  const PartRecipe& bonnet = car.parts[0];
  EXPECT_EQ(bonnet._partName, "Bonnet");
  EXPECT_EQ(bonnet.materialIndex, 1);
  EXPECT_EQ(bonnet.successCondition, 0.5f);
  EXPECT_TRUE(bonnet.flip);
  EXPECT_TRUE(bonnet.cleanable);
  ASSERT_NE(bonnet.mesh, nullptr);
  ASSERT_NE(bonnet.dirtMask, nullptr);
  EXPECT_EQ(bonnet.dirtMask->Width(), 32);
  EXPECT_EQ(bonnet.color, jw::Color::Red());
  // No size given: from the texel density (64 per unit over the UV square's world side).
  const PartRecipe& wheel = car.parts[1];
  // A world side of 0.6 would give 38.4 and so a mask 39 texels wide; a side of 0.1 would give 7,
  // which the lower bound below lifts to 8.
  const int expected = static_cast<int>(std::ceil(jw::MeshBuilder::UvSquareWorldSize(*wheel.mesh) * 64.0f));
  EXPECT_EQ(wheel.dirtMask->Width(), std::max(8, expected));
  EXPECT_EQ(wheel._partName, "Wheel");
  const PartRecipe& glass = car.parts[2];
  EXPECT_FALSE(glass.cleanable);
  EXPECT_EQ(glass.dirtMask, nullptr);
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
  EXPECT_EQ(tools.toolCategoryDataList[2].toolName, "");

  ASSERT_EQ(db.Characters().size(), 1u);
  EXPECT_EQ(db.Characters()[0].unlockCostType, UnlockMethod::CostType::Free);
  EXPECT_TRUE(db.Characters()[0].objectTemplate.IsValid());
}

TEST_F(ContentDatabaseTest, ToolModelTemplatesBuildTheRecipeWithoutColliders) {
  ASSERT_TRUE(Load()) << db.ErrorText();
  jw::SceneObject* model = jw::Instantiate(db.Tools().toolCategoryDataList[0].toolList[0].modelTemplate);
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->GetTransform().ChildCount(), 1);
  EXPECT_NE(model->GetComponentInChildren<jw::MeshRenderer>(), nullptr);
}

// Runs a table of single edits against the valid set. Each edit must make the load fail with the
// expected number of messages, and the first message is compared in full, so a change in wording
// has to be made here as well.
TEST_F(ContentDatabaseTest, EveryViolationGivesOneMessageNamingFileAndField) {
  struct Case {
    const char* what;
    std::function<void(Content&)> edit;
    const char* file;
    std::string message;  // after "<file>: "
    size_t count = 1;     // messages expected (a case may break two rules at once)
  };
  // With the first gun at 161 coins, the total with the nozzle is 221, also above 160, yet one
  // message is expected: a tool over the limit by itself hides the check of the sum. The swapped
  // categories give two messages, since neither list is then where it belongs, and just the first
  // is compared.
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
      {"first gun too dear", [](Content& c) { c.tools["toolCategoryDataList"][0]["toolList"][0]["price"] = 161; }, "tools.json",
       "toolCategoryDataList[0].toolList[0].price: the first tool of a category must cost at most 160 coins (the starting coins), not 161"},
      {"unknown model", [](Content& c) { c.tools["toolCategoryDataList"][0]["toolList"][0]["model"] = "lance"; }, "tools.json",
       "toolCategoryDataList[0].toolList[0].model: no object recipe \"lance\" (expected objects/lance.json)"},
      {"unknown shape", [](Content& c) { c.car["parts"][1]["shape"]["type"] = "sphere"; }, "objects/car.json",
       "parts[1].shape.type: unknown shape \"sphere\" (expected one of box, roundedBox, cylinder, wheel, plane, tube, panel, compound)"},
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
    // Edits must not pile up, so each case starts from a new valid set; otherwise the second case
    // would also report the missing level name of the first.
    content = Content{};
    c.edit(content);
    // The same database serves all the cases, so Load has to drop the messages of the run before;
    // without that the count below would grow.
    EXPECT_FALSE(Load());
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
  // Each price passes on its own, 120 and 60 against 160, so the one message comes from the sum of
  // 180.
  EXPECT_FALSE(Load());
  ASSERT_EQ(db.Errors().size(), 1u);
  EXPECT_NE(db.Errors()[0].find("toolCategoryDataList: the first tools of the unlocked categories cost 180 together"),
            std::string::npos)
      << db.Errors()[0];
  // The locked category's first tool does not count.
  content.tools["toolCategoryDataList"][0]["toolList"][0]["price"] = 100;
  // The two counted prices are back to 100 + 60 = 160, which is just allowed. The locked tool at
  // 160 is at the limit for a single tool; if it were counted, the sum would be 320.
  content.tools["toolCategoryDataList"][2]["toolList"][0]["price"] = 160;
  EXPECT_TRUE(Load()) << db.ErrorText();
}

// The three faults lie in three different files, so loading has to go on after the first bad one.
// The count is exact: the level that names the broken car recipe must not add a message of its
// own, nor may the gun without a usable price.
TEST_F(ContentDatabaseTest, SeveralViolationsAreAllReported) {
  content.levels["levelList"][0]["size"] = "big";
  content.car["parts"][0]["mask"]["size"] = -1;
  content.tools["toolCategoryDataList"][0]["toolList"][0]["price"] = "free";
  EXPECT_FALSE(Load());
  EXPECT_EQ(db.Errors().size(), 3u) << db.ErrorText();
}

TEST_F(ContentDatabaseTest, BrokenAndMissingFilesAreNamed) {
  content.Write(folder.Path());
  // The stray comma is on the second line of the text, which is the line the message has to give.
  std::ofstream(folder.Path() / "tools.json") << "{\"toolCategoryDataList\": [\n  {,}\n]}";
  EXPECT_FALSE(db.Load(folder.Path()));
  ASSERT_EQ(db.Errors().size(), 1u);
  // rfind with start 0 returns 0 just when the message begins with this text, so whatever follows
  // the line number is not compared.
  EXPECT_EQ(db.Errors()[0].rfind(File("tools.json") + ": not valid JSON (line 2", 0), 0u) << db.Errors()[0];

  std::filesystem::remove(folder.Path() / "characters.json");
  content.Write(folder.Path() / "second");
  // This folder got a full valid set one line above, so the missing characters.json is its one
  // fault and the broken tools.json of the first folder plays no part.
  std::filesystem::remove(folder.Path() / "second" / "characters.json");
  EXPECT_FALSE(db.Load(folder.Path() / "second"));
  ASSERT_FALSE(db.Errors().empty());
  EXPECT_EQ(db.Errors()[0], (folder.Path() / "second" / "characters.json").string() + ": file is missing or cannot be read");

  EXPECT_FALSE(db.Load(folder.Path() / "nowhere"));
  EXPECT_EQ(db.Errors()[0], (folder.Path() / "nowhere").string() + ": content folder not found");
}

TEST_F(ContentDatabaseTest, ALevelNeedsACleanablePart) {
  // Tools already use this recipe as their model, so it is valid in itself; only its use for a
  // level breaks the rule.
  content.levels["levelList"][0]["recipe"] = "gun";
  EXPECT_FALSE(Load());
  ASSERT_EQ(db.Errors().size(), 1u);
  EXPECT_EQ(db.Errors()[0], File("levels.json") + ": levelList[0].recipe: \"gun\" has no cleanable part (no part has a mask)");
}

// The seed in each mask makes this possible: two separate databases read the same files and must
// produce the same pixels.
TEST_F(ContentDatabaseTest, MasksAreTheSameOnEveryLoad) {
  ASSERT_TRUE(Load());
  const auto first = db.FindRecipe("car")->parts[0].dirtMask->GetPixels();
  ContentDatabase again;
  ASSERT_TRUE(again.Load(folder.Path()));
  EXPECT_EQ(again.FindRecipe("car")->parts[0].dirtMask->GetPixels(), first);
}

TEST_F(ContentDatabaseTest, FindContentFolderPrefersTheOverride) {
  content.Write(folder.Path());
  EXPECT_EQ(ContentDatabase::FindContentFolder(folder.Path()), folder.Path());
  // The objects folder exists but holds just the recipe files, so existence alone is not enough.
  // The answer is empty rather than some other folder, so a bad override is not replaced by a
  // search.
  EXPECT_FALSE(ContentDatabase::FindContentFolder(folder.Path() / "objects").has_value());
  // ctest sets JETWASH_SOURCE_DIR: the shipped content is found without an override.
  if (std::getenv("JETWASH_SOURCE_DIR") != nullptr) {
    const auto found = ContentDatabase::FindContentFolder();
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(std::filesystem::exists(*found / "levels.json"));
  }
}

}  // namespace
