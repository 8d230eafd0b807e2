// Per-engine state of the interface: the enabled canvases, the safe-area override, the text
// measurer and the event system. Created on first use (a Canvas creates it when it awakes);
// from then on, at the start of every frame (early hook), it fits the root canvases to the
// screen, lays out their trees and routes the frame's pointer events.
//
// Reach it with UiSystem::Get() (the current engine's).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextMeasure.h"

namespace jw {

class Canvas;
class SceneObject;

class UiSystem {
 public:
  UiSystem();

  static UiSystem& Get();

  // Canvases in draw order: sortingOrder, then the order they were enabled.
  std::vector<Canvas*> CanvasesInDrawOrder() const;
  const std::vector<Canvas*>& Canvases() const { return canvases; }
  void Add(Canvas* c);
  void Remove(Canvas* c);

  EventSystem& Events() { return events; }
  const EventSystem& Events() const { return events; }

  const TextMeasurer& Measurer() const { return *measurer; }
  // None restores the default metric.
  void SetMeasurer(std::shared_ptr<TextMeasurer> m);

  std::optional<Rect> SafeAreaOverride() const { return safeArea; }
  void SetSafeAreaOverride(std::optional<Rect> area) { safeArea = area; }

  // Fits canvases and lays out their active trees (also run by the early hook and before
  // drawing); an inactive sub-tree is laid out when it is read or shown.
  void LayoutAll();
  // The early hook's work: layout, then this frame's pointer events.
  void EarlyUpdate();

 private:
  std::vector<Canvas*> canvases;
  EventSystem events;
  std::shared_ptr<TextMeasurer> measurer = std::make_shared<DefaultTextMeasurer>();
  std::optional<Rect> safeArea;
};

}  // namespace jw
