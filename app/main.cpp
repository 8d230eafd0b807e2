// Jetwash entry point: reads the command line, picks a backend and runs the frame loop.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/flow/SceneIds.h"
#include "scenes/GameScenes.h"

namespace {

struct Options {
  bool headless = false;
  long long frames = 0;  // 0: until quit
  bool realtime = false;
  std::string dataDir;
  bool dev = false;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App cli{"Jetwash: a first-person pressure-washing game"};
  cli.add_flag("--headless", options.headless, "Run without a window or sound device");
  cli.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  cli.add_flag("--realtime", options.realtime, "Headless: pace frames to real time");
  cli.add_option("--data-dir", options.dataDir, "Folder for preferences, analytics and logs");
  cli.add_flag("--dev", options.dev, "In-house developer build features");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }

  // No window backend yet: the game runs its frame loop headless.
  if (!options.headless) {
    jw::Log::Info("Jetwash: no window backend in this build yet; running the headless frame loop");
    options.realtime = true;
    if (options.frames == 0) options.frames = 600;
  }

  // The data folder holds the player's progress: make sure it exists before anything reads it.
  const std::string dataDir = options.dataDir.empty() ? jw::Application::DefaultDataPath() : options.dataDir;
  std::error_code dirError;
  std::filesystem::create_directories(dataDir, dirError);
  if (dirError) {
    jw::Log::Error("Jetwash: cannot use the data folder " + dataDir + ": " + dirError.message());
    return 1;
  }
  jw::Application::SetDataPath(dataDir);

  jw::Engine engine;
  RegisterGameScenes(engine.Scenes());
  std::unique_ptr<jw::Platform> platform = std::make_unique<jw::HeadlessPlatform>(options.realtime);
  std::string error;
  if (!platform->Open(error)) {
    jw::Log::Error(error);
    return 1;
  }
  engine.Scenes().LoadSceneNow(static_cast<int>(SceneIds::Ids::Preloader));

  long long frame = 0;
  while (!platform->QuitRequested() && !jw::Application::IsQuitRequested()) {
    platform->PumpEvents();
    engine.RunFrame(platform->NextFrameDelta());
    platform->EndFrame();
    if (options.frames > 0 && ++frame >= options.frames) break;
  }
  platform->Close();
  jw::Log::Info("Jetwash: ran " + std::to_string(engine.Clock().frameCount) + " frames (" +
                std::to_string(engine.Clock().time) + " s of game time)");
  return 0;
}
