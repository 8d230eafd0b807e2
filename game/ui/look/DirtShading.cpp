#include "game/ui/look/DirtShading.h"

#include "game/model/cleaning/DirtMaterial.h"

namespace look {

jw::LitSurface DirtShading() {
  jw::LitSurface s;
  s.declarations = R"(
uniform sampler2D uDirtMask;
uniform float uVisualIndicator;
uniform float uIndicatorStripes;
uniform vec3 uDirtColor;

float Hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float Noise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x), mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x), mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y),
             f.z);
}
)";
  s.surface = R"(
  float dirt = clamp(texture(uDirtMask, vUv).r, 0.0, 1.0);
  float grain = 0.55 * Noise(vWorld * 14.0) + 0.45 * Noise(vWorld * 47.0);
  // Grime is matte and darker than most paints: a washed spot comes out brighter and glossier.
  vec3 grime = mix(albedo * 0.3, uDirtColor, 0.55) * (0.6 + 0.4 * grain);
  surface = mix(albedo, grime, dirt);
  gloss = mix(uSmoothness, 0.04, dirt);
)";
  // The reveal: a brightness lift plus stripes (or a plain tint), dirty pixels only.
  s.afterLight = R"(
  if (uVisualIndicator > 0.0) {
    float stripe = uIndicatorStripes != 0.0 ? step(0.5, fract(dot(vWorld, vec3(5.0, 5.0, 3.5)))) : 0.6;
    float k = clamp(dirt * uVisualIndicator * 2.0, 0.0, 1.0);
    vec3 glow = vec3(1.0, 0.93, 0.6) * mix(0.55, 1.15, stripe);
    color = mix(color, glow, k * mix(0.4, 0.9, stripe));
  }
)";
  s.textures = {{"uDirtMask", dirtmaterial::kMask}};
  s.floats = {{"uVisualIndicator", dirtmaterial::kHighlight, 0.0f}, {"uIndicatorStripes", dirtmaterial::kRevealStripes, 1.0f}};
  s.colours = {{"uDirtColor", dirtmaterial::kColour, jw::Color{0.34f, 0.27f, 0.19f, 1.0f}}};
  return s;
}

}  // namespace look
