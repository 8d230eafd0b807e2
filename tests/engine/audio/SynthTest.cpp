#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace jw::synth;

float Peak(const std::vector<float>& s) {
  float top = 0.0f;
  for (float v : s) top = std::max(top, std::fabs(v));
  return top;
}

TEST(SynthTest, AOneShotEndsAtSilenceWithItsPeakWhereAsked) {
  std::vector<float> s(FramesOf(0.1), 0.0f);
  AddPing(s, 0, 1000.0, 3.0, 1.0);  // still loud at the end: only the fade brings it down
  const jw::AudioClipRef clip = MakeMono("ping", s, 0.4f);
  EXPECT_EQ(clip->Frames(), 4800);
  float peak = 0.0f;
  for (int i = 0; i < clip->Frames(); ++i) peak = std::max(peak, std::fabs(clip->Sample(i, 0)));
  EXPECT_FLOAT_EQ(peak, 0.4f);
  EXPECT_EQ(clip->Sample(clip->Frames() - 1, 0), 0.0f);
}

TEST(SynthTest, SilenceStaysSilentWhenLevelled) {
  std::vector<float> s(64, 0.0f);
  Normalise(s, 0.5f);
  EXPECT_EQ(Peak(s), 0.0f);
}

// A note running past the end of a loop carries on at its start, so the loop has no seam.
TEST(SynthTest, ANoteThatOverrunsTheLoopWrapsToItsStart) {
  const int loop = FramesOf(0.5);
  std::vector<float> stereo(static_cast<size_t>(loop) * 2, 0.0f);
  AddNote(stereo, FramesOf(0.4), 440.0, 0.2, 0.01, 0.05, 0.5, 0.0, 0.0);
  const std::vector<float> head(stereo.begin(), stereo.begin() + FramesOf(0.05) * 2);
  EXPECT_GT(Peak(head), 0.1f);
  // Panned fully left, the right side stays silent.
  std::vector<float> left(static_cast<size_t>(loop) * 2, 0.0f);
  AddNote(left, 0, 440.0, 0.1, 0.01, 0.05, 0.5, -1.0, 0.0);
  float right = 0.0f;
  for (size_t i = 1; i < left.size(); i += 2) right = std::max(right, std::fabs(left[i]));
  EXPECT_EQ(right, 0.0f);
  EXPECT_GT(Peak(left), 0.1f);
}

}  // namespace
