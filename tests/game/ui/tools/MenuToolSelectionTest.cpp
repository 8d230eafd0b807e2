// The catalogue and ShowTools part of the tool menu.
#include "game/ui/tools/MenuToolSelection.h"

#include <gtest/gtest.h>

#include "engine/prefs/PreferenceStore.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/save/SaveData.h"
#include "game/model/tools/EquippedTools.h"
#include "game/flow/tools/GunController.h"
#include "tests/game/model/cleaning/CleaningTestScene.h"
#include "tests/support/EngineFixture.h"

using namespace jetwash;

using namespace cleaningtest;

namespace {

// Checks which gun and nozzle models ShowTools puts into the hands, and what size it gives the
// hose. SetUp installs a catalogue of two sizes, 3 x 5 and 7 x 2, and builds the menu, the two
// containers and the hose by hand. A test then changes a saved index or the catalogue, calls
// ShowTools, and reads the result from the children's names and the hose's sizes.
class MenuToolSelectionTest : public jw::test::EngineFixture {
 protected:
  void SetUp() override {
    // Cleared before anything else is built, so no test starts with preferences an earlier one
    // left behind.
    jw::PreferenceStore::Current().DeleteAll();
    menu = jw::CreateObject("MenuToolSelection")->AddComponent<MenuToolSelection>();
    EquippedTools::SetCatalogue(Catalogue({{3, 5}, {7, 2}}));
    jw::SceneObject* hands = jw::CreateObject("Hands");
    gunContainer = jw::CreateObject("GunContainer", &hands->GetTransform());
    nozzleContainer = jw::CreateObject("NozzleContainer", &hands->GetTransform());
    guns = hands->AddComponent<GunController>();
    guns->gunContainerTransform = gunContainer;
    guns->nozzleContainerTransform = nozzleContainer;
    hose = jw::CreateObject("Hose")->AddComponent<Cleaning>();
  }
  // Names the direct children in order, so one comparison checks both which model is there and
  // that no second one is beside it.
  static std::vector<std::string> Models(jw::SceneObject* container) {
    std::vector<std::string> names;
    for (jw::Transform* c : container->GetTransform().Children()) names.push_back(c->GetSceneObject()->Name());
    return names;
  }
  MenuToolSelection* menu = nullptr;
  jw::SceneObject* gunContainer = nullptr;
  jw::SceneObject* nozzleContainer = nullptr;
  GunController* guns = nullptr;
  Cleaning* hose = nullptr;
};

TEST_F(MenuToolSelectionTest, InstanceIsTheMenu) { EXPECT_EQ(MenuToolSelection::Instance(), menu); }

TEST_F(MenuToolSelectionTest, FirstRunShowsTheFirstGunAndNozzleAndSizesTheHose) {
  menu->ShowTools();
  StepFrame();
  EXPECT_EQ(Models(gunContainer), std::vector<std::string>{"Gun0"});
  EXPECT_EQ(Models(nozzleContainer), std::vector<std::string>{"Nozzle0"});
  EXPECT_EQ(hose->StartHoseWidth(), 3);
  EXPECT_EQ(hose->StartHoseHeight(), 5);
  EXPECT_EQ(hose->CurrentHoseWidth(), 3);
  EXPECT_EQ(hose->CurrentHoseHeight(), 5);
}

TEST_F(MenuToolSelectionTest, ShowToolsTwiceLeavesOneGunAndOneNozzle) {
  menu->ShowTools();
  // No frame runs between the two calls, so the second one meets models that were made in this
  // same frame.
  menu->ShowTools();
  StepFrame();
  EXPECT_EQ(Models(gunContainer).size(), 1u);
  EXPECT_EQ(Models(nozzleContainer).size(), 1u);
}

TEST_F(MenuToolSelectionTest, NozzleChangesTheModelOnlyAndGunChangesModelAndFootprint) {
  menu->ShowTools();
  // Only the nozzle index moves. The hose staying at 3 x 5 shows that its footprint comes from the
  // gun.
  SaveData::SetLastEquippedNozzleIndex(1);
  menu->ShowTools();
  StepFrame();
  EXPECT_EQ(Models(nozzleContainer), std::vector<std::string>{"Nozzle1"});
  EXPECT_EQ(hose->StartHoseWidth(), 3);
  EXPECT_EQ(hose->StartHoseHeight(), 5);

  hose->ToggleHoseRotation();  // vertical: the new size arrives swapped
  SaveData::SetLastEquippedGunIndex(1);
  menu->ShowTools();
  StepFrame();
  EXPECT_EQ(Models(gunContainer), std::vector<std::string>{"Gun1"});
  // Gun1 is 7 x 2. The start size keeps that order, while the current size follows the rotation
  // and reads 2 x 7.
  EXPECT_EQ(hose->StartHoseWidth(), 7);
  EXPECT_EQ(hose->CurrentHoseWidth(), 2);
  EXPECT_EQ(hose->CurrentHoseHeight(), 7);
}

TEST_F(MenuToolSelectionTest, SavedIndexOutsideTheCatalogueFallsBackToTheFirstTool) {
  // With two entries the valid indices are 0 and 1, so 5 tests past the end and -1 before the
  // start.
  SaveData::SetLastEquippedGunIndex(5);
  SaveData::SetLastEquippedNozzleIndex(-1);
  menu->ShowTools();
  StepFrame();
  EXPECT_EQ(Models(gunContainer), std::vector<std::string>{"Gun0"});
  EXPECT_EQ(Models(nozzleContainer), std::vector<std::string>{"Nozzle0"});
  EXPECT_EQ(hose->StartHoseWidth(), 3);
}

TEST_F(MenuToolSelectionTest, WithoutACatalogueNothingIsShownAndTheHoseKeepsItsSize) {
  // Shown once with the catalogue, so the width of 3 checked at the end is the one Gun0 gave.
  menu->ShowTools();
  EquippedTools::SetCatalogue(nullptr);
  EXPECT_EQ(EquippedTools::Gun(), nullptr);
  menu->ShowTools();
  EXPECT_EQ(hose->StartHoseWidth(), 3);
}

}  // namespace
