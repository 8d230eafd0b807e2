#include "game/ui/ButtonAnim.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/EngineFixture.h"

namespace {

class ButtonAnimTest : public jw::test::EngineFixture {};

TEST_F(ButtonAnimTest, BreathesUpAndBackAgainAndAgain) {
  jw::SceneObject* o = jw::CreateObject("Play");
  o->AddComponent<ButtonAnim>();
  jw::Transform& t = o->GetTransform();
  StepFrame(0.01);  // Start
  float peak = 0.0f;
  for (int i = 0; i < 40; ++i) {  // 0.4 s up
    StepFrame(0.01);
    peak = std::max(peak, t.LocalScale().x);
  }
  EXPECT_NEAR(peak, ButtonAnim::kScale, 0.01f);
  StepFrames(42, 0.01);  // and back
  EXPECT_NEAR(t.LocalScale().x, 1.0f, 0.02f);
  StepFrames(20, 0.01);  // a second breath has begun
  EXPECT_GT(t.LocalScale().x, 1.03f);
  // Sine in and out: slow at the start of a breath.
  EXPECT_EQ(t.LocalScale().y, t.LocalScale().x);
}

}  // namespace
