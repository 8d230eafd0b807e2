// The level-end screen: opened when every part of the level's object is clean. It unlocks the
// next level at once and offers the standard payout (100 coins, then an interstitial advert)
// or a rewarded advert for 200 (no interstitial). Either way the buttons go, coins fly into
// the counter, the total rises 1.5 s later, and 1 s after that the level closes and the stack
// becomes the main menu with the level list on top. The back button cannot leave this screen.
// Instance() is set when the component is created; it listens for the cleaning code's
// level-won announcement. The component must sit on an object that stays active while the
// menu is hidden: it owns the payout sequence.
// The end of a job: the picture shows the object before and after (ObjectPicture, from the end
// screen's camera: the player's side of the object), REPLAY plays the level's CleanRecord back
// in kReplaySeconds on fresh mask copies from a camera orbiting the object, then the screen
// comes back; SAVE PICTURE offers the picture as a PNG (Application::OfferFile: the data
// folder's pictures/, a download in the browser) named after the level and the date, and
// says in one line whether it was kept. Main thread only.
#pragma once

#include <memory>
#include <ctime>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"
#include "game/model/cleaning/CleanReplay.h"
#include "game/model/cleaning/ObjectPicture.h"
#include "game/ui/MenuBase.h"

class MenuLevelEnd : public MenuBase {
 public:
  MenuLevelEnd();
  ~MenuLevelEnd() override;

  static MenuLevelEnd* Instance();

  static constexpr int kStandardPayout = 100;
  static constexpr int kRewardedPayout = 200;
  static constexpr const char* kRewardPlacement = "LevelEndVideoCoins";

  // Authored.
  jw::Handle<jw::SceneObject> levelSuccessPanel;
  jw::Handle<jw::Button> rewardButton;
  jw::Handle<jw::Button> nextLevelButton;
  jw::Handle<jw::Image> levelImage;
  // Authored, optional: the selected character's picture and name, and the gems a first win
  // paid ("+2", shown only then).
  jw::Handle<jw::Image> characterImage;
  jw::Handle<jw::Text> characterNameText;
  jw::Handle<jw::Text> gemsEarnedText;
  // Authored, optional: the end of a job. The replay hides `replayHidden` (the panel and its
  // dim) and shows `replayShown` (its caption) while it plays.
  jw::Handle<jw::Button> replayButton;
  jw::Handle<jw::Button> savePictureButton;
  jw::Handle<jw::Text> savedText;
  jw::Handle<jw::SceneObject> replayHidden;
  jw::Handle<jw::SceneObject> replayShown;

  static constexpr float kReplaySeconds = 6.0f;
  static constexpr float kReplayOrbitDegrees = 100.0f;
  static constexpr int kPictureSize = 256;  // each half
  static constexpr const char* kPictureFolder = "pictures";

  // Opens the screen on top of the HUD; false does nothing.
  void ShowEndScreen(bool _isSuccess);

  void Show() override;
  void OnBackButtonPressed() override {}

  void OnReward();
  // The advert service's completion: may come from any thread, so it only hands over.
  void VideoAdCoinsWatched();
  jw::Coroutine OnNextLevelClick(int _earnAmount, bool _fromRewarded);
  void OnAnimatedHide();

  // The before/after picture of the level just finished (none before a level ends).
  const std::shared_ptr<jw::Texture2D>& Picture() const { return picture; }
  bool IsReplaying() const { return replay != nullptr; }
  const jetwash::CleanReplay* Replay() const { return replay.get(); }
  void OnReplay();
  // Offers the picture as a PNG; what became of it is shown in `savedText` and returned.
  jw::OfferedFile OnSavePicture();
  // "<level>-<date>-<time>.png" in safe characters.
  static std::string PictureFileName(const std::string& levelName, const std::tm& when);

 protected:
  void Start() override { BindOnce(); }

 private:
  void BindOnce();
  void MakePicture();
  void EndReplay();
  jw::Coroutine PlayReplay();

  static inline jw::Handle<MenuLevelEnd> instance;
  jw::ListenerId wonListener = 0;
  jw::ListenerId closedListener = 0;
  std::shared_ptr<jw::Texture2D> picture;
  jetwash::ObjectPicture::Camera endCamera;
  std::unique_ptr<jetwash::CleanReplay> replay;
  jw::Handle<jw::SceneObject> replayCamera;
  jw::Handle<jw::Camera> hiddenCamera;
  std::string levelName;
  bool bound = false;
};
