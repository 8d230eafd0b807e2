#include "game/ui/ButtonAnim.h"

#include <memory>

#include "engine/tween/Tweens.h"

void ButtonAnim::Start() { StartCoroutine(Breathe()); }

jw::Coroutine ButtonAnim::Breathe() {
  jw::Transform& t = GetTransform();
  // Two plain steps, not a loop over a braced list: that list's storage would not survive
  // the suspension.
  bool up = true;
  for (;;) {
    std::shared_ptr<jw::Tween> tween = jw::Tweens::Scale(t, up ? kScale : 1.0f, kSeconds);
    tween->SetEase(jw::Ease::InOutSine);
    // A named wait: a temporary holding the tween would not live in the coroutine's frame.
    const jw::WaitWhile playing{[tween] { return tween->IsActive(); }};
    co_await playing;
    up = !up;
  }
}
