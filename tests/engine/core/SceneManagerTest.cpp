/*
 * Takes a background scene load through its stages: loading, loaded but held back, and activated.
 * A flag keeps the loader busy until the test has looked at the half-way state, and stepping
 * frames moves the operation on. A second test asks for an unregistered scene and reads the logged
 * error.
 */
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

using SceneManagerTest = test::EngineFixture;

TEST_F(SceneManagerTest, BackgroundLoadReportsProgressAndWaitsForActivation) {
  // Atomic because the loader spins on it in the background while the test thread sets it.
  std::atomic<bool> release{false};
  engine.Scenes().RegisterScene({0, "First", {}, [](Scene&) { CreateObject("first-object"); }});
  engine.Scenes().RegisterScene({1, "Second",
                                 [&release](LoadProgress& p) {
                                   p.Report(0.5f);
                                   while (!release) std::this_thread::yield();
                                 },
                                 [](Scene&) { CreateObject("second-object"); }});
  engine.Scenes().LoadSceneNow(0);
  SceneObject* keeper = CreateObject("keeper");
  DontDestroyOnLoad(keeper);
  Handle<SceneObject> keeperHandle(keeper);

  auto op = engine.Scenes().LoadSceneAsync(1);
  ASSERT_TRUE(op);
  op->SetAllowSceneActivation(false);
  while (op->Progress() < 0.45f) std::this_thread::yield();
  // Loading fills the first 0.9 of the scale, so a report of 0.5 shows as 0.45. The rest comes
  // with activation.
  EXPECT_NEAR(op->Progress(), 0.45f, 1e-6f);
  StepFrame();
  EXPECT_EQ(engine.Scenes().ActiveScene()->BuildIndex(), 0);

  release = true;
  // The bound turns a load that never finishes into a failed assertion below, not a hang.
  for (int i = 0; i < 100000 && !op->IsLoaded(); ++i) {
    StepFrame();
    std::this_thread::yield();
  }
  ASSERT_TRUE(op->IsLoaded());
  StepFrames(2);
  EXPECT_FALSE(op->IsDone());  // held back
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_EQ(engine.Scenes().ActiveScene()->BuildIndex(), 0);

  op->SetAllowSceneActivation(true);
  // Allowing activation is not enough by itself; the switch takes place in the next frame.
  StepFrame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
  EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Second");
  std::vector<std::string> names;
  for (SceneObject* o : engine.FindRoots()) names.push_back(o->Name());
  // Sorted so that the check does not depend on the order of the roots. The first scene's object
  // is gone, the kept one remains.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"keeper", "second-object"}));
  EXPECT_TRUE(keeperHandle);
}

TEST_F(SceneManagerTest, UnknownSceneIsAnErrorNotACrash) {
  std::string error;
  Log::SetSink([&](LogLevel, std::string_view m) { error = m; });
  EXPECT_EQ(engine.Scenes().LoadSceneAsync(7), nullptr);
  // The sink writes to a local string, so it is taken out before that string ends.
  Log::SetSink(nullptr);
  EXPECT_NE(error.find("7"), std::string::npos);
}

}  // namespace
}  // namespace jw
