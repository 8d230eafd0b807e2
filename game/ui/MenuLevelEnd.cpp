/*
 * Takes a won level from the win event to the next choice of level. ShowEndScreen pushes the
 * screen, unlocks what follows and fills in the picture, the character and the gems earned. The
 * standard and the rewarded payout both end in OnNextLevelClick, which adds the coins, closes the
 * level and opens level selection. The picture and the replay need the level object to exist
 * still, and the replay uses the framing MakePicture stored in endCamera, so the picture comes
 * first.
 */
#include "game/ui/MenuLevelEnd.h"

#include <cmath>
#include <ctime>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/PngFile.h"
#include "engine/render/Sprite.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/state/GameEvents.h"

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

// Both event handlers capture this directly, unlike the button listeners, which go through a
// handle. The destructor therefore has to remove both, or an event could call into a destroyed
// screen.
MenuLevelEnd::MenuLevelEnd() {
  instance = this;
  popMenuOnBackButtonPressed = true;
  wonListener = CleaningEvents::Current().levelWon.Subscribe([this] { ShowEndScreen(true); });
  // The replay's copies and camera go with the level; the picture stays until the next end.
  closedListener = GameEvents::Current().levelClosed.Subscribe([this] { EndReplay(); });
}

MenuLevelEnd::~MenuLevelEnd() {
  CleaningEvents::Current().levelWon.Unsubscribe(wonListener);
  GameEvents::Current().levelClosed.Unsubscribe(closedListener);
  replay.reset();
  if (instance.Get() == this) instance.Reset();
}

MenuLevelEnd* MenuLevelEnd::Instance() { return instance.Get(); }

// Called from ShowEndScreen and from Show, whichever comes first. The flag prevents a second set
// of listeners, with which one click would start two payouts.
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
      // The false marks a payout without a rewarded advert, so OnNextLevelClick shows an
      // interstitial before leaving.
      screen->StartCoroutine(screen->OnNextLevelClick(kStandardPayout, false));
    });
  }
  if (jw::Button* b = replayButton.Get()) {
    b->AddListener([self] {
      if (MenuLevelEnd* screen = self.Get()) screen->OnReplay();
    });
  }
  if (jw::Button* b = savePictureButton.Get()) {
    b->AddListener([self] {
      if (MenuLevelEnd* screen = self.Get()) {
        AudioController::PlayButtonClick();
        screen->OnSavePicture();
      }
    });
  }
}

// The old picture is dropped before anything can return, so without a level there is none and
// ShowEndScreen falls back to the level's icon.
void MenuLevelEnd::MakePicture() {
  picture.reset();
  const LevelController* levels = LevelController::Instance();
  const LevelItem* level = levels != nullptr ? levels->createdLevel.Get() : nullptr;
  if (level == nullptr) return;
  const jw::Camera* main = jw::Camera::Main();
  // The framing starts from where the player stands; without a main camera a fixed point 1.6 up
  // and 4 along z serves instead.
  const jw::Vector3 viewer = main != nullptr ? main->GetSceneObject()->GetTransform().Position() : jw::Vector3{0.0f, 1.6f, 4.0f};
  endCamera = jetwash::ObjectPicture::Frame(*level, viewer, 40.0f);
  picture = jetwash::ObjectPicture::BeforeAfter(*level, endCamera, kPictureSize);
}

void MenuLevelEnd::OnReplay() {
  // A set replay pointer means one is running, so further presses are ignored. The level is
  // checked here because PlayReplay uses the controller and the level without testing them.
  if (replay != nullptr) return;
  const LevelController* levels = LevelController::Instance();
  if (levels == nullptr || levels->createdLevel.Get() == nullptr) return;
  AudioController::PlayButtonClick();
  StartCoroutine(PlayReplay());
}

namespace {

// The orbit's eye, pulled in front of the first wall between it and the object (the garage's
// walls stand close to the larger objects).
jw::Vector3 ReplayEye(jw::Vector3 target, jw::Vector3 offset, const LevelItem* level) {
  const float distance = offset.Magnitude();
  // An offset this short has no usable direction, and dividing by its length could blow up.
  if (distance < 1.0e-3f) return target + offset;
  const jw::Vector3 direction = offset * (1.0f / distance);
  jw::Vector3 origin = target;
  float travelled = 0.0f;
  // Casts outwards from the target, because the object's own colliders lie in the way and have to
  // be passed through. Each hit moves the origin 1 cm beyond the surface so that the next ray does
  // not find it again, and 16 casts bound the work.
  for (int i = 0; i < 16 && travelled < distance; ++i) {
    jw::RaycastHit hit;
    if (!jw::Physics::Raycast(origin, direction, distance - travelled, jw::Physics::DefaultRaycastLayers, hit)) break;
    const jw::Transform* t = hit.collider != nullptr ? &hit.collider->GetSceneObject()->GetTransform() : nullptr;
    // The object's root and anything below it in the hierarchy count as its own.
    const bool ownPart = t != nullptr && level != nullptr && (t == &level->GetTransform() || t->IsChildOf(level->GetTransform()));
    travelled += hit.distance + 0.01f;
    origin = target + direction * travelled;
    // The eye stops short of the first foreign surface, but at least 0.3 from the target. A wall
    // at 3.0 makes travelled 3.01 and puts the eye at 2.66; one at 0.4 would give 0.06, so 0.3 is
    // used.
    if (!ownPart) return target + direction * std::max(0.3f, travelled - 0.35f);
  }
  return target + offset;
}

}  // namespace

