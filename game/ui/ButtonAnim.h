// Makes a button breathe: up to 1.15 times its size and back, 0.4 s each way with a sine ease,
// for as long as it lives.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

class ButtonAnim : public jw::Component {
 public:
  static constexpr float kScale = 1.15f;
  static constexpr float kSeconds = 0.4f;

 protected:
  void Start() override;

 private:
  jw::Coroutine Breathe();
};
