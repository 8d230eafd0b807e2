// The headless frame loop: no window, no sound card; frames advance by a fixed step.
#include <string>

#include "app/GameSetup.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"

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
  long long frame = 0;
  while (!platform.QuitRequested() && !jw::Application::IsQuitRequested()) {
    platform.PumpEvents();
    engine.RunFrame(platform.NextFrameDelta());
    platform.EndFrame();
    if (options.frames > 0 && ++frame >= options.frames) break;
  }
  platform.Close();
  jw::Log::Info("Jetwash: ran " + std::to_string(engine.Clock().frameCount) + " frames (" +
                std::to_string(engine.Clock().time) + " s of game time)");
  return 0;
}
