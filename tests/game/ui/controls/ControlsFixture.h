// A HUD-like canvas with a stick on the left and a look pad on the right, both reached by
// real pointer events through the interface's event system.
#pragma once

#include <string>
#include <vector>

#include "game/ui/controls/Joystick.h"
#include "game/ui/controls/LookPad.h"
#include "tests/game/ui/UiFixture.h"

namespace jw::test {

class ControlsFixture : public UiFixture {
 protected:
  // The stick's touch area (its own image) holds the ring, which holds the knob.
  Joystick* MakeStick(const std::string& name, Vector2 centre, float ringWidth, Transform* parent = nullptr) {
    SceneObject* area = MakeElement(name, parent ? *parent : canvas->GetTransform(), centre, {600, 600});
    area->AddComponent<Image>()->SetColor(Color::Clear());
    auto* stick = area->AddComponent<Joystick>();
    SceneObject* ring = CreateObject(name + "Ring", &area->GetTransform());
    RectOf(ring)->Place({0.5f, 0.5f}, {ringWidth, ringWidth});
    stick->imgOuterCircle = ring->AddComponent<Image>();
    SceneObject* knob = CreateObject(name + "Knob", &ring->GetTransform());
    RectOf(knob)->Place({0.5f, 0.5f}, {ringWidth / 2, ringWidth / 2});
    stick->imgInnerCircle = knob->AddComponent<Image>();
    return stick;
  }
  LookPad* MakePad(const std::string& name, Vector2 centre, Vector2 size, Transform* parent = nullptr) {
    SceneObject* o = MakeElement(name, parent ? *parent : canvas->GetTransform(), centre, size);
    o->AddComponent<Image>()->SetColor(Color::Clear());
    return o->AddComponent<LookPad>();
  }
  // Records "name:start", "name:drag(x,y)", "name:end".
  template <class C>
  void Listen(C* control, const std::string& name) {
    control->onStart.Subscribe([this, name] { events.push_back(name + ":start"); });
    control->onEnd.Subscribe([this, name] { events.push_back(name + ":end"); });
    control->onDrag.Subscribe([this, name](Vector2 v) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%s:drag(%.2f,%.2f)", name.c_str(), v.x, v.y);
      events.emplace_back(buf);
      lastDrag = v;
    });
  }
  std::vector<std::string> events;
  Vector2 lastDrag;
};

}  // namespace jw::test
