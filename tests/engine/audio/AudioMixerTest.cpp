/*
 * Plays generated clips through an AudioMixer and checks the samples it renders, so that fades,
 * looping, one-shots, panning and the limiter are judged by their sound. A typical test opens a
 * channel, starts a clip from Constant or Ramp and pulls stereo frames with RenderFrames; frame i
 * has its left sample at out[2 * i] and its right one after it. Rendering is what moves playback
 * on, so the length of each block is also the test's clock. The tests share no state, and the last
 * one works a single mixer from two threads at once.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

using jw::AudioClip;
using jw::AudioClipRef;
using jw::AudioMixer;
using jw::AudioRolloffMode;

// With a constant clip, a rendered sample divided by `value` is the gain in force. Zero frames
// gives a clip with no samples, which the empty-clip test needs.
AudioClipRef Constant(float value, int frames, int channels = 1) {
  return std::make_shared<const AudioClip>("constant", channels, std::vector<float>(static_cast<size_t>(frames) * channels, value));
}

// Every frame a different value, so a wrong offset shows up at once; under the limiter's knee,
// so the mix passes it on as it is.
AudioClipRef Ramp(int frames) {
  std::vector<float> s(frames);
  // For 300 frames the values climb from 0.5 * 1/301 to 0.5 * 300/301: none is zero, so a gap in
  // the output cannot pass for a sample of the clip.
  for (int i = 0; i < frames; ++i) s[i] = 0.5f * static_cast<float>(i + 1) / (frames + 1);
  return std::make_shared<const AudioClip>("ramp", 1, std::move(s));
}

std::vector<float> RenderFrames(AudioMixer& mixer, int frames) {
  // Prefilled with a value no mix can produce, so samples that Render fails to write show up even
  // where silence is expected.
  std::vector<float> out(static_cast<size_t>(frames) * 2, -9.0f);
  mixer.Render(out.data(), frames);
  return out;
}

// The comparison is exact: the faintest tail of a fade fails it.
bool AllZero(const std::vector<float>& s) {
  for (float v : s) {
    if (v != 0.0f) return false;
  }
  return true;
}

TEST(AudioMixerTest, SilentWithNothingPlayingAndAfterStop) {
  AudioMixer mixer;
  EXPECT_TRUE(AllZero(RenderFrames(mixer, 64)));

  const auto ch = mixer.OpenChannel();
  mixer.Play(ch, Constant(0.5f, 1000), true);
  EXPECT_FALSE(AllZero(RenderFrames(mixer, 64)));
  mixer.Stop(ch);
  EXPECT_FALSE(mixer.IsPlaying(ch));
  // A stopped voice is gone from the very next frame; there is no fade as there is for the
  // listener volume.
  EXPECT_TRUE(AllZero(RenderFrames(mixer, 512)));
}

TEST(AudioMixerTest, ListenerVolumeZeroSilencesButVoicesKeepTheirPlaceInTime) {
  AudioMixer mixer;
  const auto ch = mixer.OpenChannel();
  // A volume set before anything has been rendered holds from the first frame: the 1000 frames
  // below must all be zero, with no fade down from full.
  mixer.SetListenerVolume(0.0f);
  mixer.Play(ch, Constant(0.5f, 48000), false);
  EXPECT_TRUE(AllZero(RenderFrames(mixer, 1000)));
  EXPECT_EQ(mixer.PlaybackFrame(ch), 1000);
  EXPECT_TRUE(mixer.IsPlaying(ch));

  mixer.SetListenerVolume(1.0f);
  const auto after = RenderFrames(mixer, 1000);
  EXPECT_GT(after[0], 0.0f);
  EXPECT_LT(after[0], 0.01f);                         // fades in rather than jumping
  // The ramp is complete on its last frame, kVolumeRampFrames - 1, and not one later; the factor 2
  // picks that frame's left sample.
  EXPECT_FLOAT_EQ(after[2 * (AudioMixer::kVolumeRampFrames - 1)], 0.5f);
  EXPECT_FLOAT_EQ(after[2 * 999 + 1], 0.5f);
}

TEST(AudioMixerTest, MutingFadesWithinTheRampThenStaysSilent) {
  AudioMixer mixer;
  const auto ch = mixer.OpenChannel();
  mixer.Play(ch, Constant(0.5f, 48000), true);
  // Some output must come first, so that the mixer is at full volume and the mute has something to
  // ramp down from.
  RenderFrames(mixer, 100);
  mixer.SetListenerVolume(0.0f);
  // Two short blocks: the ramp carries over from one to the next.
  const auto first = RenderFrames(mixer, 100);
  const auto second = RenderFrames(mixer, 400);
  for (int i = 1; i < 100; ++i) EXPECT_LE(first[2 * i], first[2 * (i - 1)]);
  EXPECT_GT(first[2 * 99], 0.0f);
  EXPECT_LE(second[0], first[2 * 99]);
  // The first block used up 100 frames of the ramp, so its last frame lands at index
  // kVolumeRampFrames - 100 - 1 here. That needs a ramp of 101 to 500 frames: a shorter one makes
  // the index negative, a longer one leaves the loop nothing to check.
  for (int i = AudioMixer::kVolumeRampFrames - 100 - 1; i < 400; ++i) EXPECT_EQ(second[2 * i], 0.0f) << i;
}

TEST(AudioMixerTest, ListenerVolumeIsClamped) {
  AudioMixer mixer;
  // NaN compares false with everything and can slip through a plain min/max clamp, so it has its
  // own case and must come out as silence.
  const struct {
    float in;
    float out;
  } cases[] = {{-1.0f, 0.0f}, {0.25f, 0.25f}, {3.0f, 1.0f}, {std::nanf(""), 0.0f}};
  for (const auto& c : cases) {
    mixer.SetListenerVolume(c.in);
    EXPECT_EQ(mixer.ListenerVolume(), c.out) << c.in;
  }
}

TEST(AudioMixerTest, LoopWrapsFromLastFrameToFirstWithNoGap) {
  AudioMixer mixer;
  const auto ch = mixer.OpenChannel();
  const auto clip = Ramp(300);
  mixer.Play(ch, clip, true);
  // Blocks that do not divide the clip length, so wraps land mid-block.
  std::vector<float> all;
  // Seven blocks give 896 frames, so the 300-frame clip wraps twice: at frame 300, which is index
  // 44 of the third block, and at frame 600, index 88 of the fifth.
  for (int b = 0; b < 7; ++b) {
    const auto block = RenderFrames(mixer, 128);
    all.insert(all.end(), block.begin(), block.end());
  }
  // One slipped frame would put every later sample out as well, hence ASSERT, which stops at the
  // first.
  for (int i = 0; i < 7 * 128; ++i) ASSERT_FLOAT_EQ(all[2 * i], clip->Sample(i % 300, 0)) << i;
  EXPECT_TRUE(mixer.IsPlaying(ch));
}

TEST(AudioMixerTest, NonLoopingVoiceEndsAndStopsPlaying) {
  AudioMixer mixer;
  const auto ch = mixer.OpenChannel();
  mixer.Play(ch, Constant(0.5f, 100), false);
  const auto out = RenderFrames(mixer, 256);
  EXPECT_FLOAT_EQ(out[2 * 99], 0.5f);
  EXPECT_EQ(out[2 * 100], 0.0f);
  EXPECT_FALSE(mixer.IsPlaying(ch));
  // The ended voice keeps no position: this reads 0, not 100.
  EXPECT_EQ(mixer.PlaybackFrame(ch), 0);
}

TEST(AudioMixerTest, PlayRestartsFromTheBeginning) {
  AudioMixer mixer;
  const auto ch = mixer.OpenChannel();
  const auto clip = Ramp(1000);
  mixer.Play(ch, clip, true);
  // Moves the loop off its start; otherwise a Play that merely carried on would look the same as
  // one that restarts.
  RenderFrames(mixer, 400);
  mixer.Play(ch, clip, true);
  EXPECT_EQ(mixer.PlaybackFrame(ch), 0);
  EXPECT_FLOAT_EQ(RenderFrames(mixer, 1)[0], clip->Sample(0, 0));
}

TEST(AudioMixerTest, OneShotsOverlapALoopOnTheSameChannelWithoutDisturbingIt) {
  AudioMixer mixer;
  const auto ch = mixer.OpenChannel();
  mixer.Play(ch, Constant(0.25f, 1000), true);
  RenderFrames(mixer, 10);
  mixer.PlayOneShot(ch, Constant(0.125f, 100), 1.0f);
  // The shots last 100 and 50 frames. Frame 0 therefore holds all three voices, 0.25 + 0.125 +
  // 0.125 * 0.5 = 0.4375; by frame 60 the shorter shot is over, and by frame 150 only the loop is
  // left.
  mixer.PlayOneShot(ch, Constant(0.125f, 50), 0.5f);
  EXPECT_EQ(mixer.VoiceCount(), 3);
  EXPECT_EQ(mixer.PlaybackFrame(ch), 10);  // the loop was not restarted

  const auto out = RenderFrames(mixer, 200);
  EXPECT_FLOAT_EQ(out[0], 0.25f + 0.125f + 0.0625f);
  EXPECT_FLOAT_EQ(out[2 * 60], 0.25f + 0.125f);
  EXPECT_FLOAT_EQ(out[2 * 150], 0.25f);
  // Finished one-shots are dropped in the course of rendering, with no call to clear them.
  EXPECT_EQ(mixer.VoiceCount(), 1);
  EXPECT_TRUE(mixer.IsPlaying(ch));
}

TEST(AudioMixerTest, StopLetsOneShotsPlayOutAndStopAllCutsThem) {
  AudioMixer mixer;
  const auto ch = mixer.OpenChannel();
  mixer.Play(ch, Constant(0.25f, 1000), true);
  mixer.PlayOneShot(ch, Constant(0.125f, 500), 1.0f);
  mixer.Stop(ch);
  // Without the loop's 0.25, the level is that of the one-shot alone.
  EXPECT_FLOAT_EQ(RenderFrames(mixer, 10)[0], 0.125f);
  mixer.StopAll(ch);
  EXPECT_EQ(mixer.VoiceCount(), 0);
  EXPECT_TRUE(AllZero(RenderFrames(mixer, 10)));
}

TEST(AudioMixerTest, OneShotsOnAnIdleChannelDoNotCountAsPlaying) {
  AudioMixer mixer;
  const auto ch = mixer.OpenChannel();
  mixer.PlayOneShot(ch, Constant(0.1f, 100), 1.0f);
  // IsPlaying speaks for the voice started by Play; VoiceCount includes the one-shots.
  EXPECT_FALSE(mixer.IsPlaying(ch));
  EXPECT_EQ(mixer.VoiceCount(), 1);
}

TEST(AudioMixerTest, EmptyOrMissingClipsPlayNothing) {
  AudioMixer mixer;
  const auto ch = mixer.OpenChannel();
  mixer.Play(ch, nullptr, true);
  EXPECT_FALSE(mixer.IsPlaying(ch));
  // A looping clip with no frames has no first frame to wrap to, so it must be turned away rather
  // than started.
  mixer.Play(ch, Constant(0.5f, 0), true);
  EXPECT_FALSE(mixer.IsPlaying(ch));
  mixer.PlayOneShot(ch, nullptr, 1.0f);
  mixer.PlayOneShot(ch, Constant(0.5f, 0), 1.0f);
  EXPECT_EQ(mixer.VoiceCount(), 0);
  EXPECT_TRUE(AllZero(RenderFrames(mixer, 32)));
}

TEST(AudioMixerTest, RapidOneShotsAreCappedPerChannel) {
  AudioMixer mixer;
  const auto ch = mixer.OpenChannel();
  for (int i = 0; i < AudioMixer::kMaxOneShotsPerChannel + 8; ++i) mixer.PlayOneShot(ch, Constant(0.01f, 1000), 1.0f);
  // Only the number of voices is fixed here, not which of the shots survive.
  EXPECT_EQ(mixer.VoiceCount(), AudioMixer::kMaxOneShotsPerChannel);
}

TEST(AudioMixerTest, ClosedChannelsAreGoneAndTheirIdsIgnored) {
  AudioMixer mixer;
  const auto a = mixer.OpenChannel();
  const auto b = mixer.OpenChannel();
  EXPECT_NE(a, b);
  mixer.Play(a, Constant(0.5f, 100), true);
  mixer.CloseChannel(a);
  // A closed id must neither come back to life nor reach another channel: the second Play and the
  // second close do nothing, and the one channel counted below is b.
  mixer.Play(a, Constant(0.5f, 100), true);
  mixer.CloseChannel(a);
  EXPECT_EQ(mixer.ChannelCount(), 1);
  EXPECT_FALSE(mixer.IsPlaying(a));
  EXPECT_TRUE(AllZero(RenderFrames(mixer, 32)));
}

TEST(AudioMixerTest, StereoClipsKeepTheirSidesAndMonoGoesToBoth) {
  AudioMixer mixer;
  const auto ch = mixer.OpenChannel();
  // Samples are interleaved: frame 0 is 0.1 left and 0.2 right, frame 1 is 0.3 and 0.4.
  mixer.Play(ch, std::make_shared<const AudioClip>("lr", 2, std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}), true);
  auto out = RenderFrames(mixer, 2);
  EXPECT_FLOAT_EQ(out[0], 0.1f);
  EXPECT_FLOAT_EQ(out[1], 0.2f);
  EXPECT_FLOAT_EQ(out[2], 0.3f);
  EXPECT_FLOAT_EQ(out[3], 0.4f);
  // A mono sample goes to both sides at its full value; it is not halved between them.
  mixer.Play(ch, Constant(0.3f, 4), true);
  out = RenderFrames(mixer, 1);
  EXPECT_FLOAT_EQ(out[0], 0.3f);
  EXPECT_FLOAT_EQ(out[1], 0.3f);
}

TEST(AudioMixerTest, ChannelVolumeScalesAndChannelsAdd) {
  AudioMixer mixer;
  const auto a = mixer.OpenChannel();
  // The volume belongs to the channel, so it can be set before Play and still applies: 0.8 * 0.5 =
  // 0.4. Channel b then adds its 0.3 unscaled, for 0.7.
  mixer.SetVolume(a, 0.5f);
  mixer.Play(a, Constant(0.8f, 100), true);
  EXPECT_FLOAT_EQ(RenderFrames(mixer, 1)[0], 0.4f);
  const auto b = mixer.OpenChannel();
  mixer.Play(b, Constant(0.3f, 100), true);
  EXPECT_FLOAT_EQ(RenderFrames(mixer, 1)[0], 0.7f);
}

TEST(AudioMixerTest, Int16OutputMatchesTheFloatMix) {
  AudioMixer mixer;
  AudioMixer floats;
  const auto a = mixer.OpenChannel();
  mixer.Play(a, Constant(0.5f, 100), true);
  std::vector<int16_t> out(8, 0);
  mixer.Render(out.data(), 4);
  // 0.5 * 32767 is 16383.5, which rounds to the even neighbour 16384; truncating would give 16383.
  EXPECT_EQ(out[0], 16384);
  EXPECT_EQ(out[7], 16384);
  // A loud mix too: the limiter's output, rounded.
  const auto b = mixer.OpenChannel();
  mixer.Play(b, Constant(-0.9f, 100), true);
  mixer.Play(a, Constant(-0.9f, 100), true);
  mixer.Render(out.data(), 4);
  // The two voices add up to -1.8, well past full scale. This mixer starts directly on the loud
  // mix while the other has already played a quiet block, so the outputs agree only if that block
  // leaves no trace in the limiter.
  for (const auto ch : {floats.OpenChannel(), floats.OpenChannel()}) floats.Play(ch, Constant(-0.9f, 100), true);
  const auto expected = RenderFrames(floats, 4);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], static_cast<int16_t>(std::lrint(expected[i] * 32767.0f))) << i;
  // Hard clipping would land on -32767 exactly; the limiter has to stay inside it.
  EXPECT_GT(out[3], -32767);
}

TEST(AudioMixerTest, AttenuationFollowsTheRollOffBetweenMinAndMaxDistance) {
  // Linear gain is (max - d) / (max - min), for example (11 - 8.5) / 10 = 0.25. Logarithmic gain
  // is min / d, so 1 / 4 = 0.25, and beyond max it stays at min / max = 0.1 instead of falling to
  // zero. Inside min both give 1.
  const struct {
    AudioRolloffMode mode;
    float distance, minDistance, maxDistance, gain;
  } cases[] = {
      {AudioRolloffMode::Linear, 0.0f, 1.0f, 11.0f, 1.0f},
      {AudioRolloffMode::Linear, 1.0f, 1.0f, 11.0f, 1.0f},
      {AudioRolloffMode::Linear, 6.0f, 1.0f, 11.0f, 0.5f},
      {AudioRolloffMode::Linear, 8.5f, 1.0f, 11.0f, 0.25f},
      {AudioRolloffMode::Linear, 11.0f, 1.0f, 11.0f, 0.0f},
      {AudioRolloffMode::Linear, 50.0f, 1.0f, 11.0f, 0.0f},
      {AudioRolloffMode::Linear, 2.0f, 3.0f, 3.0f, 1.0f},   // min == max: full inside
      {AudioRolloffMode::Linear, 3.5f, 3.0f, 3.0f, 0.0f},   // and nothing beyond
      {AudioRolloffMode::Logarithmic, 0.5f, 1.0f, 10.0f, 1.0f},
      {AudioRolloffMode::Logarithmic, 2.0f, 1.0f, 10.0f, 0.5f},
      {AudioRolloffMode::Logarithmic, 4.0f, 1.0f, 10.0f, 0.25f},
      {AudioRolloffMode::Logarithmic, 40.0f, 1.0f, 10.0f, 0.1f},  // held from max on
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(AudioMixer::Attenuation(c.mode, c.distance, c.minDistance, c.maxDistance), c.gain)
        << "mode " << static_cast<int>(c.mode) << " at " << c.distance;
  }
}

TEST(AudioMixerTest, SpatialChannelsFadeWithDistanceAndLeanTowardsTheirSide) {
  AudioMixer mixer;
  const auto ch = mixer.OpenChannel();
  mixer.Play(ch, Constant(0.5f, 100), true);
  // The listener stands at the origin with its right side along +x, so a source on the z axis is
  // centred and one on the x axis is fully to one side.
  mixer.SetListenerPose({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  // At distance 6 the roll-off is (11 - 6) / 10 = 0.5, which turns the clip's 0.5 into 0.25. A
  // source hard to one side keeps that level there and is silent on the other. Blend 0.5 averages
  // the 2D and 3D levels: (0.5 + 0.25) / 2 = 0.375.
  const struct {
    jw::Vector3 position;
    float blend, left, right;
  } cases[] = {
      {{0.0f, 0.0f, 6.0f}, 1.0f, 0.25f, 0.25f},    // ahead, half way to max
      {{6.0f, 0.0f, 0.0f}, 1.0f, 0.0f, 0.25f},     // hard right
      {{-6.0f, 0.0f, 0.0f}, 1.0f, 0.25f, 0.0f},    // hard left
      {{0.0f, 0.0f, 30.0f}, 1.0f, 0.0f, 0.0f},     // beyond max
      {{0.0f, 0.0f, 30.0f}, 0.0f, 0.5f, 0.5f},     // 2D ignores distance
      {{0.0f, 0.0f, 6.0f}, 0.5f, 0.375f, 0.375f},  // half way between 2D and 3D
  };
  for (const auto& c : cases) {
    jw::AudioSpatial spatial;
    spatial.position = c.position;
    spatial.spatialBlend = c.blend;
    spatial.rolloffMode = AudioRolloffMode::Linear;
    spatial.minDistance = 1.0f;
    spatial.maxDistance = 11.0f;
    mixer.SetSpatial(ch, spatial);
    // One frame per case is enough because new spatial settings apply in full at once, with no
    // glide from the previous case.
    const auto out = RenderFrames(mixer, 1);
    EXPECT_NEAR(out[0], c.left, 1e-5f) << c.position.x << "," << c.position.z << " blend " << c.blend;
    EXPECT_NEAR(out[1], c.right, 1e-5f) << c.position.x << "," << c.position.z << " blend " << c.blend;
  }
}

// A device thread pulling blocks while the main thread works the channels: must neither crash
// nor corrupt the table (run under the asan preset for the full check).
TEST(AudioMixerTest, DeviceThreadRendersWhileTheMainThreadChangesChannels) {
  AudioMixer mixer;
  std::atomic<bool> done{false};
  std::atomic<long long> blocks{0};
  std::thread device([&] {
    std::vector<float> out(512 * 2);
    while (!done.load()) {
      mixer.Render(out.data(), 512);
      for (float v : out) {
        // Written as a negated range check so that NaN, which fails both comparisons, is caught
        // too.
        if (!(v >= -1.0f && v <= 1.0f)) std::abort();
      }
      ++blocks;
    }
  });
  const auto loop = Constant(0.05f, 4800);
  const auto shot = Constant(0.05f, 300);
  std::vector<AudioMixer::ChannelId> open;
  for (int i = 0; i < 4000; ++i) {
    if (open.size() < 12) open.push_back(mixer.OpenChannel());
    // `open` cannot be empty here, since the line above adds a channel whenever there are fewer
    // than 12.
    const auto ch = open[static_cast<size_t>(i) % open.size()];
    switch (i % 5) {
      case 0: mixer.Play(ch, loop, true); break;
      case 1: mixer.PlayOneShot(ch, shot, 1.0f); break;
      case 2: mixer.SetVolume(ch, 0.5f); break;
      case 3: mixer.Stop(ch); break;
      default:
        mixer.CloseChannel(ch);
        // The size has not changed since `ch` was picked, so this index is still that of the
        // channel just closed, and `open` keeps live ids only.
        open.erase(open.begin() + static_cast<long>(static_cast<size_t>(i) % open.size()));
        break;
    }
  }
  // The loops would otherwise play on for good; with closed channels already rid of their voices,
  // this brings the count to zero.
  for (auto ch : open) mixer.StopAll(ch);
  while (blocks.load() < 3) std::this_thread::yield();
  // The wait above makes sure the device thread has really rendered, even if the main loop was
  // done before it got going.
  done = true;
  // The thread uses the mixer and both atomics by reference, so it has to end before they go out
  // of scope.
  device.join();
  EXPECT_EQ(mixer.VoiceCount(), 0);
  EXPECT_TRUE(AllZero(RenderFrames(mixer, 512)));
}

}  // namespace
