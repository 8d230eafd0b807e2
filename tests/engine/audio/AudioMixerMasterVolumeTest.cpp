/*
 * Checks on a bare mixer that master and listener volume multiply, and that the master is held to
 * at most 1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace {

using namespace jw;

TEST(AudioMixerMasterVolumeTest, MasterVolumeScalesTheListenerVolume) {
  AudioMixer mixer;
  auto clip = std::make_shared<const AudioClip>("tone", 1, std::vector<float>(48000, 0.8f));
  const AudioMixer::ChannelId ch = mixer.OpenChannel();
  mixer.Play(ch, clip, true);
  std::vector<float> out(2 * 4800);
  // Returns the last sample of a 4800-frame block, by which time a volume fade has finished; the
  // first samples would still show the old level.
  const auto last = [&] {
    std::fill(out.begin(), out.end(), 0.0f);
    mixer.Render(out.data(), 4800);
    return out.back();
  };
  const float full = last();
  ASSERT_GT(full, 0.1f);
  mixer.SetMasterVolume(0.25f);
  EXPECT_NEAR(last(), full * 0.25f, 1e-3f);
  mixer.SetListenerVolume(0.0f);  // the sound switch still silences
  EXPECT_NEAR(last(), 0.0f, 1e-4f);
  mixer.SetListenerVolume(1.0f);
  mixer.SetMasterVolume(7.0f);  // clamped
  EXPECT_FLOAT_EQ(mixer.MasterVolume(), 1.0f);
  EXPECT_NEAR(last(), full, 1e-3f);
}

}  // namespace
