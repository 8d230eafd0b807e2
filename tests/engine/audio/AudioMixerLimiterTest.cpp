// The master bus's soft limiter: however many sounds start together, no sample reaches full
// scale; a mix that stays under the knee comes out exactly as mixed.
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using jw::AudioClip;
using jw::AudioClipRef;
using jw::AudioMixer;

constexpr double kTwoPi = 6.283185307179586;

AudioClipRef Tone(double hz, float amplitude, double seconds) {
  std::vector<float> s(static_cast<size_t>(seconds * AudioClip::kSampleRate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * static_cast<float>(std::sin(kTwoPi * hz * i / AudioClip::kSampleRate));
  return std::make_shared<const AudioClip>("tone", 1, std::move(s));
}

// `seconds` of the mix, rendered in 10 ms blocks as a device pulls it.
std::vector<float> Render(AudioMixer& mixer, double seconds) {
  std::vector<float> all;
  std::vector<float> block(480 * 2);
  for (int b = 0; b < static_cast<int>(seconds * 100); ++b) {
    mixer.Render(block.data(), 480);
    all.insert(all.end(), block.begin(), block.end());
  }
  return all;
}

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float top = 0.0f;
  for (size_t i = from; i < std::min(to, s.size()); ++i) top = std::max(top, std::fabs(s[i]));
  return top;
}

TEST(AudioMixerLimiterTest, ManySoundsStartingTogetherNeverReachFullScale) {
  const struct {
    int sounds;
    float amplitude;
    bool inPhase;
  } cases[] = {{2, 0.5f, true}, {6, 0.45f, false}, {12, 0.5f, true}, {32, 1.0f, true}};
  for (const auto& c : cases) {
    AudioMixer mixer;
    for (int i = 0; i < c.sounds; ++i) {
      const auto ch = mixer.OpenChannel();
      mixer.PlayOneShot(ch, Tone(c.inPhase ? 220.0 : 220.0 + 37.0 * i, c.amplitude, 0.5), 1.0f);
    }
    const std::vector<float> out = Render(mixer, 0.6);
    const float peak = Peak(out);
    EXPECT_LE(peak, AudioMixer::kLimiterCeiling) << c.sounds << " sounds";
    // Bent by the curve, not cut flat at the top: in phase the sum's peak is known.
    if (c.inPhase) EXPECT_LE(peak, AudioMixer::LimitedPeak(c.sounds * c.amplitude) + 1e-6f) << c.sounds << " sounds";
    // Loud stays loud: limited, not turned down to a whisper.
    EXPECT_GT(peak, AudioMixer::kLimiterKnee) << c.sounds << " sounds";
  }
  // The int16 path of the loudest case never sits at the rails either.
  AudioMixer mixer;
  for (int i = 0; i < 32; ++i) mixer.PlayOneShot(mixer.OpenChannel(), Tone(220.0, 1.0f, 0.2), 1.0f);
  std::vector<int16_t> block(480 * 2);
  int railed = 0;
  for (int b = 0; b < 30; ++b) {
    mixer.Render(block.data(), 480);
    railed += static_cast<int>(std::count_if(block.begin(), block.end(), [](int16_t v) { return v >= 32767 || v <= -32767; }));
  }
  EXPECT_EQ(railed, 0);
}

TEST(AudioMixerLimiterTest, AMixUnderTheKneeComesOutExactlyAsMixed) {
  AudioMixer mixer;
  const AudioClipRef tones[] = {Tone(220.0, 0.25f, 0.5), Tone(330.0, 0.25f, 0.5), Tone(495.0, 0.2f, 0.5)};
  for (const auto& t : tones) mixer.PlayOneShot(mixer.OpenChannel(), t, 1.0f);
  const std::vector<float> out = Render(mixer, 0.5);
  ASSERT_LE(Peak(out), AudioMixer::kLimiterKnee);
  for (int i = 0; i < tones[0]->Frames(); ++i) {
    float expected = 0.0f;
    for (const auto& t : tones) expected += t->Sample(i, 0);
    ASSERT_EQ(out[2 * i], expected) << i;
    ASSERT_EQ(out[2 * i + 1], expected) << i;
  }
}

// A burst ducks what sounds with it and what follows it briefly, then the quiet sound is back
// at its own level, sample for sample.
TEST(AudioMixerLimiterTest, AfterALoudBurstTheQuietSoundComesBackUntouched) {
  AudioMixer mixer;
  const AudioClipRef quiet = Tone(440.0, 0.3f, 2.0);
  const auto bed = mixer.OpenChannel();
  mixer.Play(bed, quiet, false);
  for (int i = 0; i < 8; ++i) mixer.PlayOneShot(mixer.OpenChannel(), Tone(220.0, 0.5f, 0.1), 1.0f);
  const std::vector<float> out = Render(mixer, 1.0);
  EXPECT_LE(Peak(out), AudioMixer::kLimiterCeiling);
  const auto sample = [&](double seconds) { return static_cast<size_t>(seconds * AudioClip::kSampleRate) * 2; };
  // Just after the burst: still ducked, the release is a fade, not a jump.
  EXPECT_LT(Peak(out, sample(0.11), sample(0.13)), 0.3f * 0.99f);
  // Half a second on: exactly the quiet tone.
  for (size_t f = sample(0.6) / 2; f < out.size() / 2; ++f) ASSERT_EQ(out[2 * f], quiet->Sample(static_cast<int>(f), 0)) << f;
}

// A broken sample (infinite) is held at the ceiling and leaves the limiter as it was: the
// sound after it plays at its own level instead of the mix staying muted.
TEST(AudioMixerLimiterTest, AnInfiniteSampleNeitherEscapesNorMutesTheMix) {
  AudioMixer mixer;
  std::vector<float> samples(480, 0.25f);
  samples[10] = std::numeric_limits<float>::infinity();
  mixer.PlayOneShot(mixer.OpenChannel(), std::make_shared<const AudioClip>("broken", 1, std::move(samples)), 1.0f);
  const std::vector<float> out = Render(mixer, 0.01);
  EXPECT_EQ(out[20], AudioMixer::kLimiterCeiling);
  EXPECT_EQ(out[2 * 11], 0.25f);
  EXPECT_EQ(out[2 * 479], 0.25f);
}

TEST(AudioMixerLimiterTest, TheCurveBendsSmoothlyFromTheKneeAndNeverReachesTheCeiling) {
  EXPECT_EQ(AudioMixer::LimitedPeak(0.5f), 0.5f);
  EXPECT_EQ(AudioMixer::LimitedPeak(AudioMixer::kLimiterKnee), AudioMixer::kLimiterKnee);
  float previous = AudioMixer::kLimiterKnee;
  for (float peak = 0.76f; peak < 50.0f; peak *= 1.1f) {
    const float limited = AudioMixer::LimitedPeak(peak);
    EXPECT_GE(limited, previous) << peak;
    EXPECT_LE(limited, AudioMixer::kLimiterCeiling) << peak;
    EXPECT_LT(limited, peak) << peak;
    previous = limited;
  }
  // Slope 1 at the knee: no corner where limiting begins.
  const float d = 1e-3f;
  EXPECT_NEAR((AudioMixer::LimitedPeak(AudioMixer::kLimiterKnee + d) - AudioMixer::kLimiterKnee) / d, 1.0f, 0.01f);
}

}  // namespace
