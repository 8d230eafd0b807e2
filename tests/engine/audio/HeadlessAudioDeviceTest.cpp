/*
 * Checks how a headless device counts time and stores output: it can follow engine frames or be
 * asked for an exact number of audio frames, and it keeps only a limited stretch of the latest
 * samples.
 */
#include "engine/audio/HeadlessAudioDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "tests/support/EngineFixture.h"

namespace {

using HeadlessAudioDeviceTest = jw::test::EngineFixture;

TEST_F(HeadlessAudioDeviceTest, FollowingFramesRendersTheirRealElapsedTime) {
  jw::HeadlessAudioDevice device(engine.Service<jw::AudioMixer>());
  device.FollowFrames(engine);
  StepFrames(60);  // one second at 1/60, fractions carried
  // Each step is worth 48000 / 60 = 800 audio frames; the tolerance of 1 allows for rounding of
  // the carried fraction.
  EXPECT_NEAR(device.FramesRendered(), 48000, 1);
  StepFrame(0.5);
  EXPECT_NEAR(device.FramesRendered(), 72000, 1);
  EXPECT_EQ(device.Frames(), device.FramesRendered());
}

TEST_F(HeadlessAudioDeviceTest, KeepsOnlyTheNewestOutput) {
  auto& mixer = engine.Service<jw::AudioMixer>();
  jw::HeadlessAudioDevice device(mixer, 0.01);  // 480 frames
  auto* s = jw::CreateObject("s")->AddComponent<jw::AudioSource>();
  std::vector<float> ramp(2000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 4000.0f;
  s->SetClip(std::make_shared<const jw::AudioClip>("ramp", 1, ramp));
  s->Play();
  device.Render(1000);
  ASSERT_EQ(device.Frames(), 480);
  // Of 1000 rendered frames the last 480 are kept, so the oldest one left is 1000 - 480 = 520.
  EXPECT_FLOAT_EQ(device.Samples()[0], ramp[520]);
  EXPECT_FLOAT_EQ(device.Samples().back(), ramp[999]);
  // The running total still counts the frames that were dropped.
  EXPECT_EQ(device.FramesRendered(), 1000);
}

TEST_F(HeadlessAudioDeviceTest, AFollowingDeviceMayBeDestroyedBeforeTheEngine) {
  {
    jw::HeadlessAudioDevice device(engine.Service<jw::AudioMixer>());
    device.FollowFrames(engine);
    StepFrame();
    EXPECT_GT(device.FramesRendered(), 0);
  }
  StepFrames(3);  // the hook finds the device gone and does nothing
  SUCCEED();
}

}  // namespace
