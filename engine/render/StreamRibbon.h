// A stream drawn as a ribbon from `start` to `end` (world space, set every frame by whoever
// aims it): it widens from startWidth to endWidth along the way (t^taperPower), sags by `sag`
// at its middle, fades out over its last `fadeOut` of length, and either turns to face the camera round its own line or, with a spreadAxis,
// lies flat across that axis (a fan). Style chooses the shading: a bright moving core or a
// soft mist. The backend turns it into triangles each frame (AppendRibbon, with the eye) and
// draws them with the particles. Enabled ribbons on active objects are listed in the
// RenderWorld service.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/EffectGeometry.h"

namespace jw {

class StreamRibbon : public Component {
 public:
  enum class Style { Core, Mist };

  Vector3 start{};
  Vector3 end{0.0f, 0.0f, 1.0f};
  float startWidth = 0.01f;
  float endWidth = 0.04f;
  float taperPower = 1.0f;
  float sag = 0.0f;          // metres the middle hangs below the straight line
  Vector3 spreadAxis{};      // zero: faces the camera; else lies flat across this axis
  Style style = Style::Core;
  Color color = Color::White();
  float additive = 0.3f;     // 0 blends over what is behind, 1 adds its light
  float detail = 6.0f;       // cycles of moving detail per metre along the stream
  int segments = 12;
  float fadeOut = 0.0f;      // fraction of the length at the end over which it fades away

  // Width at fraction `t` (0 at the start, 1 at the end).
  float WidthAt(float t) const;
  // Point on the stream's line (with its sag) at fraction `t`.
  Vector3 PointAt(float t) const;
  // The ribbon as seen from `eye`: segments x 2 triangles appended to `out`. Nothing for a
  // stream shorter than a millimetre.
  void AppendRibbon(Vector3 eye, std::vector<EffectVertex>& out) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace jw
