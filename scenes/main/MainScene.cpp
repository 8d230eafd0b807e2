/*
 * Puts the main scene together: it settles which levels and tools are played, publishes the tools
 * as the shared catalogue, then runs the builders in order. The interface comes first because its
 * canvas and menu manager are handed to the screens after it, and the coin counter is wired once
 * both the frame and the coin flight exist. RegisterMainScene only stores this recipe under the
 * scene's id.
 */
#include "scenes/main/MainScene.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/model/state/SceneIds.h"
#include "game/model/levels/ContentDatabase.h"
#include "game/model/levels/LevelObjectFactory.h"
#include "game/model/tools/EquippedTools.h"
#include "scenes/main/MainSceneParts.h"

using namespace jetwash;

using namespace mainscene;

void BuildMainScene(const MainSceneOptions& options) {
  const std::shared_ptr<const ContentDatabase> content = ContentDatabase::Shared();
  // A separate copy, so the spray scaling below neither alters the caller's levels nor piles up
  // when the scene is built again.
  auto levels = std::make_shared<LevelContainer>();
  std::shared_ptr<const ToolDataContainer> tools = std::make_shared<const ToolDataContainer>();
  if (options.levels) {
    *levels = *options.levels;
    if (content) tools = std::make_shared<const ToolDataContainer>(content->Tools());
  } else if (content) {
    *levels = LevelObjectFactory::WithTemplates(content->Levels());
    tools = std::make_shared<const ToolDataContainer>(content->Tools());
  } else {
    jw::Log::Error("MainScene: no content to show (see the content errors above)");
  }
  for (LevelData& level : levels->levelList) level.cleanRadiusMultiplier *= options.sprayScale;
  // The game plays with this scene's catalogue; the tool menu and the hose read it there.
  EquippedTools::SetCatalogue(std::move(tools));

  jw::SceneObject* game = jw::CreateObject("MainGame");
  jw::Transform* root = &game->GetTransform();
  // Creation order is start-up order: the menus, the level controller, the audio, the game
  // controller.
  const Interface ui = BuildInterface(root);
  BuildMainMenu(ui);
  BuildToolMenu(ui);
  BuildLevelList(ui);
  BuildHud(ui);
  BuildLevelEnd(ui);
  BuildSettingsMenu(ui);
  BuildInterfaceFrame(ui, root, options.overlays);
  BuildCoinFlight(ui);
  WireCoinCounter(ui);
  BuildWorld(root, levels, ui);
  BuildAudio(root);
  if (options.desktopControls) BuildDesktopControls(root);
  BuildGameController(root);
}

void RegisterMainScene(jw::SceneManager& scenes, const MainSceneOptions& options) {
  // Options are captured by value, as the builder can run after the caller's reference has gone.
  scenes.RegisterScene({static_cast<int>(SceneIds::Ids::MainGame), "MainGame", {},
                        [options](jw::Scene&) { BuildMainScene(options); }});
}
