#include "engine/platform/Haptics.h"

#include "engine/core/Engine.h"

namespace jw {

Haptics& Haptics::Get() { return Engine::Get().Service<Haptics>(); }

void Haptics::Pulse(HapticImpact impact) {
  if (!enabled) return;
  ++pulses;
  if (device) device->Pulse(impact);
}

}  // namespace jw