jw::Coroutine MenuLevelEnd::PlayReplay() {
  LevelItem* level = LevelController::Instance()->createdLevel.Get();
  // The pointer doubles as the running flag: OnReplay tests it, the loop below depends on it, and
  // EndReplay clears it.
  replay = std::make_unique<jetwash::CleanReplay>(*level);
  jw::Log::Info("Replay: " + std::to_string(replay->StepCount()) + " steps at frame " + std::to_string(jw::Time::FrameCount()));
  // A camera of its own circles the object; the player's stays where it was, switched off.
  jw::SceneObject* rig = jw::CreateObject("ReplayCamera");
  auto* camera = rig->AddComponent<jw::Camera>();
  // Takes over the player camera's look so that the scene appears the same, with a depth one
  // higher. Without a main camera the new one keeps its own defaults.
  if (jw::Camera* main = jw::Camera::Main(); main != nullptr) {
    camera->SetClearFlags(main->ClearFlags());
    camera->SetBackgroundColor(main->BackgroundColor());
    camera->SetCullingMask(main->CullingMask());
    // At most 0.1, because ReplayEye can bring the camera close to the object, where a farther
    // near plane would cut into it.
    camera->SetNearClipPlane(std::min(main->NearClipPlane(), 0.1f));
    camera->SetFarClipPlane(main->FarClipPlane());
    camera->SetDepth(main->Depth() + 1.0f);
    main->SetEnabled(false);
    // Remembered so that EndReplay switches this very camera back on without having to look it up
    // again.
    hiddenCamera = main;
  }
  camera->SetFieldOfView(endCamera.fieldOfView);
  replayCamera = rig;
  if (jw::SceneObject* o = replayHidden.Get()) o->SetActive(false);
  if (jw::SceneObject* o = replayShown.Get()) o->SetActive(true);
  // The dirt comes off over all but the last moments, which show the job done.
  constexpr float kHold = 0.6f;
  // Keeps only the direction of the framed view and replaces its length with the orbit distance.
  const jw::Vector3 offset = (endCamera.position - endCamera.target).Normalized() * endCamera.orbitDistance;
  float elapsed = 0.0f;
  // Tested again after each wait, since levelClosed can end the replay in between. The loop then
  // stops before the raw level pointer is used again.
  while (replay != nullptr) {
    const float t = std::min(1.0f, elapsed / kReplaySeconds);
    // Reaches 1 kHold seconds before t does, so the camera goes on circling the finished object
    // for the last 0.6 seconds.
    replay->AdvanceTo(std::min(1.0f, elapsed / (kReplaySeconds - kHold)));
    if (jw::SceneObject* o = replayCamera.Get()) {
      // Runs from minus half the orbit to plus half, so the framed view comes at the midpoint: an
      // orbit of 60 degrees would go from -30 to 30.
      const float angle = kReplayOrbitDegrees * (t - 0.5f);
      const jw::Vector3 eye = ReplayEye(endCamera.target, jw::Quaternion::Euler({0.0f, angle, 0.0f}) * offset, level);
      o->GetTransform().SetPosition(eye);
      o->GetTransform().LookAt(endCamera.target);
    }
    if (elapsed >= kReplaySeconds) break;
    elapsed += jw::Time::DeltaTime();
    co_await WaitTimers::waitForEndOfFrame;
  }
  EndReplay();
}

// Returns at once when no replay is running, so the end of the coroutine and levelClosed can both
// call it in either order. The handles are checked because the camera objects may already be gone.
void MenuLevelEnd::EndReplay() {
  if (replay == nullptr) return;
  replay.reset();  // the counted masks back in the materials
  if (jw::SceneObject* o = replayCamera.Get()) jw::Destroy(o);
  replayCamera.Reset();
  if (jw::Camera* main = hiddenCamera.Get()) main->SetEnabled(true);
  hiddenCamera.Reset();
  if (jw::SceneObject* o = replayHidden.Get()) o->SetActive(true);
  if (jw::SceneObject* o = replayShown.Get()) o->SetActive(false);
}

// The date runs from year to second, so one level's pictures sort by time, and the clock part has
// no colons. With a four-digit year the text takes 17 characters plus the terminator, well within
// the buffer. An empty level name becomes "Jetwash".
std::string MenuLevelEnd::PictureFileName(const std::string& level, const std::tm& when) {
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d-%H%M%S", &when);
  return jw::SafeFileName((level.empty() ? std::string("Jetwash") : level) + "-" + date + ".png");
}

