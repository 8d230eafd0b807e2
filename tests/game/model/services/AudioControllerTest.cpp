/*
 * Checks the game's sound controller by rendering audio into a headless device and reading back
 * sample values. The static play calls act on the controller of the current scene, which adds its
 * own effect sources beside the music source already on its object. Two saved switches drive the
 * rest: one sets the listener volume for everything, the other stops or starts the music alone.
 * Saved switches take effect in the controller's first frame, so tests that depend on them run a
 * frame before listening. The preference store and the listener volume are reached through statics
 * and outlive a single engine, which is how a second run can be simulated inside one test.
 */
#include "game/model/services/AudioController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/model/save/SaveData.h"
#include "tests/support/EngineFixture.h"

namespace {

using jw::AudioClipRef;
using jw::AudioSource;

// Constant clips: each sound has its own level, so a rendered frame tells which ones sound.
AudioClipRef Level(const char* name, float value, int frames = 48000) {
  // One channel of a constant value: the rendered level does not depend on the playback position,
  // so a sum such as 0.11 can only be read as water plus click.
  return std::make_shared<const jw::AudioClip>(name, 1, std::vector<float>(static_cast<size_t>(frames), value));
}

class AudioControllerTest : public jw::test::EngineFixture {
 protected:
  // The store is shared through Current(), so a switch saved by an earlier test would otherwise
  // decide how this one starts.
  void SetUp() override {
    jw::PreferenceStore::Current().DeleteAll();
  }

  // The main scene's audio object: the music source first, then the controller.
  AudioController* MakeController(jw::Engine& e) {
    // The order of components matters: the controller takes the first AudioSource on its object as
    // the music. That source gets no clip here, so it adds nothing to what Heard() returns. The
    // effect clips can be set after the controller is added because they are looked up when a
    // sound is played.
    jw::SceneObject* o = e.CreateObject("Audio");
    o->AddComponent<AudioSource>();
    AudioController* c = o->AddComponent<AudioController>();
    c->buttonClick = click;
    c->menuForward = forward;
    c->menuBack = back;
    c->waterMid = water;
    c->waterRotate = rotate;
    c->cashRegister = cash;
    return c;
  }
  AudioController* MakeController() { return MakeController(engine); }

  // Left channel of the next rendered frame.
  float Heard() {
    // Clearing first makes sample 0 belong to the frame rendered now. Each call also moves
    // playback on by one frame, which matters to tests that compare Time().
    device.Clear();
    device.Render(1);
    return device.Samples()[0];
  }
  // Counts loops and one-shots alike, including several one-shots sounding on the same source.
  int Voices() { return mixer.VoiceCount(); }
  // Matches on the assigned clip, not on playing, so a stopped source still counts. One-shots are
  // not found this way, since they leave the source's clip unset.
  std::vector<AudioSource*> SourcesHolding(AudioController* c, const AudioClipRef& clip) {
    std::vector<AudioSource*> out;
    for (const auto& h : c->sfxSources) {
      if (h && h->Clip() == clip) out.push_back(h.Get());
    }
    return out;
  }

  // A new process's game on the same store: its audio object with the music, one frame run.
  struct NextRun {
    // The engine must be declared before the device, because the device is built from that
    // engine's mixer.
    jw::Engine engine;
    jw::HeadlessAudioDevice device{engine.Service<jw::AudioMixer>()};
    AudioSource* music = nullptr;
    NextRun() {
      jw::SceneObject* o = engine.CreateObject("Audio");
      music = o->AddComponent<AudioSource>();
      music->SetClip(Level("music", 0.3f));
      o->AddComponent<AudioController>();
      // This frame lets the controller apply the saved switches, so the store must hold the wanted
      // values before a NextRun is constructed.
      engine.RunFrame(1.0 / 60.0);
    }
  };

