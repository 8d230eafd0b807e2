/*
 * Shows one catalogue entry at a time by its index. The buttons change either shownIndex or the
 * saved state and then end in Refresh, which rebuilds the screen from the catalogue and SaveData,
 * so no ownership is cached here. Shown is the bounds check that the buy, select and redraw paths
 * go through.
 */
#include "game/ui/economy/MenuCharacters.h"

#include <string>

#include "engine/ui/NumberFormat.h"
#include "game/model/save/SaveData.h"
#include "game/model/services/AudioController.h"

namespace jetwash {

void MenuCharacters::Start() {
  if (jw::Button* b = previousButton.Get()) b->AddListener([this] { Step(-1); });
  if (jw::Button* b = nextButton.Get()) b->AddListener([this] { Step(1); });
  if (jw::Button* b = buyButton.Get()) b->AddListener([this] { BuyOnClick(); });
  if (jw::Button* b = selectButton.Get()) b->AddListener([this] { SelectOnClick(); });
}

void MenuCharacters::Show() {
  MenuBase::Show();
  // Open on the character in use.
  int selected = 0;
  // If the saved id is not in the catalogue, the screen opens on the first entry.
  if (CharacterData* c = characters.Get()) {
    for (size_t i = 0; i < c->dataList.size(); ++i) {
      if (c->dataList[i].charId == SaveData::CharacterSelected()) {
        selected = static_cast<int>(i);
        break;
      }
    }
  }
  ShowCharacter(selected);
}

// Null without a catalogue or for an index outside it, which includes every index of an empty
// list. The pointer leads into dataList, so do not keep it across a change to that list.
CharacterData::Data* MenuCharacters::Shown() {
  CharacterData* c = characters.Get();
  if (c == nullptr || shownIndex < 0 || static_cast<size_t>(shownIndex) >= c->dataList.size()) return nullptr;
  return &c->dataList[static_cast<size_t>(shownIndex)];
}

void MenuCharacters::ShowCharacter(int _index) {
  shownIndex = _index;
  Refresh();
}

void MenuCharacters::Step(int _direction) {
  CharacterData* c = characters.Get();
  if (c == nullptr || c->dataList.empty()) return;
  AudioController::PlayButtonClick();
  const int n = static_cast<int>(c->dataList.size());
  // The remainder of a negative number is negative in C++, hence the added n. With 5 entries,
  // stepping back from 0 gives -1, then 4; stepping on from 4 gives 0.
  ShowCharacter(((shownIndex + _direction) % n + n) % n);
}

void MenuCharacters::BuyOnClick() {
  // The outcome is not looked at: Refresh reads ownership again, so an entry still locked keeps
  // its buy button.
  if (CharacterData::Data* d = Shown()) d->Purchase();
  Refresh();
}

bool MenuCharacters::Owned(CharacterData::Data& _data) {
  return _data.IsUnlocked() || SaveData::CharacterSelected() == _data.charId;
}

void MenuCharacters::SelectOnClick() {
  CharacterData::Data* d = Shown();
  if (d == nullptr || !Owned(*d)) return;
  AudioController::PlayButtonClick();
  // The character in use from the start was never bought: it stays the player's when another
  // one is chosen.
  if (CharacterData* c = characters.Get()) {
    // This must come before the new selection is saved, since the old character is found by the
    // saved id. Afterwards it would no longer count as owned unless it had been unlocked.
    for (CharacterData::Data& current : c->dataList) {
      if (current.charId == SaveData::CharacterSelected() && &current != d) current.Unlock(UnlockMethod::Method::Free);
    }
  }
  SaveData::SetCharacterSelected(d->charId);
  Refresh();
}

void MenuCharacters::Refresh() {
  CharacterData::Data* d = Shown();
  if (d == nullptr) return;
  if (jw::Image* icon = iconImage.Get()) icon->SetSprite(d->objectIcon);
  if (jw::Text* t = nameText.Get()) t->SetText(d->name);
  if (jw::Text* t = descriptionText.Get()) t->SetText(d->description);
  const bool selected = SaveData::CharacterSelected() == d->charId;
  const bool unlocked = Owned(*d);
  std::string status;
  // The order matters, as the character in use also counts as owned. A locked one costing 500
  // reads "500 gems" for the Gems type and "500 coins" for other paid types.
  if (selected) status = kSelectedText;
  else if (unlocked) status = kUnlockedText;
  else if (d->unlockCost <= 0 || d->unlockCostType == UnlockMethod::CostType::Free) status = "Free";
  else
    status = jw::Format("{0:N0}", d->unlockCost) +
             (d->unlockCostType == UnlockMethod::CostType::Gems ? " gems" : " coins");
  if (jw::Text* t = statusText.Get()) t->SetText(status);
  // An owned character hides buy, and the one in use hides both buttons.
  if (jw::Button* b = buyButton.Get()) b->GetSceneObject()->SetActive(!unlocked);
  if (jw::Button* b = selectButton.Get()) b->GetSceneObject()->SetActive(unlocked && !selected);
}

}  // namespace jetwash
