#include "app/Game.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Thumbnails.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Screen.h"
#include "game/flow/QualityController.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/save/PlayerSettings.h"
#include "game/model/services/KTConsentManagement.h"
#include "game/model/services/KTNativeUtilsManager.h"
#include "game/model/services/RuntimeUtility.h"
#include "game/model/state/SceneIds.h"
#include "game/model/state/TempData.h"
#include "game/ui/MenuManager.h"
#include "autoplay/AutoplayBot.h"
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
  s.extraYaw = options.sandboxYaw;
  s.forceOutdoor = options.sandboxYard;
  s.sweep = options.sandboxSweep;
  s.levelIndex = options.level;
  return s;
}

std::string DescribeAutoplay(const AutoplayBot& bot) {
  static const char* const kStates[] = {"waiting", "walking", "aiming", "finished", "out of reach"};
  std::string line = "Autoplay: " + std::string(kStates[static_cast<int>(bot.GetState())]) + ", " +
                     std::to_string(bot.SpotsCleaned()) + " spots cleaned, " + std::to_string(bot.LookDrags()) +
                     " look drags, " + std::to_string(bot.StickDrags()) + " stick drags (" +
                     std::to_string(bot.SpeedPerPixel()) + " m/s a pixel), " + std::to_string(bot.HoseRotations()) + " hose turns, " +
                     std::to_string(bot.CrouchPresses()) + " crouch presses";
  if (const LevelItem* item = Cleaning::Instance()->CurrentLevelItem()) {
    line += ", the object is " + std::to_string(std::lround(item->GetTotalCleanedPercentile() * 100.0f)) +
            "% clean";
  }
  return line;
}

double Seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// The device's or the script's input this frame, or something held down.
bool InputThisFrame(const jw::Input& input) {
  if (!input.PointerEvents().empty()) return true;
  for (size_t k = 0; k < static_cast<size_t>(jw::Key::Count); ++k) {
    if (input.GetKey(static_cast<jw::Key>(k)) || input.GetKeyDown(static_cast<jw::Key>(k))) return true;
  }
  for (size_t b = 0; b < static_cast<size_t>(jw::GamepadButton::Count); ++b) {
    if (input.GetButton(static_cast<jw::GamepadButton>(b))) return true;
  }
  return input.LeftStick() != jw::Vector2{} || input.RightStick() != jw::Vector2{};
}

}  // namespace

Game::Game(jw::Platform& p, const Options& o)
    : platform(p), options(o), taps(o.taps, o.keys), pacer(p.DrawsOnChange(), [] { return PictureFingerprint(); }) {}

Game::~Game() = default;

void Game::Init() {
  // Kept as the player's settings, as if chosen in the menu; the start-up applies them.
  if (options.qualityLevel >= 0) {
    jw::QualitySettings::SetQualityLevel(options.qualityLevel);
    jw::PreferenceStore::Current().SetString(QualityController::kKey,
                                             KTSaveEnumText::Format(static_cast<QualityLevel>(options.qualityLevel + 1)));
  }
  if (options.fullscreen) PlayerSettings::SetFullScreen(true);
  KTNativeUtilsManager::SetInHouseDevFlag(options.dev);
  if (jw::Application::TargetFrameRate() <= 0) jw::Application::SetTargetFrameRate(60);

  // Advert answers and the remote configuration arrive on worker threads; this drains them
  // on the main thread at the start of every frame.
  RuntimeUtility::Install(engine);
  MainSceneOptions main;
  main.sprayScale = options.sprayScale;
  RegisterGameScenes(engine.Scenes(), main);
  RegisterSandboxScene(engine.Scenes(), SandboxFrom(options));
  RegisterGalleryScene(engine.Scenes());
  RegisterSolarPanelScene(engine.Scenes());
  if (options.hasSafeArea) jw::Screen::SetSafeArea(options.safeAreaRect);
  StartUp();
  StartAutoplay();
}

void Game::StartUp() {
  if (options.scene == "main") {
    // Every start of the game, whoever plays it, goes through the preloader's start-up.
    engine.Scenes().LoadSceneNow(static_cast<int>(SceneIds::Ids::Preloader));
    return;
  }
  if (options.scene == "gallery") {
    engine.Scenes().LoadSceneNow(kGallerySceneIndex);
  } else if (options.scene == "solar") {
    engine.Scenes().LoadSceneNow(kSolarPanelSceneIndex);
  } else {
    engine.Scenes().LoadSceneNow(kSandboxSceneIndex);
  }
  // The test scenes have no preloader; they draw at the quality the game would.
  QualityController::Instance()->InitialiseQualitySettings();
}