  // The levels are chosen so that the sums in the tests tell the sounds apart. The one-shots last
  // at most 9600 frames, so rendering 48000 outlasts them.
  const AudioClipRef click = Level("click", 0.01f, 2400);
  const AudioClipRef forward = Level("forward", 0.02f, 4800);
  const AudioClipRef back = Level("back", 0.04f, 4800);
  const AudioClipRef water = Level("water", 0.1f);
  const AudioClipRef rotate = Level("rotate", 0.08f, 4800);
  const AudioClipRef cash = Level("cash", 0.2f, 9600);
  // Bound to the fixture's engine and declared ahead of the device, which needs it during
  // construction.
  jw::AudioMixer& mixer = engine.Service<jw::AudioMixer>();
  jw::HeadlessAudioDevice device{mixer};
};

TEST_F(AudioControllerTest, CreationSetsInstanceLoopingMusicAndTenEffectSources) {
  EXPECT_EQ(AudioController::Instance(), nullptr);
  AudioController* c = MakeController();
  EXPECT_EQ(AudioController::Instance(), c);

  ASSERT_TRUE(c->musicSource);
  EXPECT_EQ(c->musicSource.Get(), c->GetComponent<AudioSource>());
  EXPECT_TRUE(c->musicSource->Loop());
  EXPECT_EQ(c->musicSource->RolloffMode(), jw::AudioRolloffMode::Linear);

  ASSERT_EQ(c->sfxSources.size(), 10u);
  // Starting the list with the music source makes the count below reject both an effect source
  // that is really the music and the same source listed twice.
  std::vector<jw::Component*> seen{c->musicSource.Get()};
  for (const auto& s : c->sfxSources) {
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->Loop());
    EXPECT_EQ(s->RolloffMode(), jw::AudioRolloffMode::Linear);
    EXPECT_EQ(s->GetSceneObject(), c->GetSceneObject());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), s.Get()), 0);
    seen.push_back(s.Get());
  }
}

// The test never calls Play or SetLoop on the music: the controller has to do both by the end of
// the first frame.
TEST_F(AudioControllerTest, MusicPlaysAsTheSceneSetItUp) {
  jw::SceneObject* o = engine.CreateObject("Audio");
  AudioSource* music = o->AddComponent<AudioSource>();
  music->SetClip(Level("music", 0.05f));
  o->AddComponent<AudioController>();
  StepFrame();
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(music->Loop());
}

TEST_F(AudioControllerTest, StartAppliesAndWritesBackTheSavedSwitch) {
  const struct {
    bool saved;
    float volume;
  } cases[] = {{true, 1.0f}, {false, 0.0f}};
  for (const auto& c : cases) {
    // With the store emptied, the true case has no saved value at all, so it also proves that
    // sound defaults to on and that the default is written to the store.
    jw::PreferenceStore::Current().DeleteAll();
    // A fresh engine for each case, so that the controller goes through its start again.
    jw::Engine run;
    if (!c.saved) SaveData::SetSoundEnabled(false);
    MakeController(run);
    jw::AudioListener::SetVolume(0.5f);  // start must overwrite whatever was there
    run.RunFrame(1.0 / 60.0);
    EXPECT_EQ(jw::AudioListener::Volume(), c.volume) << c.saved;
    EXPECT_TRUE(jw::PreferenceStore::Current().HasKey("SoundEnabled")) << c.saved;
    EXPECT_EQ(SaveData::SoundEnabled(), c.saved);
  }
}

TEST_F(AudioControllerTest, TurningSoundOffIsStoredAtOnceAndTheNextRunStartsSilent) {
  MakeController();
  StepFrame();
  AudioController::SetAudioEnabled(false);
  EXPECT_EQ(jw::AudioListener::Volume(), 0.0f);
  // The fallback of -1 separates a stored 0 from a key that was not written.
  EXPECT_EQ(jw::PreferenceStore::Current().GetInt("SoundEnabled", -1), 0);

  NextRun next;  // a new process's game reads the store afresh
  EXPECT_TRUE(next.music->IsPlaying());
  // No ramp is skipped before the peak is read, so a run that began at full volume and faded to
  // silence would fail here.
  next.device.Render(2400);
  EXPECT_EQ(next.device.Peak(), 0.0f);
}

