// Jetwash entry point: reads the command line, opens the player's data and the content, and
// hands over to a frame loop. Default: the SDL2 window with the OpenGL renderer.
// --headless: no window, no sound device.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/cleaning/MaskCopyPool.h"
#include "game/flow/QualityController.h"
#include "game/levels/ContentDatabase.h"
#include "game/persistence/PlayerSettings.h"
#include "game/services/KTNativeUtilsManager.h"

int main(int argc, char** argv) {
  Options options;
  if (const int code = ParseOptions(argc, argv, options); code >= 0) return code;

  // The player's data: --data-dir, else $XDG_DATA_HOME/jetwash (or ~/.local/share/jetwash).
  const std::filesystem::path dataFolder =
      options.dataDir.empty() ? jw::DefaultDataFolder() : std::filesystem::path(options.dataDir);
  std::error_code folderError;
  std::filesystem::create_directories(dataFolder, folderError);
  if (folderError) {
    std::fprintf(stderr, "Jetwash: cannot use the data folder %s (%s)\n", dataFolder.string().c_str(),
                 folderError.message().c_str());
    return 2;
  }
  jw::Application::SetDataPath(dataFolder.string());
  jw::PreferenceStore::Current().Open(dataFolder);
  KTNativeUtilsManager::SetInHouseDevFlag(options.dev);
  // --quality and --fullscreen are kept as the player's settings, as if chosen in the menu.
  if (options.qualityLevel >= 0) {
    jw::QualitySettings::SetQualityLevel(options.qualityLevel);
    jw::PreferenceStore::Current().SetString(QualityController::kKey,
                                             KTSaveEnumText::Format(static_cast<QualityLevel>(options.qualityLevel + 1)));
  }
  if (options.fullscreen) PlayerSettings::SetFullScreen(true);
  if (jw::Application::TargetFrameRate() <= 0) jw::Application::SetTargetFrameRate(60);

  // Bad content stops here with the content's own message (file and field), never later.
  if (!options.contentDir.empty()) {
    const auto folder = ContentDatabase::FindContentFolder(options.contentDir);
    if (!folder) {
      std::fprintf(stderr, "Jetwash: --content-dir %s holds no levels.json\n", options.contentDir.c_str());
      return 2;
    }
    auto chosen = std::make_shared<ContentDatabase>();
    if (!chosen->Load(*folder)) {
      std::fprintf(stderr, "%s\n", chosen->ErrorText().c_str());
      std::fprintf(stderr, "Jetwash: cannot start without valid content (see the message above)\n");
      return 1;
    }
    ContentDatabase::SetShared(std::move(chosen));
  }
  const auto content = ContentDatabase::Shared();
  if (!content) {
    std::fprintf(stderr, "Jetwash: cannot start without valid content (see the message above)\n");
    return 1;
  }
  // The first level's mask copies get their memory now, so the first level starts as fast as
  // the later ones.
  MaskCopyPool::Warm(*content, MaskCopyPool::LargestLevel(*content));

#ifdef JETWASH_HAS_WINDOW
  const int status = options.headless ? RunHeadless(options) : RunWindowed(options);
#else
  if (!options.headless) {
    std::fprintf(stderr, "Jetwash: this build has no window backend; run with --headless\n");
    return 3;
  }
  const int status = RunHeadless(options);
#endif
  jw::PreferenceStore::Current().Save();
  return status;
}
