#include "tests/support/LayoutCheck.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace jw::test {
namespace {

constexpr float kSlack = 0.5f;  // pixels of rounding
constexpr float kMinTarget = 44.0f;  // CSS px, a control's short side (48 dp)
constexpr float kMinText = 12.0f;    // CSS px, the smallest text a player reads

std::string PathOf(const SceneObject* o) {
  std::string path = o->Name();
  for (const Transform* t = o->GetTransform().Parent(); t != nullptr; t = t->Parent()) {
    path = t->GetSceneObject()->Name() + "/" + path;
  }
  return path;
}

std::string Describe(const Rect& r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.width, r.height);
  return buf;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// w and h are the sides of the shared area, negative when the rectangles are apart. Both must
// exceed the slack, so neighbours that merely touch pass: spans 0 to 100 and 100 to 200 give w =
// 0.
bool Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > kSlack && h > kSlack;
}

bool IsAncestor(const SceneObject* a, const SceneObject* b) {
  for (const Transform* t = b->GetTransform().Parent(); t != nullptr; t = t->Parent()) {
    if (t->GetSceneObject() == a) return true;
  }
  return false;
}

// A Button is judged by IsInteractable alone: the `continue` keeps one that is switched off from
// counting through the pointer-down test, while another component on the same object still can.
bool TakesPointers(const SceneObject* o) {
  for (const auto& c : o->Components()) {
    if (c->IsDestroyRequested() || !c->Enabled()) continue;
    if (const auto* b = dynamic_cast<const Button*>(c.get())) {
      if (b->IsInteractable()) return true;
      continue;
    }
    if (dynamic_cast<const IPointerDownHandler*>(c.get()) != nullptr) return true;
  }
  return false;
}

// Where the text's ink lies inside its box, by its alignment; `scale` is screen pixels per
// unit of the text's own box.
Rect DrawnBox(const Text& text, const Rect& box, float scale) {
  // Preferred sizes are in canvas units and the box is in screen pixels, hence the scale. The cap
  // keeps the ink inside the box; text too large for it is reported separately in Look.
  const float w = std::min(text.PreferredWidth() * scale, box.width);
  const float h = std::min(text.PreferredHeight() * scale, box.height);
  // Alignment values run row by row with three columns each: 5 gives column 2 and row 1, the right
  // edge at middle height. Y grows upwards, so the lower row starts at box.y.
  const int a = static_cast<int>(text.Alignment());
  const int column = a % 3, row = a / 3;  // row 0 upper, 2 lower
  const float x = column == 0 ? box.x : column == 1 ? box.x + (box.width - w) * 0.5f : box.x + box.width - w;
  const float y = row == 2 ? box.y : row == 1 ? box.y + (box.height - h) * 0.5f : box.y + box.height - h;
  return {x, y, w, h};
}

struct Control {
  const SceneObject* object;
  Rect rect;
};

// Something drawn that must not be drawn over: a text's ink, or an icon (an image that takes no
// pointers: a coin, a star, a badge).
struct Mark {
  const SceneObject* object;
  Rect rect;
  bool text;
};

bool Related(const SceneObject* a, const SceneObject* b) { return a == b || IsAncestor(a, b) || IsAncestor(b, a); }

struct Walk {
  Rect safe;
  float cssPixel = 0.0f;  // screen pixels per CSS pixel; 0 where size rules do not apply
  std::vector<Control> controls;
  std::vector<Mark> marks;
  std::vector<Mark> images;  // the faces and panels (images that take pointers) drawn so far
  std::vector<std::string> problems;
  std::vector<std::pair<const SceneObject*, std::string>> texts;  // pending until nothing covers them

  void Visit(const Transform& t) {
    const SceneObject* o = t.GetSceneObject();
    if (!o->ActiveInHierarchy() || o->IsDestroyRequested()) return;
    // Returning skips the whole subtree, so both conditions are needed: an invisible group that
    // still blocks raycasts can cover other controls and has to be walked.
    if (CanvasGroup::EffectiveAlpha(o) <= 0.0f && !CanvasGroup::EffectiveBlocksRaycasts(o)) return;
    const RectTransform* rect = o->GetComponent<RectTransform>();
    if (rect != nullptr) Look(o, *rect);
    for (const Transform* child : t.Children()) Visit(*child);
  }

