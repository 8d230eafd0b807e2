// Jetwash entry point: reads the command line, opens the player's data and the content, and
// hands over to a front-end of the one game loop (app/Game). Default: the SDL2 window with
// the OpenGL renderer. --headless: no window, no sound device.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>

#include "app/FrontEnds.h"
#include "app/Options.h"
#include "engine/core/Application.h"
#include "engine/core/Background.h"
#include "engine/core/FreedMemory.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/model/cleaning/MaskCopyPool.h"
#include "game/model/levels/ContentDatabase.h"
#include "game/model/save/SaveData.h"
#include "game/model/services/GameSounds.h"
#include "game/ui/look/GameLook.h"
#ifdef JETWASH_HAS_WINDOW
#include "engine/gl/GlRenderer.h"
#include "engine/ui/IconAtlas.h"

#endif

using namespace jetwash;

int main(int argc, char** argv) {
  Options options;
  if (const int code = ParseOptions(argc, argv, options); code >= 0) return code;
  look::InstallGameLook();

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
  ContentDatabase::SetSharedCacheFolder(dataFolder / "cache");

  // --content-dir must name a content folder; checked before anything loads.
  std::optional<std::filesystem::path> chosenContent;
  if (!options.contentDir.empty()) {
    chosenContent = ContentDatabase::FindContentFolder(options.contentDir);
    if (!chosenContent) {
      std::fprintf(stderr, "Jetwash: --content-dir %s holds no levels.json\n", options.contentDir.c_str());
      return 2;
    }
  }

#ifdef JETWASH_HAS_WINDOW
  // Drawn, loaded and synthesised on worker threads while the content loads and the window
  // opens.
  if (!options.headless) {
    jw::IconAtlas::Prepare();
    jw::GlRenderer::PrepareFont();
    GameSounds::Prepare();
  }
#endif
  // The content loads on a worker thread, and the first level's mask copies get their memory
  // there too (so the first level starts as fast as the later ones), while the window opens.
  // The first level is the one the command line names, else the player's last unlocked (the
  // one the menus prepare); only its sizes are held, not the largest level's.
  const int firstLevel = options.scene == "main" && !options.autoplay ? SaveData::StoredLastUnlockedLevel() : options.level;
  const std::shared_future<bool> content = jw::RunInBackground([chosenContent, dataFolder, firstLevel] {
    if (chosenContent) {
      auto chosen = std::make_shared<ContentDatabase>();
      chosen->SetCacheFolder(dataFolder / "cache");
      if (!chosen->Load(*chosenContent)) {
        std::fprintf(stderr, "%s\n", chosen->ErrorText().c_str());
        return false;
      }
      ContentDatabase::SetShared(std::move(chosen));
    }
    const auto loaded = ContentDatabase::Shared();
    if (loaded) {
      const int last = static_cast<int>(loaded->Levels().levelList.size()) - 1;
      MaskCopyPool::FitIdleLimitTo(*loaded);
      MaskCopyPool::Warm(*loaded, std::clamp(firstLevel, 0, std::max(0, last)));
    }
    return loaded != nullptr;
  }).share();
  // Bad content stops the start with the content's own message (file and field), before any
  // scene runs.
  // Options that name levels are checked against it too. Returns the exit code, 0 to go on.
  const auto contentReady = [content, &options] {
    if (!content.get()) {
      std::fprintf(stderr, "Jetwash: cannot start without valid content (see the message above)\n");
      return 1;
    }
    // What the load's workers freed (the reach pass, the icon atlas) goes back before play.
    jw::ReleaseFreedMemory();
    const int levelCount = static_cast<int>(ContentDatabase::Shared()->Levels().levelList.size());
    if (options.level >= levelCount) {
      std::fprintf(stderr, "Jetwash: --level %d does not exist (the levels are 0 to %d)\n", options.level,
                   levelCount - 1);
      return 2;
    }
    if (options.levels == "all") options.levelCount = levelCount - options.level;
    if (options.level + options.levelCount > levelCount) {
      std::fprintf(stderr, "Jetwash: --levels %d from level %d runs past the last level (%d)\n", options.levelCount,
                   options.level, levelCount - 1);
      return 2;
    }
    return 0;
  };

#ifdef JETWASH_HAS_WINDOW
  if (!options.headless) {
    const int status = RunWindowed(options, contentReady);
    if (content.get()) jw::PreferenceStore::Current().Save();
    return status;
  }
#endif
  if (const int code = contentReady(); code != 0) return code;
#ifdef JETWASH_HAS_WINDOW
  const int status = RunHeadless(options);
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