void Game::StartAutoplay() {
  if (!options.autoplay || (options.scene != "sandbox" && options.scene != "main")) return;
  AutoplaySession::Settings settings;
  settings.firstLevel = options.level;
  settings.levelCount = options.levelCount;
  settings.seed = options.seed;
  settings.out = stdout;
  settings.redrawBar = isatty(fileno(stdout)) != 0;
  settings.mainScene = options.scene == "main";
  settings.savePictures = options.autoplayPictures;
  settings.watchReplays = options.autoplayReplays;
  // Scripted taps have the menus to themselves; the bot takes over after the last one's release,
  // or earlier when told, and then leaves the end screens to the taps still to come.
  for (const ScriptedTap& tap : options.taps) settings.scriptedTapsUntil = std::max(settings.scriptedTapsUntil, tap.frame + 3);
  settings.menusFromFrame = options.autoplayFrom >= 0 ? options.autoplayFrom : settings.scriptedTapsUntil;
  if (adjustAutoplay) adjustAutoplay(settings);
  autoplay = std::make_unique<AutoplaySession>(engine, SandboxFrom(options), settings);
  autoplay->Start();
}

bool Game::Frame() {
  if (platform.QuitRequested() || jw::Application::IsQuitRequested()) return false;
  if (beforeFrame) beforeFrame();
  platform.PumpEvents();
  taps.Feed(engine, frame);
  const double delta = platform.NextFrameDelta();
  if (autoplay) autoplay->BeforeFrame();
  const auto t0 = std::chrono::steady_clock::now();
  engine.RunFrame(options.frameStep > 0.0 ? options.frameStep : delta);
  const auto t1 = std::chrono::steady_clock::now();
  const FramePacer::Frame facts = Facts();
  lastPlan = pacer.Decide(facts);
  if (lastPlan.draw && draw) draw();
  const auto t2 = std::chrono::steady_clock::now();
  logicSeconds = Seconds(t0, t1);
  drawSeconds = Seconds(t1, t2);
  ++frame;
  if (autoplay) {
    autoplay->AfterFrame();
    if (autoplay->Done() && autoplayDoneAt < 0) autoplayDoneAt = frame;
  }
  const bool autoplayOver = autoplayDoneAt >= 0 && autoplayLinger >= 0 && frame - autoplayDoneAt >= autoplayLinger;
  over = (options.frames > 0 && frame >= options.frames) || autoplayOver;
  if (afterFrame) afterFrame();
  platform.EndFrame(lastPlan);
  if (presented) presented();
  return !over;
}

FramePacer::Frame Game::Facts() const {
  FramePacer::Frame f;
  if (!platform.DrawsOnChange()) return f;  // the pacer draws every frame; nothing to ask
  jw::Engine& e = const_cast<jw::Engine&>(engine);
  const long long number = frame + 1;
  // The autoplay looks at every frame.
  f.needed = frame == 0 || autoplay != nullptr ||
             (options.frames > 0 && number >= options.frames) || (needsPicture && needsPicture(number)) ||
             jw::Thumbnails::Get().PendingCount() > 0;  // the renderer draws them, the menus wait
  f.input = platform.EventsArrived() || InputThisFrame(e.Service<jw::Input>());
  // The test scenes are drawn every frame, as levels are.
  f.level = options.scene != "main" || TempData::currentGameState != GameState::Menus;
  const jw::Scene* active = e.Scenes().ActiveScene();
  // The preloader's steps, unless it waits for the player's answer on the consent form.
  f.loading = e.Scenes().Loading() ||
              (active != nullptr && active->BuildIndex() == static_cast<int>(SceneIds::Ids::Preloader) &&
               !KTConsentManagement::ConsentFormShowing());
  f.animating = engine.Animating();
  f.marked = engine.AnimationMarked();
  f.time = engine.Clock().realtimeSinceStartup;  // as stepped: the same run paces the same way
  return f;
}

int Game::Shutdown() {
  if (options.stats) {
    std::printf("%s\n", PlayerPositionLine().c_str());
    std::fflush(stdout);
  }
  jw::Log::Info("Jetwash: ran " + std::to_string(engine.Clock().frameCount) + " frames (" +
                std::to_string(engine.Clock().time) + " s of game time)");
  if (!autoplay) return 0;
  if (autoplay->Bot() != nullptr) jw::Log::Info(DescribeAutoplay(*autoplay->Bot()));
  // An autoplay run succeeds only when every level it was asked for ended with its end screen.
  // (--frames stopping it early is asked for: that fails only when a level already failed.)
  return autoplay->ExitCode(options.frames > 0 && frame >= options.frames);
}

bool MainMenuInteractive() {
  const MenuManager* manager = MenuManager::Instance();
  if (manager == nullptr || manager->Top() == nullptr || manager->Top() != manager->mainMenu.Get()) return false;
  const jw::SceneObject* blocker = manager->advertBlockerPanel.Get();
  return manager->Top()->IsMenuShowing() && (blocker == nullptr || !blocker->ActiveInHierarchy());
}
