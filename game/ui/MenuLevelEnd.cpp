#include "game/ui/MenuLevelEnd.h"

#include <string>


#include "game/model/cleaning/CleaningEvents.h"
#include "game/ui/economy/MoneyControl.h"
#include "game/model/state/WaitTimers.h"
#include "game/flow/levels/LevelController.h"
#include "game/ui/levels/MenuLevelSelection.h"
#include "game/model/economy/CharacterData.h"
#include "game/model/save/SaveData.h"
#include "game/model/services/AudioController.h"
#include "game/model/services/KTAdvertManager.h"
#include "game/model/services/RuntimeUtility.h"
#include "game/ui/KTMsgBox.h"
#include "game/ui/MenuManager.h"

using namespace jetwash;

MenuLevelEnd::MenuLevelEnd() {
  instance = this;
  popMenuOnBackButtonPressed = true;
  wonListener = CleaningEvents::Current().levelWon.Subscribe([this] { ShowEndScreen(true); });
}

MenuLevelEnd::~MenuLevelEnd() {
  CleaningEvents::Current().levelWon.Unsubscribe(wonListener);
  if (instance.Get() == this) instance.Reset();
}

MenuLevelEnd* MenuLevelEnd::Instance() { return instance.Get(); }

void MenuLevelEnd::BindOnce() {
  if (bound) return;
  bound = true;
  const jw::Handle<MenuLevelEnd> self(this);
  if (jw::Button* b = rewardButton.Get()) {
    b->AddListener([self] {
      if (MenuLevelEnd* screen = self.Get()) screen->OnReward();
    });
  }
  if (jw::Button* b = nextLevelButton.Get()) {
    b->AddListener([self] {
      MenuLevelEnd* screen = self.Get();
      if (screen == nullptr) return;
      AudioController::PlayButtonClick();
      screen->StartCoroutine(screen->OnNextLevelClick(kStandardPayout, false));
    });
  }
}

void MenuLevelEnd::ShowEndScreen(bool _isSuccess) {
  if (!_isSuccess) return;
  BindOnce();
  if (MenuManager* menus = MenuManager::Instance()) {
    MenuBase* screen = menus->levelEndMenu.Get();
    menus->PushMenu(screen != nullptr ? screen : this);
  }
  // Unlocked and saved now, before the player picks a payout.
  const int gemsBefore = SaveData::Gems();
  if (LevelController* levels = LevelController::Instance()) levels->UnlockNextLevel();
  const int gemsEarned = SaveData::Gems() - gemsBefore;
  if (jw::Image* image = levelImage.Get()) {
    const MenuLevelSelection* list = MenuLevelSelection::Instance();
    const LevelData* level = list != nullptr ? list->GetCurrentLevelData() : nullptr;
    image->SetSprite(level != nullptr ? level->icon : nullptr);
  }
  // Who did the cleaning, and the gems a first win paid.
  CharacterData* characters = CharacterData::Instance();
  const CharacterData::Data* who =
      characters != nullptr && !characters->dataList.empty() ? characters->GetDataForId(SaveData::CharacterSelected()) : nullptr;
  if (jw::Image* image = characterImage.Get()) image->SetSprite(who != nullptr ? who->objectIcon : nullptr);
  if (jw::Text* t = characterNameText.Get()) t->SetText(who != nullptr ? who->name : std::string());
  if (jw::Text* t = gemsEarnedText.Get()) {
    t->GetSceneObject()->SetActive(gemsEarned > 0);
    if (gemsEarned > 0) t->SetText("+" + std::to_string(gemsEarned));
  }
  if (jw::SceneObject* panel = levelSuccessPanel.Get()) panel->SetActive(true);
}

void MenuLevelEnd::Show() {
  BindOnce();
  MenuBase::Show();
  if (jw::Button* b = rewardButton.Get()) b->GetSceneObject()->SetActive(true);
  if (jw::Button* b = nextLevelButton.Get()) b->GetSceneObject()->SetActive(true);
}

void MenuLevelEnd::OnReward() {
  AudioController::PlayButtonClick();
  const jw::Handle<MenuLevelEnd> self(this);
  KTAdvertManager::Rewarded().Show(
      kRewardPlacement,
      [self] {
        if (MenuLevelEnd* screen = self.Get()) screen->VideoAdCoinsWatched();
      },
      KTMsgBox::ShowAdFailedMessage);
}

void MenuLevelEnd::VideoAdCoinsWatched() {
  const jw::Handle<MenuLevelEnd> self(this);
  RuntimeUtility::AddThreadSafeAction([self] {
    if (MenuLevelEnd* screen = self.Get()) screen->StartCoroutine(screen->OnNextLevelClick(kRewardedPayout, true));
  });
}

void MenuLevelEnd::OnAnimatedHide() {
  if (jw::Button* b = rewardButton.Get()) b->GetSceneObject()->SetActive(false);
  if (jw::Button* b = nextLevelButton.Get()) b->GetSceneObject()->SetActive(false);
}

jw::Coroutine MenuLevelEnd::OnNextLevelClick(int _earnAmount, bool _fromRewarded) {
  OnAnimatedHide();
  MoneyControl::Instance()->StartAnimation(_earnAmount);
  co_await WaitTimers::waitOnePointFiveSeconds;
  AudioController::OnCashChanged();
  SaveData::AddCoins(_earnAmount);
  co_await WaitTimers::waitOneSecond;
  if (!_fromRewarded) KTAdvertManager::Interstitial().Show();
  if (LevelController* levels = LevelController::Instance()) levels->CloseLevel();
  if (MenuManager* menus = MenuManager::Instance()) {
    menus->ClearToMainMenu(true);
    menus->PushMenu(menus->levelSelectionMenu.Get());
  }
}
