/*
 * Works a character menu through its buttons over a catalogue of two and checks the texts, the
 * visible buttons, the balance and the stored selection. The fixture wires the menu while it is
 * inactive, then pushes it on the menu manager, so a test starts with the menu open on the
 * selected character. Clicks take effect at once and the labels are read straight after them; a
 * frame is stepped only before the message box is checked.
 */
#include "game/ui/economy/MenuCharacters.h"

#include <gtest/gtest.h>

#include "game/model/save/SaveData.h"
#include "tests/game/ui/UiFixture.h"

using namespace jetwash;

namespace {

using namespace jw;

class MenuCharactersTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    box = MakeMessageBox();
    manager = MakeManager(MakeMenu("Main"));
    catalogue = CreateObject("Characters")->AddComponent<CharacterData>();
    CharacterData::Data a;
    a.name = "Rookie";
    a.savePrefsKey = "Rookie";
    a.charId = CharacterIds::Ids::Character1;
    CharacterData::Data b;
    b.name = "Pro";
    b.description = "Sprays like a storm";
    b.savePrefsKey = "Pro";
    b.charId = CharacterIds::Ids::Character2;
    b.unlockCostType = UnlockMethod::CostType::Coins;
    // Four digits, so the status line has to group them: 1500 is shown as 1,500 coins.
    b.unlockCost = 1500;
    catalogue->dataList = {a, b};  // a fresh install: Rookie in use from the start, never bought

    SceneObject* o = CreateObject("CharactersMenu", &canvas->GetTransform());
    // The menu object and its root stay inactive while the references are assigned, so the
    // component does not wake with its texts and buttons still unset.
    o->SetActive(false);
    menu = o->AddComponent<MenuCharacters>();
    SceneObject* root = CreateObject("Root", &o->GetTransform());
    root->SetActive(false);
    menu->menuRootObject = root;
    menu->characters = catalogue;
    auto text = [&](const char* n) { return test::MakeElement(n, root->GetTransform(), {0, 0}, {100, 50})->AddComponent<Text>(); };
    auto button = [&](const char* n) {
      SceneObject* b = test::MakeElement(n, root->GetTransform(), {0, 0}, {100, 50});
      b->AddComponent<Image>();
      return b->AddComponent<Button>();
    };
    menu->nameText = text("Name");
    menu->descriptionText = text("Desc");
    menu->statusText = text("Status");
    menu->previousButton = button("Prev");
    menu->nextButton = button("Next");
    menu->buyButton = button("Buy");
    menu->selectButton = button("Select");
    o->SetActive(true);
    StepFrame();
    manager->PushMenu(menu);
  }
  bool Shown(const Handle<Button>& b) const { return b->GetSceneObject()->ActiveSelf(); }

  KTMsgBox* box = nullptr;
  MenuManager* manager = nullptr;
  CharacterData* catalogue = nullptr;
  MenuCharacters* menu = nullptr;
};

TEST_F(MenuCharactersTest, OpensOnTheSelectedCharacterAndWalksTheCatalogue) {
  EXPECT_EQ(menu->nameText->GetText(), "Rookie");
  EXPECT_EQ(menu->statusText->GetText(), "Selected");
  EXPECT_FALSE(Shown(menu->buyButton));
  EXPECT_FALSE(Shown(menu->selectButton));
  menu->nextButton->Click();
  EXPECT_EQ(menu->nameText->GetText(), "Pro");
  EXPECT_EQ(menu->descriptionText->GetText(), "Sprays like a storm");
  EXPECT_EQ(menu->statusText->GetText(), "1,500 coins");
  EXPECT_TRUE(Shown(menu->buyButton));
  menu->nextButton->Click();  // wraps
  EXPECT_EQ(menu->nameText->GetText(), "Rookie");
  // Going back from the first entry wraps the other way, to the last.
  menu->previousButton->Click();
  EXPECT_EQ(menu->nameText->GetText(), "Pro");
}

TEST_F(MenuCharactersTest, TheCharacterInUseFromTheStartIsOwnedAndStaysSo) {
  // No unlock is stored for this entry, so the menu must treat it as owned because it is the
  // selected one. The rest of the test checks that this ownership survives once Pro takes over the
  // selection.
  ASSERT_FALSE(catalogue->dataList[0].IsUnlocked());
  EXPECT_EQ(menu->statusText->GetText(), "Selected");
  EXPECT_FALSE(Shown(menu->buyButton));
  SaveData::SetGems(0);
  // Exactly the price of Pro: 1500 - 1500 = 0. The balance must still be 0 at the end, after
  // Rookie is chosen again.
  SaveData::SetCoins(1500);
  menu->nextButton->Click();
  menu->buyButton->Click();
  menu->selectButton->Click();
  ASSERT_EQ(SaveData::CharacterSelected(), CharacterIds::Ids::Character2);
  // Rookie was the player's all along: chosen again for nothing, never sold.
  menu->nextButton->Click();
  EXPECT_EQ(menu->nameText->GetText(), "Rookie");
  EXPECT_EQ(menu->statusText->GetText(), "Unlocked");
  EXPECT_FALSE(Shown(menu->buyButton));
  ASSERT_TRUE(Shown(menu->selectButton));
  menu->selectButton->Click();
  EXPECT_EQ(SaveData::CharacterSelected(), CharacterIds::Ids::Character1);
  EXPECT_EQ(menu->statusText->GetText(), "Selected");
  EXPECT_EQ(SaveData::Coins(), 0);
}

TEST_F(MenuCharactersTest, BuyingThenSelecting) {
  menu->nextButton->Click();
  SaveData::SetCoins(100);
  menu->buyButton->Click();
  // The click raises the refusal, and the box is checked a frame later.
  StepFrame();
  EXPECT_TRUE(KTMsgBox::IsShowingDialog());
  EXPECT_EQ(box->titleLabel->GetText(), "NOT ENOUGH COINS!");
  box->OkPressed();
  SaveData::SetCoins(2000);
  menu->buyButton->Click();
  // The same button succeeds once the balance covers the price: 2000 - 1500 = 500.
  EXPECT_EQ(SaveData::Coins(), 500);
  EXPECT_EQ(menu->statusText->GetText(), "Unlocked");
  EXPECT_EQ(SaveData::CharacterSelected(), CharacterIds::Ids::Character1);  // bought, not chosen
  ASSERT_TRUE(Shown(menu->selectButton));
  menu->selectButton->Click();
  EXPECT_EQ(SaveData::CharacterSelected(), CharacterIds::Ids::Character2);
  EXPECT_EQ(menu->statusText->GetText(), "Selected");
}

}  // namespace
