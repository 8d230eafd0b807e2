// The headless frame loop: no window, no sound card; frames advance by a fixed step.
#include <cmath>
#include <optional>
#include <string>

#include "app/GameSetup.h"
#include "app/SaveStress.h"
#include "scenes/AutoplayBot.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/cleaning/Cleaning.h"
#include "game/cleaning/LevelItem.h"
#include "game/levels/ContentDatabase.h"

namespace {

std::string DescribeAutoplay(const AutoplayBot& bot) {
  static const char* const kStates[] = {"waiting", "walking", "aiming", "finished", "out of reach"};
  std::string line = "Autoplay: " + std::string(kStates[static_cast<int>(bot.GetState())]) + ", " +
                     std::to_string(bot.SpotsCleaned()) + " spots cleaned";
  if (const LevelItem* item = Cleaning::Instance()->CurrentLevelItem()) {
    line += ", the object is " + std::to_string(std::lround(item->GetTotalCleanedPercentile() * 100.0f)) +
            "% clean";
  }
  return line;
}

}  // namespace

int RunHeadless(const Options& options) {
  jw::Engine engine;
  SetUpEngine(engine, options);
  // No sound card: the mixer still runs, into a buffer, so sounds start and end in time.
  jw::HeadlessAudioDevice audio(engine.Service<jw::AudioMixer>(), 1.0);
  audio.FollowFrames(engine);
  jw::HeadlessPlatform platform(options.realtime);
  std::string error;
  if (!platform.Open(error)) {
    jw::Log::Error(error);
    return 1;
  }
  StartScene(engine, options);
  const jw::Handle<AutoplayBot> bot = options.autoplay ? AttachAutoplay(nullptr) : nullptr;
  std::optional<SaveStress> saveStress;
  if (options.saveStress) {
    saveStress.emplace(*ContentDatabase::Shared());
    saveStress->ReportLoaded();
  }
  long long frame = 0;
  long long doneFrame = -1;
  while (!platform.QuitRequested() && !jw::Application::IsQuitRequested()) {
    platform.PumpEvents();
    engine.RunFrame(platform.NextFrameDelta());
    platform.EndFrame();
    if (saveStress) saveStress->Round();
    ++frame;
    if (options.frames > 0 && frame >= options.frames) break;
    // A headless demo ends by itself: three seconds after the bot has nothing left to do.
    if (bot && doneFrame < 0 && bot->GetState() >= AutoplayBot::State::Finished) doneFrame = frame;
    if (doneFrame >= 0 && options.frames == 0 && frame - doneFrame > 180) break;
  }
  platform.Close();
  jw::Log::Info("Jetwash: ran " + std::to_string(engine.Clock().frameCount) + " frames (" +
                std::to_string(engine.Clock().time) + " s of game time)");
  if (bot) jw::Log::Info(DescribeAutoplay(*bot));
  return 0;
}
