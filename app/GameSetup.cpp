#include "app/GameSetup.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/ui/Screen.h"
#include "game/model/save/PlayerSettings.h"
#include "game/model/services/KTNativeUtilsManager.h"
#include "game/model/services/RuntimeUtility.h"
#include "game/model/state/SceneIds.h"
#include "game/ui/MenuManager.h"
#include "autoplay/AutoplaySession.h"
#include "scenes/GameScenes.h"
#include "scenes/Sandbox.h"
#include "scenes/SandboxGallery.h"
#include "scenes/SolarPanelScene.h"

namespace {

SandboxOptions SandboxFrom(const Options& options) {
  SandboxOptions s;
  s.sprayStartFrame = options.sprayAt;
  s.sprayFrames = options.sprayFrames;
  s.revealFrame = options.revealAt;
  s.extraPitch = options.sandboxPitch;
  s.forceOutdoor = options.sandboxYard;
  s.sweep = options.sandboxSweep;
  s.levelIndex = options.level;
  return s;
}

}  // namespace

void SetUpEngine(jw::Engine& engine, const Options& options) {
  // Advert answers and the remote configuration arrive on worker threads; this drains them
  // on the main thread at the start of every frame.
  RuntimeUtility::Install(engine);
  // The engine's game takes the command line's --dev and --fullscreen (kept as the player's
  // setting, as if chosen in the menu).
  KTNativeUtilsManager::SetInHouseDevFlag(options.dev);
  if (options.fullscreen) PlayerSettings::SetFullScreen(true);
  MainSceneOptions main;
  main.sprayScale = options.sprayScale;
  RegisterGameScenes(engine.Scenes(), main);
  RegisterSandboxScene(engine.Scenes(), SandboxFrom(options));
  RegisterGalleryScene(engine.Scenes());
  RegisterSolarPanelScene(engine.Scenes());
}

void StartScene(jw::Engine& engine, const Options& options) {
  if (options.hasSafeArea) jw::Screen::SetSafeArea(options.safeAreaRect);
  if (options.scene == "main") {
    // A player's game starts at the preloader, which loads the main scene behind it. Headless
    // and autoplay runs have nobody to answer its consent form, so they open the main scene.
    const bool unattended = options.headless || options.autoplay;
    engine.Scenes().LoadSceneNow(static_cast<int>(unattended ? SceneIds::Ids::MainGame : SceneIds::Ids::Preloader));
  } else if (options.scene == "gallery") {
    engine.Scenes().LoadSceneNow(kGallerySceneIndex);
  } else if (options.scene == "solar") {
    engine.Scenes().LoadSceneNow(kSolarPanelSceneIndex);
  } else {
    engine.Scenes().LoadSceneNow(kSandboxSceneIndex);
  }
}

std::unique_ptr<AutoplaySession> StartAutoplay(jw::Engine& engine, const Options& options) {
  if (!options.autoplay || (options.scene != "sandbox" && options.scene != "main")) return nullptr;
  AutoplaySession::Settings settings;
  settings.firstLevel = options.level;
  settings.levelCount = options.levelCount;
  settings.seed = options.seed;
  settings.out = stdout;
  settings.redrawBar = isatty(fileno(stdout)) != 0;
  settings.mainScene = options.scene == "main";
  // Scripted taps have the menus to themselves; the bot takes over after the last one's release.
  for (const ScriptedTap& tap : options.taps) settings.menusFromFrame = std::max(settings.menusFromFrame, tap.frame + 3);
  auto session = std::make_unique<AutoplaySession>(engine, SandboxFrom(options), settings);
  session->Start();
  return session;
}

bool MainMenuInteractive() {
  const MenuManager* manager = MenuManager::Instance();
  if (manager == nullptr || manager->Top() == nullptr || manager->Top() != manager->mainMenu.Get()) return false;
  const jw::SceneObject* blocker = manager->advertBlockerPanel.Get();
  return manager->Top()->IsMenuShowing() && (blocker == nullptr || !blocker->ActiveInHierarchy());
}
