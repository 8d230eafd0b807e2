/*
 * Checks the rules a tool catalogue must meet before the game can use it. Catalogue() builds a
 * small sound one, a test changes a detail, and CheckRules returns one message per broken rule,
 * made of the given file name, the path to the field and the reason. The remaining tests cover the
 * reserved saved-data keys, the category names and the empty state of new records.
 */
#include "game/model/tools/ToolDataContainer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using C = ToolCategories::Categories;

// The default 4 x 4 footprint satisfies the wash-gun size rule, so a case about another rule need
// not mention it. Fields not set here keep the defaults of ToolData.
ToolData Tool(const char* id, C category, int price, int sx = 4, int sy = 4) {
  ToolData t;
  t.id = id;
  t.category = category;
  t.price = price;
  t.sizeX = sx;
  t.sizeY = sy;
  return t;
}

// The sound starting point: wash guns first, nozzles second, no id used twice, and first tools at
// 100 and 0 coins, both within the 160 a player starts with. It is returned by value, so an edit
// in one case cannot reach another.
ToolDataContainer Catalogue() {
  ToolDataContainer c;
  c.toolCategoryDataList = {
      {C::WashGun, {Tool("gun_a", C::WashGun, 100), Tool("gun_b", C::WashGun, 500)}, false, "Guns"},
      {C::Nozzle, {Tool("noz_a", C::Nozzle, 0), Tool("noz_b", C::Nozzle, 300)}, false, "Nozzles"},
  };
  return c;
}

TEST(ToolDataContainerTest, ASoundCatalogueBreaksNoRule) { EXPECT_TRUE(Catalogue().CheckRules("tools.json").empty()); }

TEST(ToolDataContainerTest, EachRuleFailsWithItsOwnMessage) {
  struct Case {
    std::function<void(ToolDataContainer&)> edit;
    std::string message;
  };
  // Each edit must break exactly one rule. That is why turning category 1 into Cleaner also
  // replaces its tools: the old nozzles would not match the new category and would add messages of
  // their own.
  const Case cases[] = {
      {[](ToolDataContainer& c) { c.toolCategoryDataList.pop_back(); },
       "tools.json: toolCategoryDataList: needs at least two categories (wash guns at 0, nozzles at 1)"},
      {[](ToolDataContainer& c) { c.toolCategoryDataList[1].category = C::Cleaner; c.toolCategoryDataList[1].toolList = {Tool("x", C::Cleaner, 0)}; },
       "tools.json: toolCategoryDataList[1].category: position 1 must be the Nozzle category"},
      {[](ToolDataContainer& c) { c.toolCategoryDataList[0].isLocked = true; },
       "tools.json: toolCategoryDataList[0].isLocked: the wash-gun category must not be locked"},
      {[](ToolDataContainer& c) { c.toolCategoryDataList[0].toolList[1].category = C::Nozzle; },
       "tools.json: toolCategoryDataList[0].toolList[1].category: is Nozzle but the list is WashGun"},
      {[](ToolDataContainer& c) { c.toolCategoryDataList[1].toolList[1].id = "gun_b"; },
       "tools.json: toolCategoryDataList[1].toolList[1].id: \"gun_b\" is used by another tool"},
      {[](ToolDataContainer& c) { c.toolCategoryDataList[1].toolList[1].id = "EquippedGun"; },
       "tools.json: toolCategoryDataList[1].toolList[1].id: \"EquippedGun\" is already a saved-data key"},
      {[](ToolDataContainer& c) { c.toolCategoryDataList[0].toolList[0].id = ""; },
       "tools.json: toolCategoryDataList[0].toolList[0].id: must not be empty"},
      {[](ToolDataContainer& c) { c.toolCategoryDataList[1].toolList[0].price = 200; },
       "tools.json: toolCategoryDataList[1].toolList[0].price: the first tool of a category must cost at most 160 coins (the starting coins), not 200"},
      {[](ToolDataContainer& c) { c.toolCategoryDataList[0].toolList[1].price = -5; },
       "tools.json: toolCategoryDataList[0].toolList[1].price: must not be negative"},
      {[](ToolDataContainer& c) { c.toolCategoryDataList[0].toolList[1].sizeX = 0; },
       "tools.json: toolCategoryDataList[0].toolList[1].sizeX: a wash gun's footprint must be at least 1 pixel wide"},
      {[](ToolDataContainer& c) { c.toolCategoryDataList[1].toolList.clear(); },
       "tools.json: toolCategoryDataList[1].toolList: must hold at least one tool"},
      {[](ToolDataContainer& c) {
         // Two guns plus five make 7, one over the limit of 6. The price of 700 is allowed because
         // only a category's first tool is capped, and gun_0 to gun_4 do not clash with gun_a and
         // gun_b.
         for (int i = 0; i < 5; ++i) c.toolCategoryDataList[0].toolList.push_back(Tool(("gun_" + std::to_string(i)).c_str(), C::WashGun, 700));
       },
       "tools.json: toolCategoryDataList[0].toolList: holds 7 tools; the tool menu shows at most 6 a category"},
  };
  for (const Case& k : cases) {
    ToolDataContainer c = Catalogue();
    k.edit(c);
    const auto errors = c.CheckRules("tools.json");
    // Fatal, because the next line reads errors[0], which does not exist when no rule fired. More
    // than one message fails too, since the edit then broke more than intended.
    ASSERT_EQ(errors.size(), 1u) << k.message << "\n" << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(errors[0], k.message);
  }
}