// The music switch has its own saved flag; the sound switch stays the master over it.
TEST_F(AudioControllerTest, TheMusicSwitchStopsAndRestartsTheMusicAndIsStoredAtOnce) {
  // Built by hand instead of through MakeController because the music needs its clip before the
  // first frame.
  jw::SceneObject* o = engine.CreateObject("Audio");
  AudioSource* music = o->AddComponent<AudioSource>();
  music->SetClip(Level("music", 0.05f));
  AudioController* c = o->AddComponent<AudioController>();
  c->buttonClick = click;
  StepFrame();
  ASSERT_GT(Heard(), 0.0f);

  AudioController::SetMusicEnabled(false);
  EXPECT_FALSE(SaveData::MusicEnabled());
  EXPECT_EQ(jw::PreferenceStore::Current().GetInt("MusicEnabled", -1), 0);
  EXPECT_TRUE(SaveData::SoundEnabled());
  EXPECT_FALSE(music->IsPlaying());
  // The music source itself is stopped, so silence is expected in the very next frame, without
  // waiting for a volume fade.
  EXPECT_EQ(Heard(), 0.0f);
  AudioController::PlayButtonClick();  // effects still sound
  EXPECT_GT(Heard(), 0.0f);

  AudioController::SetMusicEnabled(true);
  EXPECT_EQ(jw::PreferenceStore::Current().GetInt("MusicEnabled", -1), 1);
  // Switching back on must restart the source at once, with no frame stepped in between.
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_GT(Heard(), 0.0f);

  // The master switch works on the listener volume and leaves the source playing, so IsPlaying()
  // stays true while nothing is heard.
  AudioController::SetAudioEnabled(false);  // the master switch silences the music too
  EXPECT_TRUE(music->IsPlaying());
  device.Render(2400);  // past the listener's short fade
  EXPECT_EQ(Heard(), 0.0f);
}

TEST_F(AudioControllerTest, WithTheMusicSwitchedOffTheNextRunNeverStartsIt) {
  SaveData::SetMusicEnabled(false);
  NextRun next;
  EXPECT_FALSE(next.music->IsPlaying());
  next.device.Render(2400);
  EXPECT_EQ(next.device.Peak(), 0.0f);
}

// Ending an advert restores what the saved switch says, not simply full volume: with sound on the
// volume goes 0 then 1, with sound off it stays 0 both times.
TEST_F(AudioControllerTest, AdvertMuteFollowsTheSoundSwitch) {
  MakeController();
  StepFrame();
  const struct {
    bool soundEnabled;
    float duringAdvert;
    float afterAdvert;
  } cases[] = {{true, 0.0f, 1.0f}, {false, 0.0f, 0.0f}};
  for (const auto& c : cases) {
    AudioController::SetAudioEnabled(c.soundEnabled);
    AudioController::TempPauseAudio(true);
    EXPECT_EQ(jw::AudioListener::Volume(), c.duringAdvert) << c.soundEnabled;
    AudioController::TempPauseAudio(false);
    EXPECT_EQ(jw::AudioListener::Volume(), c.afterAdvert) << c.soundEnabled;
    EXPECT_EQ(SaveData::SoundEnabled(), c.soundEnabled) << "the advert never touches the switch";
  }
}

TEST_F(AudioControllerTest, AnAdvertSilencesTheWaterAndItsEndBringsItBack) {
  MakeController();
  StepFrame();
  AudioController::PlayWaterStart();
  EXPECT_FLOAT_EQ(Heard(), 0.1f);
  AudioController::TempPauseAudio(true);
  // The volume change is ramped, so the ramp is rendered and then cleared; otherwise its fading
  // samples would count towards the peak.
  device.Render(jw::AudioMixer::kVolumeRampFrames);
  device.Clear();
  device.Render(4800);
  EXPECT_EQ(device.Peak(), 0.0f);
  AudioController::TempPauseAudio(false);
  // The water was only muted, not stopped, so once the ramp back is over the loop is at its full
  // 0.1 without another PlayWaterStart.
  device.Render(jw::AudioMixer::kVolumeRampFrames);
  EXPECT_FLOAT_EQ(Heard(), 0.1f);
}

TEST_F(AudioControllerTest, WaterStartTwiceRestartsTheSameSource) {
  AudioController* c = MakeController();
  AudioController::PlayWaterStart();
  // Moves the loop away from its beginning, so that the zero Time() below proves a restart. Time
  // is read before Heard(), which would advance it.
  device.Render(1000);
  AudioController::PlayWaterStart();
  const auto holding = SourcesHolding(c, water);
  ASSERT_EQ(holding.size(), 1u);
  EXPECT_TRUE(holding[0]->IsPlaying());
  EXPECT_TRUE(holding[0]->Loop());
  EXPECT_EQ(holding[0]->Time(), 0.0f);
  EXPECT_EQ(Voices(), 1);
  EXPECT_FLOAT_EQ(Heard(), 0.1f);
}

