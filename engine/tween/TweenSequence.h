// A timeline of tweens and callbacks played as one tween. Append puts a tween after everything
// so far, Join runs it alongside the last appended one, Insert places it at a time; callbacks
// run when the timeline first passes their time (forward only, once per loop). Each nested
// tween captures its start value when the timeline reaches it. Nested tweens belong to the
// sequence: the manager does not drive them and Kill by target leaves them alone.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace jw {

class TweenSequence : public Tween {
 public:
  TweenSequence() : Tween(0.0f) { SetEase(Ease::Linear); }

  TweenSequence& Append(const TweenPtr& t);
  TweenSequence& Join(const TweenPtr& t);
  TweenSequence& Insert(float atTime, const TweenPtr& t);
  TweenSequence& AppendCallback(std::function<void()> f);
  TweenSequence& InsertCallback(float atTime, std::function<void()> f);
  TweenSequence& AppendInterval(float seconds);

  size_t ItemCount() const { return items.size(); }
  void Rewind() override;

 protected:
  void ApplyLocal(float localTime, int loopIndex, bool forward) override;

 private:
  struct Item {
    float at = 0.0f;
    float length = 0.0f;
    TweenPtr tween;                 // or
    std::function<void()> callback;
  };
  void Add(float at, const TweenPtr& t);

  std::vector<Item> items;
  float lastAppendAt = 0.0f;
  float cursor = -1.0f;  // timeline position last shown; -1 before the first step
};

}  // namespace jw