TEST(ToolDataContainerTest, NozzlesMaySkipTheFootprintAndPriceZeroIsAffordable) {
  ToolDataContainer c = Catalogue();
  // The footprint rule is for wash guns, so a nozzle may have a width of 0.
  c.toolCategoryDataList[1].toolList[0].sizeX = 0;
  // Exactly the starting coins, the highest price still allowed for a first tool; 161 would be
  // refused.
  c.toolCategoryDataList[0].toolList[0].price = 160;
  EXPECT_TRUE(c.CheckRules("tools.json").empty());
}

TEST(ToolDataContainerTest, ExtraReservedKeysAreChecked) {
  ToolDataContainer c = Catalogue();
  c.toolCategoryDataList[0].toolList[1].id = "HeroUnlocked";
  // The id is fine on its own and clashes only once the caller passes it as an extra reserved key.
  EXPECT_TRUE(c.CheckRules("t").empty());
  ASSERT_EQ(c.CheckRules("t", {"HeroUnlocked"}).size(), 1u);
  // For the name Hero the list gains "HeroUnlocked", next to fixed keys such as
  // "LevelUnlockString".
  const auto keys = ToolDataContainer::ReservedStoreKeys({"Hero"});
  EXPECT_NE(std::find(keys.begin(), keys.end(), "HeroUnlocked"), keys.end());
  EXPECT_NE(std::find(keys.begin(), keys.end(), "LevelUnlockString"), keys.end());
}

TEST(ToolCategoriesTest, ValuesAndNames) {
  // The numbers are pinned so that reordering or inserting a category does not go unnoticed.
  EXPECT_EQ(static_cast<int>(C::None), 0);
  EXPECT_EQ(static_cast<int>(C::WashGun), 1);
  EXPECT_EQ(static_cast<int>(C::Nozzle), 2);
  EXPECT_EQ(static_cast<int>(C::Cleaner), 3);
  for (C c : {C::None, C::WashGun, C::Nozzle, C::Cleaner}) EXPECT_EQ(ToolCategories::FromName(ToolCategories::Name(c)), c);
  // Names are matched with their case, and an unknown one gives an empty optional, not None, so
  // the two can be told apart.
  EXPECT_FALSE(ToolCategories::FromName("washgun").has_value());
}

TEST(ToolDataTest, ARecordStartsEmpty) {
  // Nothing is passed in, so these values come from the record's own defaults, which Tool() above
  // relies on for the fields it leaves alone.
  const ToolData t;
  EXPECT_EQ(t.category, C::None);
  EXPECT_EQ(t.price, 0);
  EXPECT_EQ(t.icon, nullptr);
  EXPECT_FALSE(t.modelTemplate.IsValid());
  const ToolCategoryData cat;
  EXPECT_FALSE(cat.isLocked);
  EXPECT_TRUE(cat.toolName.empty());
}

}  // namespace
