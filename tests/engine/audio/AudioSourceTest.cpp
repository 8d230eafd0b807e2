/*
 * Drives AudioSource components inside a running engine and listens through a headless device, so
 * that both the component's state and its sound are checked. MakeSource builds an object with a
 * source that waits to be told to play; calls on it reach the engine's mixer, and Level or
 * device.Render pulls frames from there. StepFrame does the work tied to engine frames:
 * play-on-awake, pending destruction and handing a moved transform to the mixer. Unless the device
 * is told to follow those frames, playback advances as the test renders.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "tests/support/EngineFixture.h"

namespace {

using jw::AudioClip;
using jw::AudioClipRef;
using jw::AudioSource;

AudioClipRef Constant(float value, int frames) {
  return std::make_shared<const AudioClip>("constant", 1, std::vector<float>(static_cast<size_t>(frames), value));
}

class AudioSourceTest : public jw::test::EngineFixture {
 protected:
  // The same mixer the sources play into. It must stay declared before `device`, which is built
  // from it.
  jw::AudioMixer& mixer = engine.Service<jw::AudioMixer>();
  jw::HeadlessAudioDevice device{mixer};

  // Left and right of one freshly rendered frame.
  std::pair<float, float> Level() {
    // Cleared first, so that index 0 is the frame rendered now and not an older one. Each call
    // also moves playback on by one frame.
    device.Clear();
    device.Render(1);
    return {device.Samples()[0], device.Samples()[1]};
  }
  AudioSource* MakeSource(const char* name, AudioClipRef clip) {
    AudioSource* s = jw::CreateObject(name)->AddComponent<AudioSource>();
    // Sources play on awake by default; left on, a clip would start by itself at the next
    // StepFrame.
    s->SetPlayOnAwake(false);
    s->SetClip(std::move(clip));
    return s;
  }
};

TEST_F(AudioSourceTest, PlaysItsClipAndStopIsSilent) {
  AudioSource* s = MakeSource("s", Constant(0.5f, 1000));
  s->SetLoop(true);
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_FLOAT_EQ(Level().first, 0.5f);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  device.Clear();
  device.Render(480);
  EXPECT_EQ(device.Peak(), 0.0f);
}

TEST_F(AudioSourceTest, PlayNeedsAClipAndAnActiveEnabledSource) {
  AudioSource* noClip = MakeSource("none", nullptr);
  noClip->Play();
  EXPECT_FALSE(noClip->IsPlaying());

  AudioSource* disabled = MakeSource("disabled", Constant(0.5f, 100));
  disabled->SetEnabled(false);
  disabled->Play();
  disabled->PlayOneShot(Constant(0.5f, 100));
  EXPECT_FALSE(disabled->IsPlaying());

  AudioSource* hidden = MakeSource("hidden", Constant(0.5f, 100));
  hidden->GetSceneObject()->SetActive(false);
  hidden->Play();
  EXPECT_FALSE(hidden->IsPlaying());
  // This also covers the one-shot asked of the disabled source, which IsPlaying would not reveal.
  EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST_F(AudioSourceTest, DisablingTheSourceOrItsObjectSilencesLoopAndOneShots) {
  for (bool viaObject : {false, true}) {
    AudioSource* s = MakeSource("s", Constant(0.2f, 1000));
    s->SetLoop(true);
    s->Play();
    s->PlayOneShot(Constant(0.2f, 1000));
    // On the second pass, a count of 2 also shows that the first source, silenced but still there,
    // holds no voice.
    ASSERT_EQ(mixer.VoiceCount(), 2);
    if (viaObject) {
      s->GetSceneObject()->SetActive(false);
    } else {
      s->SetEnabled(false);
    }
    EXPECT_FALSE(s->IsPlaying()) << viaObject;
    EXPECT_EQ(mixer.VoiceCount(), 0) << viaObject;
  }
}

TEST_F(AudioSourceTest, OneShotOverALoopKeepsTheLoopPlaying) {
  AudioSource* s = MakeSource("s", Constant(0.25f, 4800));
  s->SetLoop(true);
  s->Play();
  device.Render(100);
  // Adds 0.5 * 0.5 = 0.25 to the loop's 0.25 for 10 frames.
  s->PlayOneShot(Constant(0.5f, 10), 0.5f);
  EXPECT_FLOAT_EQ(Level().first, 0.5f);
  EXPECT_TRUE(s->IsPlaying());
  // 100 frames rendered above plus the one Level took.
  EXPECT_NEAR(s->Time(), 101.0f / AudioClip::kSampleRate, 1e-7f);
  device.Render(20);
  EXPECT_FLOAT_EQ(Level().first, 0.25f);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsPlayback) {
  AudioSource* s = MakeSource("s", Constant(0.25f, 4800));
  s->Play();
  // Playback ends rather than going on with the new clip, which needs a Play of its own.
  s->SetClip(Constant(0.1f, 10));
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsBeforeTheFirstFrameOnlyWithAClip) {
  // Made without MakeSource to keep play-on-awake on. Starting waits for the first frame, so a
  // clip set after AddComponent is still in time.
  AudioSource* withClip = jw::CreateObject("music")->AddComponent<AudioSource>();
  withClip->SetClip(Constant(0.1f, 48000));
  AudioSource* without = jw::CreateObject("empty")->AddComponent<AudioSource>();
  AudioSource* off = MakeSource("off", Constant(0.1f, 48000));
  EXPECT_FALSE(withClip->IsPlaying());
  StepFrame();
  EXPECT_TRUE(withClip->IsPlaying());
  EXPECT_FALSE(without->IsPlaying());
  EXPECT_FALSE(off->IsPlaying());
}

TEST_F(AudioSourceTest, NonLoopingClipEndsAsFramesPassWhenTheDeviceFollowsThem) {
  // From here each engine frame renders its share of sound, so the clip runs out without a call to
  // Render.
  device.FollowFrames(engine);
  AudioSource* s = MakeSource("s", Constant(0.1f, AudioClip::kSampleRate / 10));  // 0.1 s
  s->Play();
  StepFrames(5);  // 0.083 s
  EXPECT_TRUE(s->IsPlaying());
  StepFrames(2);  // 0.117 s
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourceGivesBackItsChannel) {
  // Compared with a starting count, so channels that already exist do not matter.
  const int before = mixer.ChannelCount();
  AudioSource* s = MakeSource("s", Constant(0.5f, 1000));
  s->SetLoop(true);
  s->Play();
  EXPECT_EQ(mixer.ChannelCount(), before + 1);
  jw::Destroy(s->GetSceneObject());
  // The destruction is carried out during this frame; `s` must not be used after it.
  StepFrame();
  EXPECT_EQ(mixer.ChannelCount(), before);
  EXPECT_EQ(Level().first, 0.0f);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndScalesTheOutput) {
  AudioSource* s = MakeSource("s", Constant(0.8f, 1000));
  s->SetLoop(true);
  s->SetVolume(2.0f);
  EXPECT_EQ(s->Volume(), 1.0f);
  s->SetVolume(0.25f);
  s->Play();
  EXPECT_FLOAT_EQ(Level().first, 0.2f);
  s->SetVolume(0.0f);
  // The source's volume acts on the very next frame, so a single frame is enough to see silence.
  EXPECT_EQ(Level().first, 0.0f);
}

// The listener sits on its own object; a 3D source with linear roll-off (min 2, max 12) is heard
// at (max - d) / (max - min) and follows its transform as it moves.
TEST_F(AudioSourceTest, LinearRollOffFromTheListenerFollowsTheSourceTransform) {
  jw::SceneObject* ear = jw::CreateObject("camera");
  ear->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
  ear->AddComponent<jw::AudioListener>();
  AudioSource* s = MakeSource("s", Constant(0.5f, 48000));
  s->SetLoop(true);
  s->SetSpatialBlend(1.0f);
  s->SetRolloffMode(jw::AudioRolloffMode::Linear);
  s->SetMinDistance(2.0f);
  s->SetMaxDistance(12.0f);
  s->GetTransform().SetPosition({10.0f, 0.0f, 1.0f});
  s->Play();
  StepFrame();

  // With min 2 and max 12, a distance of 4.5 gives (12 - 4.5) / 10 = 0.75, so 0.375 is heard. The
  // source is straight ahead of the listener, which keeps both sides equal.
  const struct {
    float ahead;
    float gain;
  } cases[] = {{1.0f, 1.0f}, {2.0f, 1.0f}, {4.5f, 0.75f}, {7.0f, 0.5f}, {12.0f, 0.0f}, {40.0f, 0.0f}};
  for (const auto& c : cases) {
    s->GetTransform().SetPosition({10.0f, 0.0f, c.ahead});
    StepFrame();  // the new position reaches the mixer in LateUpdate
    const auto [left, right] = Level();
    EXPECT_NEAR(left, 0.5f * c.gain, 1e-5f) << c.ahead;
    EXPECT_NEAR(right, 0.5f * c.gain, 1e-5f) << c.ahead;
  }
}

TEST_F(AudioSourceTest, MinAndMaxDistanceStayOrdered) {
  AudioSource* s = MakeSource("s", nullptr);
  s->SetMinDistance(20.0f);
  EXPECT_EQ(s->MaxDistance(), 500.0f);
  // A max below min is raised to min: 5 becomes 20.
  s->SetMaxDistance(5.0f);
  EXPECT_EQ(s->MaxDistance(), 20.0f);
  // A negative min is held at 0.
  s->SetMinDistance(-3.0f);
  EXPECT_EQ(s->MinDistance(), 0.0f);
}

}  // namespace
