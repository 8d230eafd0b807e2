/*
 * Checks the generated sound clips for identity, level, length and clean joins. One table lists
 * each clip's maker and whether it loops, and most tests walk it, choosing by that flag. Clips are
 * made once and shared, so the first test asks for them from two threads while a worker prepares
 * them, and the rest read the same objects.
 */
#include "engine/audio/SynthClips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace {

using jw::AudioClipRef;
using jw::SynthClips;

struct Named {
  const char* name;
  AudioClipRef (*make)();
  bool loops;
};

// The names must match the ones stored in the clips, as a test compares them.
const Named kClips[] = {
    {"Click", &SynthClips::Click, false},
    {"MenuForward", &SynthClips::MenuForward, false},
    {"MenuBack", &SynthClips::MenuBack, false},
    {"WaterLoop", &SynthClips::WaterLoop, true},
    {"HoseRotate", &SynthClips::HoseRotate, false},
    {"CashRegister", &SynthClips::CashRegister, false},
    {"MusicLoop", &SynthClips::MusicLoop, true},
};

// Largest step between neighbouring frames of one channel, seam excluded.
float LargestStep(const jw::AudioClip& c, int channel, std::vector<float>* all = nullptr) {
  // A clip with fewer than two frames has no steps and returns 0.
  float top = 0.0f;
  for (int i = 1; i < c.Frames(); ++i) {
    const float d = std::fabs(c.Sample(i, channel) - c.Sample(i - 1, channel));
    top = std::max(top, d);
    if (all != nullptr) all->push_back(d);
  }
  return top;
}

// First in this file, so the tests below check the clips the worker made.
TEST(SynthClipsTest, PreparedClipsAreTheOnesEveryCallerGetsWhileTheWorkerStillMakesThem) {
  SynthClips::Prepare();
  SynthClips::Prepare();  // a second call starts nothing new
  std::vector<AudioClipRef> seen[2];
  std::thread other([&] {
    for (const auto& n : kClips) seen[1].push_back(n.make());
  });
  // Goes through the table backwards while the other thread goes forwards, so each asks first for
  // clips the other has not reached. Inserting at the front restores table order for the
  // comparison below.
  for (auto it = std::rbegin(kClips); it != std::rend(kClips); ++it) seen[0].insert(seen[0].begin(), it->make());
  other.join();
  for (size_t i = 0; i < std::size(kClips); ++i) {
    ASSERT_NE(seen[0][i], nullptr) << kClips[i].name;
    // Compares pointers, not samples: both threads must hold the very same clip.
    EXPECT_EQ(seen[0][i], seen[1][i]) << kClips[i].name;
    EXPECT_EQ(seen[0][i], kClips[i].make()) << kClips[i].name;
  }
}

TEST(SynthClipsTest, EveryClipIsAudibleFiniteWithinRangeAndShared) {
  for (const auto& n : kClips) {
    const AudioClipRef clip = n.make();
    ASSERT_NE(clip, nullptr) << n.name;
    EXPECT_EQ(clip, n.make()) << n.name << " is made once";
    EXPECT_EQ(clip->Name(), n.name);
    ASSERT_GT(clip->Frames(), 0) << n.name;
    float peak = 0.0f;
    // The data is interleaved, so frames times channels covers both sides of a stereo clip.
    for (int i = 0; i < clip->Frames() * clip->Channels(); ++i) {
      const float v = clip->Data()[i];
      ASSERT_TRUE(std::isfinite(v)) << n.name << " at " << i;
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GT(peak, 0.1f) << n.name;
    EXPECT_LE(peak, 0.5f) << n.name << " leaves headroom for overlapping sounds";
  }
}

TEST(SynthClipsTest, ShortSoundsAreShortAndFadeOutWithoutAClick) {
  for (const auto& n : kClips) {
    if (n.loops) continue;
    const AudioClipRef clip = n.make();
    EXPECT_LE(clip->Length(), 1.0f) << n.name;
    // A last sample near zero means that dropping to silence afterwards makes no audible jump.
    EXPECT_LT(std::fabs(clip->Sample(clip->Frames() - 1, 0)), 0.01f) << n.name;
  }
}

// Played in a loop, frame n-1 is followed by frame 0: that step must look like any other step
// of the clip, not like a cut.
TEST(SynthClipsTest, LoopsJoinWithoutASeam) {
  for (const auto& n : kClips) {
    if (!n.loops) continue;
    const AudioClipRef clip = n.make();
    for (int ch = 0; ch < clip->Channels(); ++ch) {
      std::vector<float> steps;
      LargestStep(*clip, ch, &steps);
      std::sort(steps.begin(), steps.end());
      // The 99th percentile stands for a normal large step, so a few extreme ones cannot excuse a
      // bad seam. With 95999 steps it is the sorted entry 95039.
      const float typical = steps[steps.size() * 99 / 100];
      const float seam = std::fabs(clip->Sample(0, ch) - clip->Sample(clip->Frames() - 1, ch));
      EXPECT_LE(seam, typical) << n.name << " channel " << ch;
    }
  }
}

TEST(SynthClipsTest, MusicIsAStereoLoopOfFourTwoSecondChords) {
  const AudioClipRef music = SynthClips::MusicLoop();
  EXPECT_EQ(music->Channels(), 2);
  EXPECT_FLOAT_EQ(music->Length(), 8.0f);
  // Both sides carry sound, and they differ (the parts are spread).
  double diff = 0.0;
  // Averages the absolute difference per frame; identical sides would give exactly 0.
  for (int i = 0; i < music->Frames(); ++i) diff += std::fabs(music->Sample(i, 0) - music->Sample(i, 1));
  EXPECT_GT(diff / music->Frames(), 1e-3);
  // A silent side would have no step above 0.
  EXPECT_GT(LargestStep(*music, 0), 0.0f);
  EXPECT_GT(LargestStep(*music, 1), 0.0f);
}

TEST(SynthClipsTest, WaterIsAMonoLoopOfTwoSeconds) {
  const AudioClipRef water = SynthClips::WaterLoop();
  EXPECT_EQ(water->Channels(), 1);
  EXPECT_FLOAT_EQ(water->Length(), 2.0f);
}

}  // namespace
