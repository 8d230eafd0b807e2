/*
 * Builds a ribbon's triangles afresh for each eye position. AppendRibbon walks the line in equal
 * fractions of t, takes the centre from PointAt and the width from WidthAt, and joins each pair of
 * edge points to the previous pair. It changes nothing in the component and only appends to the
 * caller's list.
 */
#include "engine/render/StreamRibbon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace jw {

void StreamRibbon::OnEnable() { Engine::Get().Service<RenderWorld>().Add(this); }
void StreamRibbon::OnDisable() { Engine::Get().Service<RenderWorld>().Remove(this); }

float StreamRibbon::WidthAt(float t) const {
  // The exponent's floor matters at t = 0: pow(0, 0) is 1 and would give the start the end's
  // width.
  const float k = std::pow(std::clamp(t, 0.0f, 1.0f), std::max(0.05f, taperPower));
  return startWidth + (endWidth - startWidth) * k;
}

Vector3 StreamRibbon::PointAt(float t) const {
  // 4t(1 - t) is 0 at both ends and 1 in the middle, so a sag of 0.2 lowers the point at t = 0.25
  // by 0.15.
  return Vector3::LerpUnclamped(start, end, t) + Vector3::Down() * (sag * 4.0f * t * (1.0f - t));
}

void StreamRibbon::AppendRibbon(Vector3 eye, std::vector<EffectVertex>& out) const {
  const float length = (end - start).Magnitude();
  if (!(length > 0.001f)) return;
  const int n = std::clamp(segments, 1, 64);
  const bool fan = spreadAxis.SqrMagnitude() > 1e-8f;
  const float kind = style == Style::Core ? EffectVertex::StreamCore : EffectVertex::StreamMist;
  // The side vector at fraction t: across the fan, or square to the line and to the eye.
  const auto side = [&](float t, Vector3 along) {
    Vector3 s = fan ? Vector3::ProjectOnPlane(spreadAxis, along) : Vector3::Cross(along, eye - PointAt(t));
    // When the line runs along the spread axis or straight at the eye, the side vector vanishes;
    // any direction square to the line serves, taken from an axis not nearly parallel to it.
    if (s.SqrMagnitude() < 1e-10f) s = Vector3::Cross(along, std::fabs(along.y) < 0.9f ? Vector3::Up() : Vector3::Right());
    return s.Normalized();
  };
  const auto vertex = [&](Vector3 p, float u, float t) {
    EffectVertex v;
    v.position = p;
    v.u = u;
    v.v = t * length;
    v.color = color;
    // With fadeOut 0.2, alpha is halved at t = 0.9 and reaches 0 at the end.
    if (fadeOut > 0.0f && t > 1.0f - fadeOut) v.color.a *= std::max(0.0f, (1.0f - t) / fadeOut);
    v.kind = kind;
    v.additive = additive;
    v.detail = detail;
    v.fade = t;
    return v;
  };
  Vector3 prevL{}, prevR{};
  float prevT = 0.0f;
  for (int i = 0; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float dt = 0.5f / static_cast<float>(n);
    // The direction comes from points half a segment either side, clamped at the ends, so it
    // follows the sag.
    const Vector3 along = (PointAt(std::min(1.0f, t + dt)) - PointAt(std::max(0.0f, t - dt))).Normalized();
    const Vector3 p = PointAt(t);
    const Vector3 half = side(t, along) * (WidthAt(t) * 0.5f);
    const Vector3 l = p - half, r = p + half;
    if (i > 0) {
      for (const EffectVertex& v : {vertex(prevL, 0.0f, prevT), vertex(l, 0.0f, t), vertex(r, 1.0f, t), vertex(prevL, 0.0f, prevT),
                                    vertex(r, 1.0f, t), vertex(prevR, 1.0f, prevT)}) {
        out.push_back(v);
      }
    }
    prevL = l;
    prevR = r;
    prevT = t;
  }
}

}  // namespace jw
