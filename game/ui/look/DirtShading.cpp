/*
 * Describes the dirt look as three pieces of GLSL and the material values they read. The first
 * piece declares uniforms and helpers; the second reads the dirt mask and blends grime into the
 * surface before lighting; the third draws the reveal on the lit colour. They share variables:
 * `dirt` is set in the surface piece and read again after the light, so it must stay at that
 * piece's outer level. Names such as vWorld, vUv, n, albedo, gloss and kDetail are used but not
 * declared here, so the renderer has to supply them.
 */
#include "game/ui/look/DirtShading.h"

#include "game/model/cleaning/DirtMaterial.h"

namespace look {

// On High, `cover` is the weighted share of the four texels that hold dirt, and `amount` averages
// red over those alone, so dirt beside a clean texel keeps its strength. Halfway between a texel
// of 0.8 and a clean one, cover is 0.5 and amount 0.8; with grain at 0.5 the edge is 0.5 and dirt
// comes out at 0.4. The floor of 1e-3 avoids dividing by zero on clean ground. The kind comes from
// the dirtiest single texel, because blended codes name a wrong kind: mud (32) and lichen (96)
// would average to moss (64).
jw::LitSurface DirtShading() {
  // `film` is how far grime hides the surface: dirt of 0.325 covers half, and from 0.65 up it
  // covers fully. Metal and coat fade to 0 and opacity rises to 1 with it, so dirty glass turns
  // opaque. Wetness comes after that blend and so acts on grime too. At gloss 0.2, porous is 0.88
  // and a fully wet spot loses about 46 percent of its brightness; from gloss 0.75 up it loses
  // none.
  jw::LitSurface s;
  // DirtKindOf adds 0.5 before cutting to a whole number, so a blue byte about 15 off its code
  // still gives the right kind: 128 and 140 both give 4. KindColour multiplies each constant by
  // itself, a cheap step from display values to roughly linear ones (0.36 becomes 0.13). Low
  // leaves grain at 0.5, which makes the grain factor in the surface piece exactly 1.
  s.declarations = R"(
uniform sampler2D uDirtMask;
uniform sampler2D uWetMask;
uniform float uVisualIndicator;
uniform float uIndicatorStripes;
uniform vec3 uDirtColor;

float Hash(vec2 p) {
  p = fract(p * vec2(0.3183099, 0.3678794) + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * (p.x + p.y));
}
float Noise(vec2 x) {
  vec2 i = floor(x);
  vec2 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1, 0)), f.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), f.x), f.y);
}
// Where a point lies on its face's plane in world space (the two axes across the normal's
// largest one; the second is height on an upright face): 2D noise there costs half of 3D.
vec2 OnFace(vec3 p, vec3 normal) {
  vec3 a = abs(normal);
  return a.x > a.y && a.x > a.z ? p.zy : (a.y > a.z ? p.xz : p.xy);
}
// The mask's kind code (blue = kind x 32) to the kind: 0 grime, 1 mud, 2 moss, 3 lichen, 4 rust,
// 5 droppings, 6 graffiti, 7 seams.
int DirtKindOf(vec4 texel) { return int(texel.b * 255.0 / 32.0 + 0.5); }
// Each kind's own colour (linear), the grime of the part's own dirt colour.
vec3 KindColour(int kind) {
  if (kind == 1) return vec3(0.36, 0.25, 0.14) * vec3(0.36, 0.25, 0.14);
  if (kind == 2) return vec3(0.25, 0.35, 0.12) * vec3(0.25, 0.35, 0.12);
  if (kind == 3) return vec3(0.62, 0.66, 0.45) * vec3(0.62, 0.66, 0.45);
  if (kind == 4) return vec3(0.55, 0.25, 0.08) * vec3(0.55, 0.25, 0.08);
  if (kind == 5) return vec3(0.85, 0.84, 0.78) * vec3(0.85, 0.84, 0.78);
  if (kind == 6) return uDirtColor;
  if (kind == 7) return vec3(0.2, 0.18, 0.15) * vec3(0.2, 0.18, 0.15);
  return uDirtColor;
}
)";
  // The counted mask says where dirt is and how much; this decides how it looks. The edge of a
  // washed patch: on Medium and High four texels are read and blended with weights shifted by
  // noise, so the border is ragged and soft instead of the texel grid (the bytes stay as they
  // are: only the drawing changes). Low reads one bilinear tap and draws each kind flat; High
  // adds each kind's own detail.
  s.surface = R"(
  vec2 face = OnFace(vWorld, n);
  vec4 tap;
  float dirt;
  float grain = 0.5;
  if (kDetail == 0) {
    tap = texture(uDirtMask, vUv);
    dirt = clamp(tap.r, 0.0, 1.0);
  } else if (kDetail == 1) {
    // Medium: one filtered read at the wandering point, shaped by noise (the kind read there
    // too: near a border it may lean to grime, where the dirt fades anyway); a speckled grain.
    grain = Hash(floor(face * 90.0));
    float wander = Noise(face * 11.0) - 0.5;
    tap = texture(uDirtMask, vUv + vec2(wander, -wander) * 4.0 / vec2(textureSize(uDirtMask, 0)));
    dirt = clamp(tap.r, 0.0, 1.0) * smoothstep(0.1, 0.5, tap.r + (grain - 0.5) * 0.3);
  } else {
    ivec2 maskSize = textureSize(uDirtMask, 0);
    grain = Noise(face * 90.0);
    // The sample point wanders a few texels on a coarser noise: the border meanders.
    float wander = Noise(face * 11.0) - 0.5;
    vec2 t = vUv * vec2(maskSize) - 0.5 + vec2(wander, -wander) * 4.0 + (grain - 0.5) * 1.2;
    ivec2 c = ivec2(floor(t));
    vec2 f = fract(t);
    ivec2 hi = maskSize - 1;
    vec4 a = texelFetch(uDirtMask, clamp(c, ivec2(0), hi), 0);
    vec4 b = texelFetch(uDirtMask, clamp(c + ivec2(1, 0), ivec2(0), hi), 0);
    vec4 d = texelFetch(uDirtMask, clamp(c + ivec2(0, 1), ivec2(0), hi), 0);
    vec4 e = texelFetch(uDirtMask, clamp(c + ivec2(1, 1), ivec2(0), hi), 0);
    vec4 w = vec4((1.0 - f.x) * (1.0 - f.y), f.x * (1.0 - f.y), (1.0 - f.x) * f.y, f.x * f.y);
    vec4 red = vec4(a.r, b.r, d.r, e.r);
    vec4 has = step(vec4(0.002), red);
    float cover = dot(w, has);
    float amount = dot(w, red) / max(cover, 1e-3);
    // A ragged border: coverage through a noisy threshold, a little wider than a texel.
    float edge = smoothstep(0.32, 0.68, cover + (grain - 0.5) * 0.45);
    dirt = clamp(amount, 0.0, 1.0) * edge;
    tap = a;
    if (b.r > tap.r) tap = b;
    if (d.r > tap.r) tap = d;
    if (e.r > tap.r) tap = e;
  }
  int kind = DirtKindOf(tap);
  vec3 grimeColour = KindColour(kind);
  float grimeGloss = kind == 6 ? 0.55 : (kind == 7 ? 0.35 : (kind == 5 ? 0.25 : 0.06));
  float look = kind == 6 ? 0.0 : 1.0;
  if (kDetail >= 2) {
    // Each kind's own detail, on High, from one noise stretched per kind: mud in clots, moss in
    // cushions, rust and grime in streaks running down, lichen in crusts, droppings with a heart.
    vec2 stretch = kind == 1 ? vec2(22.0, 40.0) : (kind == 2 ? vec2(45.0) : (kind == 4 ? vec2(60.0, 4.0) : vec2(40.0, 3.0)));
    float detail = Noise(face * stretch);
    vec3 shade = vec3(mix(0.7, 1.2, detail * 0.6 + grain * 0.4));                            // grime
    if (kind == 1) shade = vec3(mix(1.15, 0.6, smoothstep(0.45, 0.75, detail)));               // mud
    if (kind == 2) shade = mix(vec3(0.6), vec3(1.5, 1.4, 0.7), detail);                        // moss
    if (kind == 3) shade = vec3(mix(0.7, 1.15, smoothstep(0.3, 0.7, grain)));                  // lichen
    if (kind == 4) shade = mix(vec3(1.35, 1.1, 0.9), vec3(0.45), detail);                      // rust
    if (kind >= 5) shade = vec3(1.0);
    grimeColour *= shade;
    if (kind == 5) grimeColour = mix(grimeColour, vec3(0.012, 0.01, 0.008), smoothstep(0.55, 0.95, dirt) * 0.6);
    if (kind == 1) grimeGloss = mix(0.08, 0.3, smoothstep(0.45, 0.75, detail));
    if (kind == 2) grimeGloss = 0.02;
    if (kind == 4) grimeGloss = 0.12;
  }
  // Fine grain over everything but paint; thin dirt lets the surface show through.
  // Grime takes on a little of what it covers, and sits darker than its nominal colour.
  vec3 grime = mix(albedo * 0.2, grimeColour, 0.8) * 0.3 * mix(1.0, 0.8 + 0.4 * grain, look);
  float film = smoothstep(0.0, 0.65, dirt);
  surface = mix(albedo, grime, film);
  gloss = mix(gloss, grimeGloss, film);
  metal = mix(metal, 0.0, film);
  coat = mix(coat, 0.0, film);
  opacity = mix(opacity, 1.0, film);
  // Just sprayed: wet surfaces go darker where porous and shinier (glass and chrome barely
  // change). Not on Low, which keeps to one texture read.
  if (kDetail > 0) {
    float wet = texture(uWetMask, vUv).r;
    float porous = clamp(1.2 - 1.6 * gloss, 0.0, 1.0);  // paint and plastic hardly soak, concrete does
    surface *= 1.0 - wet * 0.6 * porous * porous;
    gloss = mix(gloss, max(gloss, 0.9), wet);
  }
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
  // The uniform names must match the declarations above letter for letter; the dirtmaterial keys
  // are the material's side of each pair.
  s.textures = {{"uDirtMask", dirtmaterial::kMask}, {"uWetMask", dirtmaterial::kWet}};
  // At 0 the indicator skips the reveal. Dirt times indicator is doubled, so full dirt reaches the
  // strongest reveal at 0.5, and clean pixels stay unchanged at any value. A stripes value of 0
  // fixes `stripe` at 0.6, an even tint with a blend of 0.7, instead of bands that switch between
  // 0.4 and 0.9.
  s.floats = {{"uVisualIndicator", dirtmaterial::kHighlight, 0.0f}, {"uIndicatorStripes", dirtmaterial::kRevealStripes, 1.0f}};
  // Colours both plain grime and graffiti, kinds 0 and 6 in KindColour.
  s.colours = {{"uDirtColor", dirtmaterial::kColour, jw::Color{0.34f, 0.27f, 0.19f, 1.0f}}};
  return s;
}

}  // namespace look
