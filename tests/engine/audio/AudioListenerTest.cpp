/*
 * Checks how the listener shapes the mix, by rendering frames on demand into a headless device and
 * reading the samples back. Constant-valued clips make each expected level simple arithmetic.
 * Listener volume is set through static calls, while direction comes from the transform of the
 * object carrying the listener.
 */
#include "engine/audio/AudioListener.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "tests/support/EngineFixture.h"

namespace {

using AudioListenerTest = jw::test::EngineFixture;

TEST_F(AudioListenerTest, VolumeIsGlobalPerEngineAndZeroSilencesEverySource) {
  EXPECT_EQ(jw::AudioListener::Volume(), 1.0f);
  jw::HeadlessAudioDevice device(engine.Service<jw::AudioMixer>());
  // Every sample is 0.3, so the peak doesn't depend on where in the loop rendering starts.
  auto clip = std::make_shared<const jw::AudioClip>("c", 1, std::vector<float>(4800, 0.3f));
  for (const char* name : {"a", "b"}) {
    auto* s = jw::CreateObject(name)->AddComponent<jw::AudioSource>();
    s->SetClip(clip);
    s->SetLoop(true);
    s->Play();
  }
  jw::AudioListener::SetVolume(0.0f);
  EXPECT_EQ(jw::AudioListener::Volume(), 0.0f);
  device.Render(2400);
  EXPECT_EQ(device.Peak(), 0.0f);

  jw::AudioListener::SetVolume(1.0f);
  device.Clear();
  device.Render(2400);
  // Both sources kept playing through the silence: 0.3 + 0.3 = 0.6.
  EXPECT_FLOAT_EQ(device.Peak(), 0.6f);
  {
    jw::Engine other;  // a fresh engine starts at full volume
    EXPECT_EQ(jw::AudioListener::Volume(), 1.0f);
  }
}

TEST_F(AudioListenerTest, TurningTheListenerSwapsTheSidesOfA3DSource) {
  jw::HeadlessAudioDevice device(engine.Service<jw::AudioMixer>());
  jw::SceneObject* ear = jw::CreateObject("camera");
  ear->AddComponent<jw::AudioListener>();
  auto* s = jw::CreateObject("s")->AddComponent<jw::AudioSource>();
  s->SetClip(std::make_shared<const jw::AudioClip>("c", 1, std::vector<float>(4800, 0.5f)));
  s->SetLoop(true);
  s->SetSpatialBlend(1.0f);
  s->GetTransform().SetPosition({1.0f, 0.0f, 0.0f});  // inside min distance: full level
  s->Play();
  StepFrame();
  device.Render(1);
  // Samples interleave left, right; the unturned ear has +x on its right.
  EXPECT_NEAR(device.Samples()[0], 0.0f, 1e-5f);
  EXPECT_NEAR(device.Samples()[1], 0.5f, 1e-5f);

  // A half turn about y puts +x on the ear's left.
  ear->GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
  StepFrame();
  device.Clear();
  device.Render(1);
  EXPECT_NEAR(device.Samples()[0], 0.5f, 1e-5f);
  EXPECT_NEAR(device.Samples()[1], 0.0f, 1e-5f);
}

}  // namespace
