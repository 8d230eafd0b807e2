// The headless frame loop: no window, no sound card; frames advance by a fixed step.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "app/GameSetup.h"
#include "app/SaveStress.h"
#include "app/ScriptedInput.h"
#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplaySession.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Input.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/levels/ContentDatabase.h"

namespace {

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
  const std::unique_ptr<AutoplaySession> autoplay = StartAutoplay(engine, options);
  std::optional<SaveStress> saveStress;
  if (options.saveStress) {
    saveStress.emplace(*ContentDatabase::Shared());
    saveStress->ReportLoaded();
  }
  TapScript taps(options.taps, options.keys);
  long long frame = 0;
  while (!platform.QuitRequested() && !jw::Application::IsQuitRequested()) {
    platform.PumpEvents();
    // No platform clears the last frame's pointer events here: a scripted tap would be seen again.
    engine.Service<jw::Input>().BeginFrame();
    taps.Feed(engine, frame);
    const double delta = platform.NextFrameDelta();
    if (autoplay) autoplay->BeforeFrame();
    engine.RunFrame(options.frameStep > 0.0 ? options.frameStep : delta);
    platform.EndFrame();
    if (saveStress) saveStress->Round();
    ++frame;
    if (autoplay) autoplay->AfterFrame();
    if (options.frames > 0 && frame >= options.frames) break;
    // A headless autoplay ends by itself once its last level has ended (or been given up).
    if (autoplay && autoplay->Done()) break;
  }
  platform.Close();
  if (options.stats) {
    std::printf("%s\n", PlayerPositionLine().c_str());
    std::fflush(stdout);
  }
  jw::Log::Info("Jetwash: ran " + std::to_string(engine.Clock().frameCount) + " frames (" +
                std::to_string(engine.Clock().time) + " s of game time)");
  if (autoplay && autoplay->Bot() != nullptr) jw::Log::Info(DescribeAutoplay(*autoplay->Bot()));
  // An autoplay run succeeds only when every level it was asked for ended with its end screen.
  // (--frames stopping it early is asked for: that fails only when a level already failed.)
  if (autoplay) return autoplay->ExitCode(options.frames > 0 && frame >= options.frames);
  return 0;
}