TEST_F(AudioControllerTest, WaterTakesAnEmptyEntryZeroAndClicksStillSoundAlongsideIt) {
  AudioController* c = MakeController();
  AudioController::PlayWaterStart();
  AudioSource* first = c->sfxSources[0].Get();
  EXPECT_EQ(first->Clip(), water);
  EXPECT_TRUE(first->IsPlaying());
  device.Render(500);

  // The click is a one-shot on the source that already loops the water, so it must add a voice
  // without replacing the clip or the position.
  AudioController::PlayButtonClick();
  EXPECT_EQ(Voices(), 2);
  EXPECT_FLOAT_EQ(Heard(), 0.1f + 0.01f);
  EXPECT_TRUE(first->IsPlaying());
  // 500 frames were rendered before the click and one more by Heard(), which gives 501.
  EXPECT_NEAR(first->Time(), 501.0f / jw::AudioClip::kSampleRate, 1e-7f) << "the loop was not restarted";
  // The click is 2400 frames long and one of them has been heard, so this runs past its end and
  // leaves only the water.
  device.Render(2400);
  EXPECT_FLOAT_EQ(Heard(), 0.1f);
}

TEST_F(AudioControllerTest, OneShotsOverlapOnEntryZero) {
  MakeController();
  // The two menu sounds play the button click as well, hence the extra 0.01 in their levels.
  const struct {
    const char* name;
    void (*play)();
    float level;
  } cases[] = {
      {"PlayButtonClick", &AudioController::PlayButtonClick, 0.01f},
      {"PlayMenuForward", &AudioController::PlayMenuForward, 0.02f + 0.01f},
      {"PlayMenuBackward", &AudioController::PlayMenuBackward, 0.04f + 0.01f},
      {"PlayWaterRotate", &AudioController::PlayWaterRotate, 0.08f},
      {"OnCashChanged", &AudioController::OnCashChanged, 0.2f},
  };
  for (const auto& k : cases) {
    device.Render(48000);  // let earlier one-shots end
    ASSERT_EQ(Voices(), 0) << k.name;
    k.play();
    EXPECT_FLOAT_EQ(Heard(), k.level) << k.name;
  }
  // All at once: they add up rather than cut each other off.
  device.Render(48000);
  for (const auto& k : cases) k.play();
  // Five calls give seven voices, because the click sounds three times: once by itself and once
  // under each menu sound. The sum is 0.03 + 0.02 + 0.04 + 0.08 + 0.2 = 0.37.
  EXPECT_EQ(Voices(), 7);
  EXPECT_FLOAT_EQ(Heard(), 0.01f * 3 + 0.02f + 0.04f + 0.08f + 0.2f);
}

TEST_F(AudioControllerTest, StopWaterWithNoWaterPlayingChangesNothing) {
  AudioController* c = MakeController();
  AudioController::PlayButtonClick();
  AudioController::StopWater();
  EXPECT_EQ(Voices(), 1) << "a click in flight is not cut";
  // One-shots do not assign a clip to the source, so after the click each source still looks empty
  // and remains free for a loop.
  for (const auto& s : c->sfxSources) {
    EXPECT_EQ(s->Clip(), nullptr);
    EXPECT_FALSE(s->IsPlaying());
  }
}

TEST_F(AudioControllerTest, StopWaterStopsTheLoopAndKeepsTheClipForReuse) {
  AudioController* c = MakeController();
  AudioController::PlayWaterStart();
  AudioController::StopWater();
  AudioSource* first = c->sfxSources[0].Get();
  EXPECT_FALSE(first->IsPlaying());
  EXPECT_EQ(first->Clip(), water);
  EXPECT_EQ(Heard(), 0.0f);

  // The source that kept the clip must be picked again, so repeated starts and stops do not spread
  // the water over several sources.
  AudioController::PlayWaterStart();
  EXPECT_EQ(SourcesHolding(c, water), std::vector<AudioSource*>{first});
  EXPECT_TRUE(first->IsPlaying());
}

TEST_F(AudioControllerTest, StopWaterStopsEverySourceHoldingTheLoop) {
  AudioController* c = MakeController();
  // Placed by hand because PlayWaterStart reuses one source. StopWater therefore may not end its
  // search at the first match.
  for (int i : {2, 5}) {
    c->sfxSources[i]->SetClip(water);
    c->sfxSources[i]->SetLoop(true);
    c->sfxSources[i]->Play();
  }
  AudioController::StopWater();
  EXPECT_EQ(Voices(), 0);
  EXPECT_EQ(SourcesHolding(c, water).size(), 2u);
}

