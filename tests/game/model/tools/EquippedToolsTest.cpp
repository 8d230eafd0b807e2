// The catalogue and the equipped choice live in the model: no menu is needed to know the gun.
#include "game/model/tools/EquippedTools.h"

#include <gtest/gtest.h>

#include "engine/prefs/PreferenceStore.h"
#include "game/model/save/SaveData.h"
#include "tests/game/model/cleaning/CleaningTestScene.h"
#include "tests/support/EngineFixture.h"

using namespace jetwash;

namespace {

using Category = ToolCategories::Categories;

// The choice lives in the preference store, so it is wiped before and after each test to keep one
// test's choice out of the next.
class EquippedToolsTest : public jw::test::EngineFixture {
 protected:
  void SetUp() override { jw::PreferenceStore::Current().DeleteAll(); }
  void TearDown() override { jw::PreferenceStore::Current().DeleteAll(); }
};

// With no catalogue set the getters return null, which callers have to expect.
TEST_F(EquippedToolsTest, NoCatalogueNoTools) {
  EXPECT_EQ(EquippedTools::Catalogue(), nullptr);
  EXPECT_EQ(EquippedTools::Gun(), nullptr);
  EXPECT_EQ(EquippedTools::Nozzle(), nullptr);
}

TEST_F(EquippedToolsTest, TheSavedChoiceIsReadFromTheSetCatalogue) {
  const auto catalogue = cleaningtest::Catalogue({{3, 5}, {7, 2}});
  EquippedTools::SetCatalogue(catalogue);
  EXPECT_EQ(EquippedTools::Catalogue(), catalogue.get());
  // Compared by address: the getters point into the catalogue, with guns at position 0 and nozzles
  // at position 1, so a result is only good while that catalogue lives.
  EXPECT_EQ(EquippedTools::Gun(), &catalogue->toolCategoryDataList[0].toolList[0]);
  EXPECT_EQ(EquippedTools::Nozzle(), &catalogue->toolCategoryDataList[1].toolList[0]);
  // The saved index is looked up on each call, so a change shows without setting the catalogue
  // again.
  SaveData::SetLastEquippedGunIndex(1);
  SaveData::SetLastEquippedNozzleIndex(1);
  EXPECT_EQ(EquippedTools::Gun(), &catalogue->toolCategoryDataList[0].toolList[1]);
  EXPECT_EQ(EquippedTools::Nozzle(), &catalogue->toolCategoryDataList[1].toolList[1]);
  // The saved index is still 1, but without a catalogue there is no tool for it to name.
  EquippedTools::SetCatalogue(nullptr);
  EXPECT_EQ(EquippedTools::Gun(), nullptr);
}

TEST_F(EquippedToolsTest, EquipSavesTheChoiceOfGunsAndNozzlesOnly) {
  // The expected indexes after equipping tool 2: only the category's own index moves, and Cleaner
  // and None leave both at 0.
  const struct {
    Category category;
    int gun;
    int nozzle;
  } cases[] = {{Category::WashGun, 2, 0}, {Category::Nozzle, 0, 2}, {Category::Cleaner, 0, 0}, {Category::None, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(ToolCategories::Name(c.category));
    // Cleared before the new engine starts, so an index saved by the previous row cannot pass for
    // this row's result.
    jw::PreferenceStore::Current().DeleteAll();
    jw::Engine run;  // a fresh game with nothing equipped
    EquippedTools::Equip(c.category, 2);
    EXPECT_EQ(SaveData::LastEquippedGunIndex(), c.gun);
    EXPECT_EQ(SaveData::LastEquippedNozzleIndex(), c.nozzle);
  }
}

}  // namespace