  void Look(const SceneObject* o, const RectTransform& rect) {
    const Rect world = rect.WorldRect();
    const bool blocksRaycasts = CanvasGroup::EffectiveBlocksRaycasts(o);
    bool coversAll = false;
    for (const Graphic* g : rect.Graphics()) {
      if (g->Enabled() && g->RaycastTarget() && blocksRaycasts && Inside(safe, world)) coversAll = true;
    }
    if (coversAll) {
      // Everything drawn so far lies under this one: only what comes after is reachable.
      controls.clear();
      texts.clear();
      problems.clear();
      marks.clear();
      images.clear();
    } else if (blocksRaycasts && TakesPointers(o)) {
      if (!Inside(world, safe)) problems.push_back(PathOf(o) + " " + Describe(world) + " leaves the safe area");
      for (const Control& c : controls) {
        if (Overlap(c.rect, world) && !IsAncestor(c.object, o) && !IsAncestor(o, c.object)) {
          problems.push_back(PathOf(o) + " " + Describe(world) + " overlaps " + PathOf(c.object) + " " +
                             Describe(c.rect));
        }
      }
      if (cssPixel > 0.0f && std::min(world.width, world.height) < kMinTarget * cssPixel - kSlack) {
        char buf[96];
        std::snprintf(buf, sizeof buf, " is %.0f CSS px on its short side, under %.0f",
                      std::min(world.width, world.height) / cssPixel, kMinTarget);
        problems.push_back(PathOf(o) + " " + Describe(world) + buf);
      }
      controls.push_back({o, world});
    }
    const Rect local = rect.GetRect();
    const float scale = local.height > 0.0f ? world.height / local.height : 1.0f;
    for (const Graphic* g : rect.Graphics()) {
      const Image* image = g->AsImage();
      if (image == nullptr || !image->Enabled() || image->GetColor().a <= 0.0f || coversAll) continue;
      if (CanvasGroup::EffectiveAlpha(o) <= 0.0f) continue;
      // A tutorial's pointing hand is meant to lie over what it points at.
      if (image->GetSprite() != nullptr && image->GetSprite()->name == "hand") continue;
      if (!image->RaycastTarget()) {
        AddMark({o, world, false});
        OverEdges({o, world, false});
        continue;
      }
      // A face laid over part of a text or an icon drawn before it.
      for (const Mark& m : marks) {
        if (Related(m.object, o) || !Overlap(m.rect, world) || Inside(m.rect, world)) continue;
        if (!m.text && Inside(world, m.rect)) continue;  // a face inside a ring or highlight
        problems.push_back(PathOf(o) + " " + Describe(world) + " is laid over part of " + PathOf(m.object) + " " +
                           Describe(m.rect));
      }
      images.push_back({o, world, false});
    }
    for (const Graphic* g : rect.Graphics()) {
      const Text* text = g->AsText();
      if (text == nullptr || !text->Enabled() || text->GetText().empty() || text->GetColor().a <= 0.0f) continue;
      if (CanvasGroup::EffectiveAlpha(o) <= 0.0f) continue;
      const Rect box = rect.GetRect();
      if (text->PreferredWidth() > box.width + kSlack || text->PreferredHeight() > box.height + kSlack) {
        char buf[160];
        std::snprintf(buf, sizeof buf, " \"%s\" needs %.0fx%.0f in a %.0fx%.0f box", text->GetText().c_str(),
                      text->PreferredWidth(), text->PreferredHeight(), box.width, box.height);
        texts.emplace_back(o, PathOf(o) + buf);
      }
      const Rect drawn = DrawnBox(*text, world, scale);
      if (!Inside(drawn, safe)) {
        texts.emplace_back(o, PathOf(o) + " \"" + text->GetText() + "\" " + Describe(drawn) + " leaves the safe area");
      }
      if (cssPixel > 0.0f && text->FontSize() * scale < kMinText * cssPixel - kSlack) {
        char buf[96];
        std::snprintf(buf, sizeof buf, " draws at %.1f CSS px, under %.0f", text->FontSize() * scale / cssPixel, kMinText);
        texts.emplace_back(o, PathOf(o) + " \"" + text->GetText() + "\"" + buf);
      }
      AddMark({o, drawn, true});
      OverEdges({o, drawn, true});
    }
  }

  // A text or an icon drawn over part of a face or panel laid before it (a button, a frame).
  void OverEdges(const Mark& m) {
    for (const Mark& under : images) {
      if (Related(under.object, m.object) || !Overlap(under.rect, m.rect) || Inside(m.rect, under.rect)) continue;
      problems.push_back(PathOf(m.object) + " " + Describe(m.rect) + " runs over the edge of " + PathOf(under.object) + " " +
                         Describe(under.rect));
    }
  }

  // Two marks may not overlap unless one lies inside the other's object.
  void AddMark(const Mark& m) {
    for (const Mark& other : marks) {
      if (Related(other.object, m.object) || !Overlap(other.rect, m.rect)) continue;
      // An icon may hold another mark wholly inside it (a highlight behind a label).
      if (!other.text && Inside(m.rect, other.rect)) continue;
      if (!m.text && Inside(other.rect, m.rect)) continue;
      problems.push_back(PathOf(m.object) + " " + Describe(m.rect) + " is drawn over " + PathOf(other.object) + " " +
                         Describe(other.rect));
    }
    marks.push_back(m);
  }
};

}  // namespace

