// Layers are numbers 0..31 carried by scene objects (SceneObject::Layer()); a layer mask is a
// bit set of layers. Built-in layer names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water", 5 "UI"; others can be named with SetLayerName (process-wide, set at start-up).
// The default ray-cast mask hits every layer except 2 ("Ignore Raycast").
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace jw {

struct LayerMask {
  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int bits) : value(bits) {}  // NOLINT: masks convert from plain ints
  constexpr operator int() const { return value; }

  static constexpr int AllLayers = ~0;
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;

  static constexpr LayerMask FromLayer(int layer) { return LayerMask(layer >= 0 && layer < 32 ? (1 << layer) : 0); }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }

  // Mask of the named layers; unknown names add nothing.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  // -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed layer.
  static std::string LayerToName(int layer);
  static void SetLayerName(int layer, std::string name);
};

}  // namespace jw
