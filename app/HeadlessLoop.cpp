// The headless front-end: no window, no sound card; frames advance by a fixed step.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "app/FrontEnds.h"
#include "app/Game.h"
#include "app/HeapStats.h"
#include "app/SaveStress.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/model/levels/ContentDatabase.h"

using namespace jetwash;

int RunHeadless(Options& options) {
  jw::HeadlessPlatform platform(options.realtime);
  Game game(platform, options);
  jw::Engine& engine = game.GetEngine();
  // No sound card: the mixer still runs, into a buffer, so sounds start and end in time.
  jw::HeadlessAudioDevice audio(engine.Service<jw::AudioMixer>(), 1.0);
  audio.FollowFrames(engine);
  std::string error;
  if (!platform.Open(error)) {
    jw::Log::Error(error);
    return 1;
  }
  game.Init();
  std::optional<SaveStress> saveStress;
  if (options.saveStress) {
    saveStress.emplace(*ContentDatabase::Shared());
    saveStress->ReportLoaded();
    game.afterFrame = [&saveStress] { saveStress->Round(); };
  }
  double heapPeak = 0.0;
  if (options.stats) {
    game.presented = [&game, &heapPeak] {
      if (game.FrameCount() % 10 == 0) heapPeak = std::max(heapPeak, HeapInUseMegabytes());
    };
  }
  platform.RunFrames([&game] { return game.Frame(); });
  if (options.stats) {
    std::printf("heap_peak_MB %.1f\n", std::max(heapPeak, HeapInUseMegabytes()));
    std::fflush(stdout);
  }
  platform.Close();
  return game.Shutdown();
}
