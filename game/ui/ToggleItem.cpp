/*
 * Snaps the knob and recolours the background at once, skipping whichever part is unset.
 */
#include "game/ui/ToggleItem.h"

void ToggleItem::ToggleButton(bool _state) {
  if (jw::RectTransform* knob = toggle.Get()) knob->SetAnchoredPosition(_state ? onPosition : offPosition);
  if (jw::Image* bg = background.Get()) bg->SetColor(_state ? onBackground : offBackground);
}