TEST_F(AudioControllerTest, LoopPrefersTheFirstIdleSourceAndAddsOneWhenAllAreBusy) {
  AudioController* c = MakeController();
  // Every effect source busy with a loop of its own.
  for (size_t i = 0; i < c->sfxSources.size(); ++i) {
    // Each source gets a clip object of its own, so none of them can be taken for a source already
    // holding the water.
    c->sfxSources[i]->SetClip(Level("busy", 0.001f));
    c->sfxSources[i]->SetLoop(true);
    c->sfxSources[i]->Play();
  }
  // Entry 3 still holds its old clip but is idle, so a source counts as free by not playing, not
  // by having no clip.
  c->sfxSources[3]->Stop();
  AudioController::PlayWaterStart();
  EXPECT_EQ(c->sfxSources.size(), 10u);
  EXPECT_EQ(SourcesHolding(c, water), std::vector<AudioSource*>{c->sfxSources[3].Get()});
  EXPECT_TRUE(c->sfxSources[3]->Loop());
  EXPECT_TRUE(c->sfxSources[3]->IsPlaying());

  // Now all ten are busy: an eleventh source joins and stays.
  c->sfxSources[3]->SetClip(Level("busy", 0.001f));
  // Entry 3 no longer holds the water and plays again, so neither the search by clip nor the
  // search for an idle source can succeed.
  c->sfxSources[3]->Play();
  AudioController::PlayWaterStart();
  ASSERT_EQ(c->sfxSources.size(), 11u);
  AudioSource* added = c->sfxSources.back().Get();
  EXPECT_EQ(added->GetSceneObject(), c->GetSceneObject());
  EXPECT_EQ(added->Clip(), water);
  EXPECT_TRUE(added->Loop());
  EXPECT_TRUE(added->IsPlaying());
  EXPECT_EQ(added->RolloffMode(), jw::AudioRolloffMode::Linear);

  // Stopping leaves the clip on the added source, and the search by clip comes first, so the list
  // stays at eleven.
  AudioController::StopWater();
  AudioController::PlayWaterStart();
  EXPECT_EQ(c->sfxSources.size(), 11u) << "the held clip is found again, nothing more is added";
  EXPECT_TRUE(added->IsPlaying());
}

TEST_F(AudioControllerTest, MissingClipsPlayNothing) {
  AudioController* c = MakeController();
  // With a null loop clip, the effect sources' empty clips compare equal to it, so starting and
  // stopping must both cope with that.
  c->waterMid = nullptr;
  c->buttonClick = nullptr;
  c->menuForward = nullptr;
  AudioController::PlayWaterStart();
  AudioController::StopWater();
  AudioController::PlayButtonClick();
  AudioController::PlayMenuForward();
  EXPECT_EQ(Voices(), 0);
  for (const auto& s : c->sfxSources) EXPECT_EQ(s->Clip(), nullptr);
}

// The switch lives in the saved data and the listener, so it needs no controller. The effects need
// one for their clips and sources and do nothing without it.
TEST_F(AudioControllerTest, WithoutAControllerTheSwitchStillWorksAndEffectsAreSkipped) {
  AudioController::PlayButtonClick();
  AudioController::PlayWaterStart();
  AudioController::StopWater();
  AudioController::OnCashChanged();
  EXPECT_EQ(Voices(), 0);
  AudioController::SetAudioEnabled(false);
  EXPECT_FALSE(SaveData::SoundEnabled());
  EXPECT_EQ(jw::AudioListener::Volume(), 0.0f);
  // Ending a mute must consult the saved switch here too, or the volume would jump back to 1.
  AudioController::TempPauseAudio(false);
  EXPECT_EQ(jw::AudioListener::Volume(), 0.0f);
}

TEST_F(AudioControllerTest, InstanceReadsNoneOnceTheSceneObjectIsGone) {
  AudioController* c = MakeController();
  jw::Destroy(c->GetSceneObject());
  // The frame lets the destruction finish before Instance() is read.
  StepFrame();
  EXPECT_EQ(AudioController::Instance(), nullptr);
  AudioController::PlayButtonClick();  // safe, and silent
  EXPECT_EQ(Voices(), 0);
}

}  // namespace