std::vector<ScreenShape> EveryScreenShape() {
  struct Ratio {
    const char* name;
    int longSide;
  } ratios[] = {{"16:9", 1920}, {"19.5:9", 2340}, {"4:3", 1440}, {"21:9", 2520}};
  constexpr int kShort = 1080;
  // A notch (or camera hole and rounded corners) on one long edge's end, a home bar below.
  constexpr float kNotch = 132.0f, kHomeBar = 63.0f;
  std::vector<ScreenShape> shapes;
  for (const Ratio& r : ratios) {
    for (const bool portrait : {false, true}) {
      for (const bool notch : {false, true}) {
        ScreenShape s;
        s.width = portrait ? kShort : r.longSide;
        s.height = portrait ? r.longSide : kShort;
        s.name = std::string(r.name) + (portrait ? " portrait" : " landscape") + (notch ? " notched" : "");
        const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
        // With a notch, 1920 x 1080 landscape becomes {132, 63, 1656, 1017}, as the notch width is
        // taken off both ends; 1080 x 1920 portrait becomes {0, 63, 1080, 1725}, losing it at the
        // top only.
        if (!notch) s.safeArea = {0, 0, w, h};
        else if (portrait) s.safeArea = {0, kHomeBar, w, h - kHomeBar - kNotch};
        else s.safeArea = {kNotch, kHomeBar, w - 2 * kNotch, h - kHomeBar};
        shapes.push_back(s);
      }
    }
  }
  return shapes;
}

std::vector<ScreenShape> PhoneScreenShapes() {
  std::vector<ScreenShape> shapes;
  // 390 x 844 CSS pixels at a device pixel ratio of 3, with its notch and home bar.
  constexpr float kDpr = 3.0f;
  for (const bool portrait : {true, false}) {
    ScreenShape s;
    s.width = static_cast<int>((portrait ? 390 : 844) * kDpr);
    s.height = static_cast<int>((portrait ? 844 : 390) * kDpr);
    s.name = portrait ? "phone 390x844 portrait" : "phone 844x390 landscape";
    s.cssPixel = kDpr;
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    if (portrait) s.safeArea = {0, 34 * kDpr, w, h - (34 + 47) * kDpr};
    else s.safeArea = {47 * kDpr, 21 * kDpr, w - 2 * 47 * kDpr, h - 21 * kDpr};
    shapes.push_back(s);
  }
  return shapes;
}

bool TriangleOverlapsRect(Vector2 a, Vector2 b, Vector2 c, const Rect& rect, float slack) {
  const Vector2 corners[4] = {{rect.x + slack, rect.y + slack},
                              {rect.x + rect.width - slack, rect.y + slack},
                              {rect.x + rect.width - slack, rect.y + rect.height - slack},
                              {rect.x + slack, rect.y + rect.height - slack}};
  if (corners[0].x >= corners[2].x || corners[0].y >= corners[2].y) return false;
  const Vector2 tri[3] = {a, b, c};
  const auto separated = [&](Vector2 axis) {
    float t0 = 1e30f, t1 = -1e30f, r0 = 1e30f, r1 = -1e30f;
    for (const Vector2& p : tri) {
      const float d = p.x * axis.x + p.y * axis.y;
      t0 = std::min(t0, d);
      t1 = std::max(t1, d);
    }
    for (const Vector2& p : corners) {
      const float d = p.x * axis.x + p.y * axis.y;
      r0 = std::min(r0, d);
      r1 = std::max(r1, d);
    }
    return t1 <= r0 || r1 <= t0;
  };
  if (separated({1, 0}) || separated({0, 1})) return false;
  for (int i = 0; i < 3; ++i) {
    const Vector2 e = tri[(i + 1) % 3] - tri[i];
    if (e.x == 0.0f && e.y == 0.0f) continue;
    if (separated({-e.y, e.x})) return false;
  }
  return true;
}

static Walk WalkAll(const Rect& safeArea, float cssPixel) {
  UiSystem::Get().LayoutAll();
  // One walk over the canvases in draw order: a modal on a later canvas covers earlier ones.
  Walk walk;
  walk.safe = safeArea;
  walk.cssPixel = cssPixel;
  for (Canvas* canvas : UiSystem::Get().CanvasesInDrawOrder()) {
    if (!canvas->IsRootCanvas() || !canvas->Enabled() || !canvas->GetSceneObject()->ActiveInHierarchy()) continue;
    walk.Visit(canvas->GetTransform());
  }
  return walk;
}

std::vector<LaidOutControl> ReachableControls(const Rect& safeArea) {
  const Walk walk = WalkAll(safeArea, 0.0f);
  std::vector<LaidOutControl> out;
  for (const Control& c : walk.controls) out.push_back({PathOf(c.object), c.rect});
  return out;
}

std::vector<std::string> CheckLayout(const Rect& safeArea, float cssPixel) {
  const Walk walk = WalkAll(safeArea, cssPixel);
  std::vector<std::string> problems = walk.problems;
  for (const auto& [object, text] : walk.texts) problems.push_back(text);
  return problems;
}

}  // namespace jw::test
