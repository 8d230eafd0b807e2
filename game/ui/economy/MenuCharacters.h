// A small screen over the character catalogue: one character at a time with its icon, name,
// description and price; previous and next walk the catalogue; buy pays for a locked character
// (CharacterData::Data::Purchase, which shows its own "Not Enough ..." message); select chooses
// an unlocked one. The character in use counts as the player's even if never bought (the
// default one, selected from the start): it shows "Selected", is never offered for sale, and
// is unlocked for free when another is chosen, so it can be chosen again. Reached from the main
// menu.
#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/model/economy/CharacterData.h"
#include "game/ui/MenuBase.h"

namespace jetwash {

class MenuCharacters : public MenuBase {
 public:
  jw::Handle<CharacterData> characters;
  jw::Handle<jw::Image> iconImage;
  jw::Handle<jw::Text> nameText;
  jw::Handle<jw::Text> descriptionText;
  jw::Handle<jw::Text> statusText;
  jw::Handle<jw::Button> previousButton;
  jw::Handle<jw::Button> nextButton;
  jw::Handle<jw::Button> buyButton;
  jw::Handle<jw::Button> selectButton;

  int shownIndex = 0;

  void Show() override;
  void ShowCharacter(int _index);
  void Step(int _direction);
  void BuyOnClick();
  void SelectOnClick();

  static constexpr const char* kSelectedText = "Selected";
  static constexpr const char* kUnlockedText = "Unlocked";

 protected:
  void Start() override;

 private:
  CharacterData::Data* Shown();
  static bool Owned(CharacterData::Data& _data);
  void Refresh();
};

}  // namespace jetwash
