// Small builders for interface tests: a canvas over a screen of a chosen size, elements placed
// by centre and size in canvas units, and pointer events fed through Input the way the
// backend does it.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace jw::test {

inline Canvas* MakeCanvas(int screenW = 1920, int screenH = 1080, const std::string& name = "Canvas") {
  Engine::Get().Service<Input>().SetScreenSize(screenW, screenH);
  SceneObject* o = CreateObject(name);
  auto* c = o->AddComponent<Canvas>();
  c->UpdateLayout();
  return c;
}

// An element anchored at the parent's lower-left corner, its centre at `centre`.
inline SceneObject* MakeElement(const std::string& name, Transform& parent, Vector2 centre, Vector2 size) {
  SceneObject* o = CreateObject(name, &parent);
  RectOf(o)->Place({0.0f, 0.0f}, size, centre);
  return o;
}

// Feeds pointer events for the next frame: clear last frame's, push, run one frame.
class PointerFeed {
 public:
  explicit PointerFeed(Engine& e) : engine(e) {}
  PointerFeed& Press(int id, Vector2 p) { return Push(id, PointerPhase::Press, p); }
  PointerFeed& Drag(int id, Vector2 p) { return Push(id, PointerPhase::Drag, p); }
  PointerFeed& Release(int id, Vector2 p) { return Push(id, PointerPhase::Release, p); }
  void Frame(double dt = 1.0 / 60.0) {
    Input& in = engine.Service<Input>();
    in.BeginFrame();
    for (const PointerEvent& e : queued) in.PushPointer(e);
    queued.clear();
    engine.RunFrame(dt);
    in.BeginFrame();
  }

 private:
  PointerFeed& Push(int id, PointerPhase phase, Vector2 p) {
    queued.push_back({id, phase, p});
    return *this;
  }
  Engine& engine;
  std::vector<PointerEvent> queued;
};

}  // namespace jw::test
