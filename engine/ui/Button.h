// A pressable button: click listeners run when a press and release land on it while it is
// interactable (its own flag and every canvas group above it). Its target image is what the
// button looks like; menus swap that image's sprite (selected / unselected looks). While held
// or disabled the target image is tinted.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerEvents.h"

namespace jw {

class Image;

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  Event<> onClick;

  ListenerId AddListener(std::function<void()> listener) { return onClick.Subscribe(std::move(listener)); }
  void RemoveAllListeners() { onClick.Clear(); }

  bool Interactable() const { return interactable; }
  void SetInteractable(bool v);
  // Own flag, active object, enabled component and no canvas group above saying no.
  bool IsInteractable() const;

  // The image the button shows; by default the Image on the button's own object.
  Image* TargetGraphic() const;
  void SetTargetGraphic(Image* image);
  Image* GetImage() const { return TargetGraphic(); }

  bool IsPressed() const { return pressCount > 0; }

  // Runs the click as a landed press and release would (tests, keyboard and gamepad focus).
  void Click();

  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void UpdateTint();

  bool interactable = true;
  int pressCount = 0;
  Handle<Image> targetGraphic;
  bool targetSet = false;
};

}  // namespace jw
