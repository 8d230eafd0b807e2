/*
 * Checks when the engine calls component hooks, by having recorder components append their names
 * and hooks to one global list that is compared with the expected order. Objects are made and
 * changed between or during frames, and StepFrame drives the rest. The frame length picks the
 * physics steps: a frame of 0.0 gives no FixedUpdate, which keeps the expected lists short. Tests
 * clear the list between phases, so an expectation covers just the calls since the last clear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

// Shared by the recorders so that calls of different components keep their order relative to each
// other.
std::vector<std::string> g_calls;

// Records every hook it receives as "<name>.<hook>".
class Recorder : public Component {
 public:
  // The name comes in through the constructor because Awake and OnEnable may already run inside
  // AddComponent and need it.
  explicit Recorder(std::string n) : name(std::move(n)) {}
  std::string name;
  // Optional action run inside Update, after the call is recorded, so a test can change the scene
  // in mid-frame.
  std::function<void(Recorder&)> onUpdate;

 protected:
  void Awake() override { g_calls.push_back(name + ".Awake"); }
  void OnEnable() override { g_calls.push_back(name + ".OnEnable"); }
  void OnDisable() override { g_calls.push_back(name + ".OnDisable"); }
  void Start() override { g_calls.push_back(name + ".Start"); }
  void FixedUpdate() override { g_calls.push_back(name + ".FixedUpdate"); }
  void Update() override {
    g_calls.push_back(name + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { g_calls.push_back(name + ".LateUpdate"); }
  void OnDestroy() override { g_calls.push_back(name + ".OnDestroy"); }
};

class LifecycleTest : public test::EngineFixture {
 protected:
  // The list is global and would otherwise carry calls over from the test before.
  void SetUp() override { g_calls.clear(); }
};

TEST_F(LifecycleTest, HooksRunInFrameOrderAndLateComponentsStartNextFrame) {
  SceneObject* o = CreateObject("o");
  Recorder* a = o->AddComponent<Recorder>("a");
  o->AddComponent<Recorder>("b");
  bool spawned = false;
  a->onUpdate = [&](Recorder& self) {
    // Update runs again in the second frame; without this guard another component would be added
    // then.
    if (spawned) return;
    spawned = true;
    self.GetSceneObject()->AddComponent<Recorder>("late");
  };
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  g_calls.clear();

  StepFrame(0.02);  // exactly one physics step
  // The late component wakes inside a's Update, hence before b.Update, but gets neither Update nor
  // LateUpdate in this frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                               "late.Awake", "late.OnEnable", "b.Update", "a.LateUpdate",
                                               "b.LateUpdate"}));
  g_calls.clear();

  StepFrame(0.02);
  // Start of the late component comes ahead of the physics step, so its first FixedUpdate finds it
  // started.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Start", "a.FixedUpdate", "b.FixedUpdate", "late.FixedUpdate",
                                               "a.Update", "b.Update", "late.Update", "a.LateUpdate", "b.LateUpdate",
                                               "late.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForActivationAndGetNoUpdates) {
  SceneObject* parent = CreateObject("parent");
  SceneObject* child = CreateObject("child", &parent->GetTransform());
  // The parent is switched off before the component is added, which holds back even Awake.
  parent->SetActive(false);
  child->AddComponent<Recorder>("c");
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  StepFrame(0.0);
  EXPECT_TRUE(g_calls.empty());

  parent->SetActive(true);
  // Activation calls Awake and OnEnable within SetActive itself; Start waits for the next frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  g_calls.clear();
  StepFrame(0.0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Start", "c.Update", "c.LateUpdate"}));
  g_calls.clear();

  parent->SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
  g_calls.clear();
  StepFrame(0.0);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
  SceneObject* parent = CreateObject("parent");
  SceneObject* child = CreateObject("child", &parent->GetTransform());
  Recorder* rp = parent->AddComponent<Recorder>("p");
  child->AddComponent<Recorder>("k");
  Handle<SceneObject> parentHandle(parent);
  Handle<SceneObject> childHandle(child);
  Handle<Recorder> recorderHandle(rp);
  StepFrame(0.0);
  g_calls.clear();

  rp->onUpdate = [&](Recorder&) {
    Destroy(parent);
    EXPECT_TRUE(parentHandle);  // still there until the frame ends
  };
  StepFrame(0.0);
  EXPECT_FALSE(parentHandle);
  EXPECT_FALSE(childHandle);
  EXPECT_FALSE(recorderHandle);
  EXPECT_EQ(recorderHandle.Get(), nullptr);
  // The child still got its update this frame; both got disabled and destroyed at the end.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Update", "k.Update", "p.LateUpdate", "k.LateUpdate", "p.OnDisable",
                                               "k.OnDisable", "p.OnDestroy", "k.OnDestroy"}));
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
  SceneObject* o = CreateObject("o");
  Recorder* a = o->AddComponent<Recorder>("a");
  o->AddComponent<Recorder>("b");
  Handle<Recorder> ha(a);
  Destroy(a);
  // The lookup skips a component already marked for destruction, although it is removed only when
  // the frame ends.
  EXPECT_EQ(o->GetComponent<Recorder>()->name, "b");  // a is on its way out
  StepFrame(0.0);
  EXPECT_FALSE(ha);
  EXPECT_EQ(o->Components().size(), 1u);
}

TEST_F(LifecycleTest, PhysicsStepsCatchUpWithElapsedTimeUpToACap) {
  SceneObject* o = CreateObject("o");
  o->AddComponent<Recorder>("a");
  auto steps = [&] {
    return std::count(g_calls.begin(), g_calls.end(), std::string("a.FixedUpdate"));
  };
  // A step is 0.02 s. The remainder carries over: 0.01 + 0.03 gives two steps, and the 0.005 s
  // frame after that gives none.
  StepFrame(0.05);  // 2 steps, 0.01 s left over
  EXPECT_EQ(steps(), 2);
  g_calls.clear();
  StepFrame(0.03);  // 0.04 s due: 2 steps
  EXPECT_EQ(steps(), 2);
  g_calls.clear();
  StepFrame(0.005);
  EXPECT_EQ(steps(), 0);
  g_calls.clear();
  StepFrame(10.0);  // a long stall is capped (1/3 s of game time)
  // 0.005 s carried plus 0.3333 s is 0.3383 s, which holds 16 whole steps.
  EXPECT_EQ(steps(), 16);
  EXPECT_NEAR(Time::DeltaTime(), 1.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(Time::UnscaledDeltaTime(), 10.0f, 1e-5f);

  g_calls.clear();
  Time::SetTimeScale(0.0f);
  StepFrame(0.1);
  // About 0.018 s is still carried over, less than one step, and at time scale 0 the frame adds
  // nothing to it.
  EXPECT_EQ(steps(), 0);
}

TEST_F(LifecycleTest, ExceptionsInHooksAreLoggedNotFatal) {
  SceneObject* o = CreateObject("o");
  Recorder* a = o->AddComponent<Recorder>("a");
  a->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
  std::vector<std::string> errors;
  Log::SetSink([&](LogLevel level, std::string_view m) {
    if (level == LogLevel::Error) errors.emplace_back(m);
  });
  StepFrame(0.0);
  // The sink refers to the local vector, so it is removed before an assertion can leave the test.
  Log::SetSink(nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
  // The component that threw still gets its later hooks in the same frame.
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "a.LateUpdate"), g_calls.end());
}

}  // namespace
}  // namespace jw
