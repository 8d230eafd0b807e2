#include "engine/tween/TweenSequence.h"

#include <algorithm>

namespace jw {

namespace {
// A nested endless tween would never let the timeline move on: it plays one loop.
float LengthOf(const Tween& t) {
  const float full = t.FullDuration();
  return t.Delay() + (full < 0.0f ? t.Duration() : full);
}
}  // namespace

void TweenSequence::Add(float at, const TweenPtr& t) {
  if (!t) return;
  t->MarkNested();
  Item item;
  item.at = at < 0.0f ? 0.0f : at;
  item.length = LengthOf(*t);
  item.tween = t;
  // Stable by time, so items at the same time keep the order they were added in.
  const auto pos = std::upper_bound(items.begin(), items.end(), item.at, [](float v, const Item& i) { return v < i.at; });
  items.insert(pos, std::move(item));
  duration = std::max(duration, at + LengthOf(*t));
}

TweenSequence& TweenSequence::Append(const TweenPtr& t) {
  lastAppendAt = duration;
  Add(duration, t);
  return *this;
}

TweenSequence& TweenSequence::Join(const TweenPtr& t) {
  Add(lastAppendAt, t);
  return *this;
}

TweenSequence& TweenSequence::Insert(float atTime, const TweenPtr& t) {
  Add(atTime, t);
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> f) { return InsertCallback(duration, std::move(f)); }

TweenSequence& TweenSequence::InsertCallback(float atTime, std::function<void()> f) {
  Item item;
  item.at = atTime < 0.0f ? 0.0f : atTime;
  item.callback = std::move(f);
  const auto pos = std::upper_bound(items.begin(), items.end(), item.at, [](float v, const Item& i) { return v < i.at; });
  items.insert(pos, std::move(item));
  duration = std::max(duration, item.at);
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  if (seconds > 0.0f) duration += seconds;
  return *this;
}

void TweenSequence::Rewind() {
  // Back to the start in reverse order, so earlier tweens of the same target win.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->tween && it->tween->StartupDone() && it->tween->TargetAlive()) it->tween->Goto(0.0f, false);
  }
  cursor = -1.0f;
}

void TweenSequence::ApplyLocal(float localTime, int loopIndex, bool) {
  // A yoyo sequence plays its timeline backwards on odd loops.
  const bool mirrored = loopType == LoopType::Yoyo && (loopIndex % 2) == 1;
  const float to = mirrored ? duration - localTime : localTime;
  const float from = cursor;
  // Copy: a callback may append to or kill this sequence.
  const std::vector<Item> snapshot = items;
  if (to >= from) {
    cursor = to;
    for (const Item& item : snapshot) {
      if (IsActive() == false) return;
      if (item.callback) {
        if (item.at > from && item.at <= to) item.callback();
        continue;
      }
      if (to < item.at || from > item.at + item.length) continue;
      if (!item.tween->TargetAlive()) continue;
      const float inner = std::min(to - item.at, item.length) - item.tween->Delay();
      if (inner < 0.0f && !item.tween->StartupDone()) continue;
      item.tween->Goto(std::max(inner, 0.0f), true);
    }
  } else {
    cursor = to;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
      if (IsActive() == false) return;
      if (it->callback || !it->tween->StartupDone() || !it->tween->TargetAlive()) continue;
      if (from < it->at || to > it->at + it->length) continue;
      const float inner = std::clamp(to - it->at, 0.0f, it->length) - it->tween->Delay();
      it->tween->Goto(std::max(inner, 0.0f), false);
    }
  }
}

}  // namespace jw