// Saves the current picture and reports the outcome in the log, on the screen and in the return
// value. A missing picture and an empty encoding set their own error text; otherwise the result is
// whatever OfferFile returned.
jw::OfferedFile MenuLevelEnd::OnSavePicture() {
  jw::OfferedFile result;
  if (picture) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Writes into the caller's struct, where plain localtime would hand back a shared buffer.
    localtime_r(&now, &local);
    const std::string png = jw::EncodePng(*picture);
    if (png.empty()) result.error = "the picture could not be encoded";
    else result = jw::Application::OfferFile(kPictureFolder, PictureFileName(levelName, local), png);
  } else {
    result.error = "there is no picture";
  }
  if (result.ok) {
    jw::Log::Info("Picture saved: " + result.where);
  } else {
    jw::Log::Error("Picture not saved: " + result.error);
  }
  if (jw::Text* t = savedText.Get()) {
    // The player sees just the file name; the full location goes to the log.
    const std::string name = std::filesystem::path(result.where).filename().string();
    t->SetText(result.ok ? "Saved: " + name : "Could not save the picture");
    t->GetSceneObject()->SetActive(true);
  }
  return result;
}

// A call with false does nothing. On a win the screen is pushed first and then filled in, all
// within the same call.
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
  // The reward is read as the change in balance across UnlockNextLevel, so nothing else may alter
  // the gems between the two reads. From 12 to 15 shows "+3"; no change hides the text.
  const int gemsEarned = SaveData::Gems() - gemsBefore;
  const MenuLevelSelection* list = MenuLevelSelection::Instance();
  const LevelData* level = list != nullptr ? list->GetCurrentLevelData() : nullptr;
  levelName = level != nullptr ? level->levelName : std::string();
  MakePicture();
  if (jw::Image* image = levelImage.Get()) {
    // The fresh picture is preferred, then the level's icon, and with no level data the image is
    // cleared.
    if (picture) image->SetSprite(jw::Sprite::FromTexture(picture, picture->Name()));
    else image->SetSprite(level != nullptr ? level->icon : nullptr);
  }
  if (jw::Text* t = savedText.Get()) t->GetSceneObject()->SetActive(false);
  // Who did the cleaning, and the gems a first win paid.
  CharacterData* characters = CharacterData::Instance();
  // The list is checked for entries before the lookup, and without a character the portrait and
  // the name are cleared rather than left from an earlier win.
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

// The last payout hid these buttons through OnAnimatedHide, so each showing has to bring them
// back.
void MenuLevelEnd::Show() {
  BindOnce();
  MenuBase::Show();
  if (jw::Button* b = rewardButton.Get()) b->GetSceneObject()->SetActive(true);
  if (jw::Button* b = nextLevelButton.Get()) b->GetSceneObject()->SetActive(true);
  if (jw::Button* b = replayButton.Get()) b->GetSceneObject()->SetActive(true);
  if (jw::Button* b = savePictureButton.Get()) b->GetSceneObject()->SetActive(true);
}

// Nothing is paid or hidden yet: the payout starts only from the first callback. If the advert
// fails, a message appears and the buttons stay, so the standard payout can still be taken.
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

// Queues the payout instead of starting the coroutine inside the advert's callback. The handle is
// checked again when the action runs, because the screen may have gone by then.
void MenuLevelEnd::VideoAdCoinsWatched() {
  const jw::Handle<MenuLevelEnd> self(this);
  RuntimeUtility::AddThreadSafeAction([self] {
    if (MenuLevelEnd* screen = self.Get()) screen->StartCoroutine(screen->OnNextLevelClick(kRewardedPayout, true));
  });
}

void MenuLevelEnd::OnAnimatedHide() {
  if (jw::Button* b = rewardButton.Get()) b->GetSceneObject()->SetActive(false);
  if (jw::Button* b = nextLevelButton.Get()) b->GetSceneObject()->SetActive(false);
  if (jw::Button* b = replayButton.Get()) b->GetSceneObject()->SetActive(false);
  if (jw::Button* b = savePictureButton.Get()) b->GetSceneObject()->SetActive(false);
}

// The payout runs in a fixed order: the money animation plays for 1.5 seconds, then come the sound
// and the coins, and after another second the level is left. The buttons are hidden first, because
// a second press during those waits would pay again.
jw::Coroutine MenuLevelEnd::OnNextLevelClick(int _earnAmount, bool _fromRewarded) {
  OnAnimatedHide();
  MoneyControl::Instance()->StartAnimation(_earnAmount);
  co_await WaitTimers::waitOnePointFiveSeconds;
  AudioController::OnCashChanged();
  SaveData::AddCoins(_earnAmount);
  co_await WaitTimers::waitOneSecond;
  // A player who has just watched a rewarded advert is not shown another.
  if (!_fromRewarded) KTAdvertManager::Interstitial().Show();
  if (LevelController* levels = LevelController::Instance()) levels->CloseLevel();
  if (MenuManager* menus = MenuManager::Instance()) {
    // The stack is cut back to the main menu before level selection is pushed, so the main menu
    // lies directly beneath it.
    menus->ClearToMainMenu(true);
    menus->PushMenu(menus->levelSelectionMenu.Get());
  }
}
