#include "game/model/services/GameSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"

using namespace jetwash;

namespace {

using jw::AudioClipRef;

struct Named {
  const char* name;
  AudioClipRef (*make)();
  bool loops;
};

const Named kClips[] = {
    {"Click", &GameSounds::Click, false},
    {"MenuForward", &GameSounds::MenuForward, false},
    {"MenuBack", &GameSounds::MenuBack, false},
    {"WaterLoop", &GameSounds::WaterLoop, true},
    {"HoseRotate", &GameSounds::HoseRotate, false},
    {"CashRegister", &GameSounds::CashRegister, false},
    {"Chime", &GameSounds::Chime, false},
    {"MusicLoop", &GameSounds::MusicLoop, true},
};

// Largest step between neighbouring frames of one channel, seam excluded.
float LargestStep(const jw::AudioClip& c, int channel, std::vector<float>* all = nullptr) {
  float top = 0.0f;
  for (int i = 1; i < c.Frames(); ++i) {
    const float d = std::fabs(c.Sample(i, channel) - c.Sample(i - 1, channel));
    top = std::max(top, d);
    if (all != nullptr) all->push_back(d);
  }
  return top;
}

// First in this file, so the tests below check the clips the worker made.
TEST(GameSoundsTest, PreparedClipsAreTheOnesEveryCallerGetsWhileTheWorkerStillMakesThem) {
  GameSounds::Prepare();
  GameSounds::Prepare();  // a second call starts nothing new
  std::vector<AudioClipRef> seen[2];
  std::thread other([&] {
    for (const auto& n : kClips) seen[1].push_back(n.make());
  });
  for (auto it = std::rbegin(kClips); it != std::rend(kClips); ++it) seen[0].insert(seen[0].begin(), it->make());
  other.join();
  for (size_t i = 0; i < std::size(kClips); ++i) {
    ASSERT_NE(seen[0][i], nullptr) << kClips[i].name;
    EXPECT_EQ(seen[0][i], seen[1][i]) << kClips[i].name;
    EXPECT_EQ(seen[0][i], kClips[i].make()) << kClips[i].name;
  }
}

// A player may quit at any moment of the start-up, while the worker still makes the sounds:
// the process then exits cleanly (the worker is stopped and waited for, never left writing into
// clips its exit already freed). Each child process asks for one clip, so it exits while the
// worker is at a different point of its run, and a few times each, since the moment varies.
TEST(GameSoundsTest, QuittingWhileTheWorkerMakesTheSoundsExitsCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  AudioClipRef (*const askFor[])() = {nullptr, &GameSounds::MusicLoop, &GameSounds::Click, &GameSounds::WaterLoop,
                                      &GameSounds::CashRegister, &GameSounds::Chime};
  for (AudioClipRef (*ask)() : askFor) {
    for (int round = 0; round < 5; ++round) {
      EXPECT_EXIT(
          {
            GameSounds::Prepare();
            if (ask != nullptr) ask();
            std::exit(0);
          },
          ::testing::ExitedWithCode(0), "");
    }
  }
}

TEST(GameSoundsTest, EveryClipIsAudibleFiniteWithinRangeAndShared) {
  for (const auto& n : kClips) {
    const AudioClipRef clip = n.make();
    ASSERT_NE(clip, nullptr) << n.name;
    EXPECT_EQ(clip, n.make()) << n.name << " is made once";
    EXPECT_EQ(clip->Name(), n.name);
    ASSERT_GT(clip->Frames(), 0) << n.name;
    float peak = 0.0f;
    for (int i = 0; i < clip->Frames() * clip->Channels(); ++i) {
      const float v = clip->Data()[i];
      ASSERT_TRUE(std::isfinite(v)) << n.name << " at " << i;
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GT(peak, 0.1f) << n.name;
    EXPECT_LE(peak, 0.5f) << n.name << " leaves headroom for overlapping sounds";
  }
}

TEST(GameSoundsTest, ShortSoundsAreShortAndFadeOutWithoutAClick) {
  for (const auto& n : kClips) {
    if (n.loops) continue;
    const AudioClipRef clip = n.make();
    EXPECT_LE(clip->Length(), 1.0f) << n.name;
    EXPECT_LT(std::fabs(clip->Sample(clip->Frames() - 1, 0)), 0.01f) << n.name;
  }
}

// Played in a loop, frame n-1 is followed by frame 0: that step must look like any other step
// of the clip, not like a cut.
TEST(GameSoundsTest, LoopsJoinWithoutASeam) {
  for (const auto& n : kClips) {
    if (!n.loops) continue;
    const AudioClipRef clip = n.make();
    for (int ch = 0; ch < clip->Channels(); ++ch) {
      std::vector<float> steps;
      LargestStep(*clip, ch, &steps);
      std::sort(steps.begin(), steps.end());
      const float typical = steps[steps.size() * 99 / 100];
      const float seam = std::fabs(clip->Sample(0, ch) - clip->Sample(clip->Frames() - 1, ch));
      EXPECT_LE(seam, typical) << n.name << " channel " << ch;
    }
  }
}

TEST(GameSoundsTest, MusicIsAStereoLoopOfFourTwoSecondChords) {
  const AudioClipRef music = GameSounds::MusicLoop();
  EXPECT_EQ(music->Channels(), 2);
  EXPECT_FLOAT_EQ(music->Length(), 8.0f);
  // Both sides carry sound, and they differ (the parts are spread).
  double diff = 0.0;
  for (int i = 0; i < music->Frames(); ++i) diff += std::fabs(music->Sample(i, 0) - music->Sample(i, 1));
  EXPECT_GT(diff / music->Frames(), 1e-3);
  EXPECT_GT(LargestStep(*music, 0), 0.0f);
  EXPECT_GT(LargestStep(*music, 1), 0.0f);
}

TEST(GameSoundsTest, WaterIsAMonoLoopOfTwoSeconds) {
  const AudioClipRef water = GameSounds::WaterLoop();
  EXPECT_EQ(water->Channels(), 1);
  EXPECT_FLOAT_EQ(water->Length(), 2.0f);
}

// A level starts with several interface sounds in one frame over the music and the water.
// Their sum goes past full scale; what the mixer hands the device does not.
TEST(GameSoundsTest, TheSoundsOfALevelStartPlayedTogetherStayUnderFullScale) {
  const AudioClipRef music = GameSounds::MusicLoop();
  const AudioClipRef water = GameSounds::WaterLoop();
  const AudioClipRef shots[] = {GameSounds::Click(), GameSounds::MenuForward(), GameSounds::CashRegister(),
                                GameSounds::Chime(), GameSounds::HoseRotate()};
  constexpr int kFrames = jw::AudioClip::kSampleRate;
  float rawPeak = 0.0f;
  for (int i = 0; i < kFrames; ++i) {
    for (int ch = 0; ch < 2; ++ch) {
      float sum = music->Sample(i, ch) + water->Sample(i, 0);
      for (const auto& s : shots) sum += i < s->Frames() ? s->Sample(i, 0) : 0.0f;
      rawPeak = std::max(rawPeak, std::fabs(sum));
    }
  }
  ASSERT_GT(rawPeak, 1.0f) << "the case would not clip without the limiter";

  jw::AudioMixer mixer;
  mixer.Play(mixer.OpenChannel(), music, true);
  mixer.Play(mixer.OpenChannel(), water, true);
  for (const auto& s : shots) mixer.PlayOneShot(mixer.OpenChannel(), s, 1.0f);
  std::vector<float> block(480 * 2);
  float peak = 0.0f;
  for (int b = 0; b < kFrames / 480; ++b) {
    mixer.Render(block.data(), 480);
    for (float v : block) peak = std::max(peak, std::fabs(v));
  }
  EXPECT_LT(peak, 1.0f);
  EXPECT_GT(peak, 0.5f);
}

}  // namespace
