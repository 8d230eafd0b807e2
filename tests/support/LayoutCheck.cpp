/*
 * Turns the laid-out canvases into a list of layout problems. CheckLayout has the UI system lay
 * everything out, then sends a single Walk over the root canvases; Visit goes down each hierarchy,
 * parents before children, and hands every rectangle to Look. Look collects controls, problems and
 * texts, and drops all of them when it meets a graphic that covers the safe area. The result
 * therefore depends on visiting objects in the order they are drawn. EveryScreenShape only
 * describes the shapes; applying one to the engine is left to the caller.
 */
#include "tests/support/LayoutCheck.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace jw::test {
namespace {

constexpr float kSlack = 0.5f;  // pixels of rounding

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

// Where the text's ink lies inside its box, by its alignment.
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

struct Walk {
  Rect safe;
  float scale = 1.0f;  // screen pixels per canvas unit
  std::vector<Control> controls;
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
      // Here the safe area is the inner rectangle: the graphic must contain it, not lie within it.
      if (g->Enabled() && g->RaycastTarget() && blocksRaycasts && Inside(safe, world)) coversAll = true;
    }
    if (coversAll) {
      // Everything drawn so far lies under this one: only what comes after is reachable.
      controls.clear();
      texts.clear();
      problems.clear();
    } else if (blocksRaycasts && TakesPointers(o)) {
      if (!Inside(world, safe)) problems.push_back(PathOf(o) + " " + Describe(world) + " leaves the safe area");
      for (const Control& c : controls) {
        if (Overlap(c.rect, world) && !IsAncestor(c.object, o) && !IsAncestor(o, c.object)) {
          problems.push_back(PathOf(o) + " " + Describe(world) + " overlaps " + PathOf(c.object) + " " +
                             Describe(c.rect));
        }
      }
      // Added after the loop, so a control is not compared with itself and each pair is checked
      // once, by whichever is visited later.
      controls.push_back({o, world});
    }
    // Runs after the lists were cleared, so a covering object's own text is still checked.
    for (const Graphic* g : rect.Graphics()) {
      const Text* text = g->AsText();
      if (text == nullptr || !text->Enabled() || text->GetText().empty() || text->GetColor().a <= 0.0f) continue;
      if (CanvasGroup::EffectiveAlpha(o) <= 0.0f) continue;
      // The local rectangle, not `world`, because the preferred sizes are in canvas units as well.
      const Rect box = rect.GetRect();
      if (text->PreferredWidth() > box.width + kSlack || text->PreferredHeight() > box.height + kSlack) {
        char buf[160];
        // snprintf cuts the message at 159 characters, so a long text shortens the report instead
        // of overrunning the buffer.
        std::snprintf(buf, sizeof buf, " \"%s\" needs %.0fx%.0f in a %.0fx%.0f box", text->GetText().c_str(),
                      text->PreferredWidth(), text->PreferredHeight(), box.width, box.height);
        texts.emplace_back(o, PathOf(o) + buf);
      }
      const Rect drawn = DrawnBox(*text, world, scale);
      if (!Inside(drawn, safe)) {
        texts.emplace_back(o, PathOf(o) + " \"" + text->GetText() + "\" " + Describe(drawn) + " leaves the safe area");
      }
    }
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

std::vector<std::string> CheckLayout(const Rect& safeArea) {
  // Brings the rectangles up to date with changes made since the last frame, before any is read.
  UiSystem::Get().LayoutAll();
  // One walk over the canvases in draw order: a modal on a later canvas covers earlier ones.
  Walk walk;
  walk.safe = safeArea;
  for (Canvas* canvas : UiSystem::Get().CanvasesInDrawOrder()) {
    // Nested canvases are left out here because Visit reaches them through their root; taking them
    // again would check their controls twice.
    if (!canvas->IsRootCanvas() || !canvas->Enabled() || !canvas->GetSceneObject()->ActiveInHierarchy()) continue;
    walk.scale = canvas->ScaleFactor();
    walk.Visit(canvas->GetTransform());
  }
  std::vector<std::string> problems = walk.problems;
  // Texts can be added only now, since until the last canvas is walked a later cover may still
  // drop them.
  for (const auto& [object, text] : walk.texts) problems.push_back(text);
  return problems;
}

}  // namespace jw::test
