/*
 * GLSL text for the lit, water, depth and sky passes, kept as strings until a program is built
 * from them. Only the lit fragment shader is assembled at run time: LitFragment joins its pieces
 * round an optional surface, and the pieces share one main(), so a local declared in one is read
 * by name in the next. The water fragment declares the same inputs that the lit vertex shader
 * writes, so the two link together. The depth vertex shader applies the same light matrix to the
 * same world position as the lit one, which is what makes the shadow comparison meaningful.
 */
#include "engine/gl/SceneShaders.h"

namespace jw::shaders {

// Normals have a matrix of their own because a model matrix with uneven scale would tilt them off
// the surface. vNormal is not normalised here: interpolation across a triangle shortens it anyway,
// so the fragment shaders do it. vLight keeps its w for the divide in Shadow().
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLight;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  vLight = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

// The lit surface, physically based: a metallic/roughness material (GGX distribution, a fast
// Smith visibility, Schlick Fresnel, Lambert diffuse) lit in linear light by the sun and a
// hemisphere of sky and ground, which metal and glass also reflect; an optional clear coat (a
// second, smooth lobe: car paint, lacquer); filmic tone mapping (the ACES fit) and sRGB out.
// kDetail, a constant of each compiled variant, picks the cost: 0 Lambert with the ambient as
// its reflection, 1 GGX, 2 GGX with the clear coat and the shadow map. A constant, not a uniform:
// a software rasteriser runs both sides of a branch, so each level gets only its own code.
// A registered LitSurface is spliced in (engine/render/ShaderRegistry.h says where and what is
// in scope). Uniform colours arrive linear (the renderer converts them); maps are sRGB.
const char* const kLitFragmentHead = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLight;
uniform vec4 uBaseColor;
uniform sampler2D uBaseMap;
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uEmission;
uniform float uSmoothness;
uniform float uMetallic;
uniform float uClearCoat;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uCameraPos;
uniform int uShadows;
uniform float uShadowTexel;
uniform float uExposure;
uniform float uSkyVisible;
uniform float uRoomLight;
out vec4 fragColor;
)";

// Helpers for the lighting piece. Shadow() maps light clip space to 0 .. 1 and treats whatever
// lies outside the map as lit, so the map's edge casts no dark border. Its bias grows as the
// surface turns from the sun, against self-shadowing: 0.0008 face on, 0.00125 at dot(n, l) = 0.5,
// 0.0025 edge on. Environment() widens the blend at the horizon with roughness, from 0.04 either
// side of level to 0.54. The 1e-4 floor in VisibilitySmith() keeps grazing angles from dividing by
// zero.
const char* const kLitFragmentShadow = R"(
float Shadow(vec3 n, vec3 l) {
  if (kDetail < 2 || uShadows == 0) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = max(0.0025 * (1.0 - dot(n, l)), 0.0008);
  // Each tap is itself a bilinear 2x2 comparison: four of them on a rotated grid a texel and a
  // half out give a soft penumbra without banding.
  vec2 o = vec2(1.5, 0.5) * uShadowTexel;
  float s = texture(uShadowMap, vec3(p.xy + o, p.z - bias)) + texture(uShadowMap, vec3(p.xy - o, p.z - bias)) +
            texture(uShadowMap, vec3(p.xy + vec2(-o.y, o.x), p.z - bias)) + texture(uShadowMap, vec3(p.xy + vec2(o.y, -o.x), p.z - bias));
  return s * 0.25;
}
// What the sky and the ground give along direction d, sharp (roughness 0) to diffuse (1).
vec3 Environment(vec3 d, float roughness) {
  float up = d.y;
  // Under a roof the "sky" is the room's light: brighter level with the eye (walls), dim above.
  vec3 room = uAmbientSky * mix(3.0, 1.2, clamp(up, 0.0, 1.0)) * uRoomLight;
  vec3 sky = mix(room, mix(uSkyHorizon, uSkyZenith, sqrt(clamp(up, 0.0, 1.0))), uSkyVisible);
  // The ground as lit by the sun and the sky, a little darker straight down.
  vec3 ground = uAmbientGround * mix(2.5, 1.5, clamp(-up * 3.0, 0.0, 1.0));
  vec3 sharp = mix(ground, sky, smoothstep(-0.04 - roughness * 0.5, 0.04 + roughness * 0.5, up));
  vec3 diffuse = mix(uAmbientGround, uAmbientSky, up * 0.5 + 0.5);
  return mix(sharp, diffuse, roughness * roughness);
}
// The split-sum's BRDF term for a hemisphere, in Karis's analytic fit.
vec3 EnvBrdf(vec3 f0, float roughness, float nv) {
  vec4 r = roughness * vec4(-1.0, -0.0275, -0.572, 0.022) + vec4(1.0, 0.0425, 1.04, -0.04);
  float a004 = min(r.x * r.x, exp2(-9.28 * nv)) * r.x + r.y;
  vec2 ab = vec2(-1.04, 1.04) * a004 + r.zw;
  return f0 * ab.x + ab.y;
}
float DistributionGgx(float nh, float a) {
  float a2 = a * a;
  float d = nh * nh * (a2 - 1.0) + 1.0;
  return a2 / (3.14159265 * d * d);
}
// Hammon's approximation of the height-correlated Smith term (already over 4 nl nv).
float VisibilitySmith(float nl, float nv, float a) { return 0.5 / max(mix(2.0 * nl * nv, nl + nv, a), 1e-4); }
float Pow5(float x) {
  float x2 = x * x;
  return x2 * x2 * x;
}
vec3 Aces(vec3 x) { return clamp(x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0); }
)";

// Opens main(), which the tail closes. Back faces get a flipped normal so that both sides of a
// thin sheet are lit. Squaring the map is a cheap sRGB decode: a texel of 0.5 becomes 0.25, near
// the exact 0.214. The locals surface, gloss, metal, coat and opacity are the ones a spliced
// surface can change, since the lighting reads them afterwards; albedo remains as the unchanged
// starting colour.
const char* const kLitFragmentStart = R"(
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  // Only High reads the base map (a texture read fewer a pixel below it).
  vec3 map = kDetail > 1 ? texture(uBaseMap, vUv).rgb : vec3(1.0);
  vec3 albedo = uBaseColor.rgb * map * map;
  vec3 surface = albedo;
  float gloss = uSmoothness;
  float metal = uMetallic;
  float coat = uClearCoat;
  float opacity = uBaseColor.a;
)";

// Roughness stops at 0.03 because at 0 the GGX term would be 0/0 in the middle of the highlight.
// Diffuse light leaves out Lambert's 1/pi, so the sun's specular is multiplied by pi to stay in
// proportion. At detail 0, f0 * metal gives metal back the colour its missing diffuse would cost
// it; otherwise it would look nearly black. Alpha example: opacity 0.2 with reflectance 0.5 gives
// 0.2 + 0.8 * 0.5 = 0.6, and dividing by 0.6 cancels the factor that straight-alpha blending
// applies later, so the reflection is not dimmed.
const char* const kLitFragmentLight = R"(
  vec3 l = normalize(-uLightDir);
  vec3 v = normalize(uCameraPos - vWorld);
  float nl = max(dot(n, l), 0.0);
  float nv = max(dot(n, v), 1e-3);
  float shadow = Shadow(n, l);
  float rough = clamp(1.0 - gloss, 0.03, 1.0);
  vec3 f0 = mix(vec3(0.04), surface, metal);
  vec3 diffuseColor = surface * (1.0 - metal);
  vec3 irradiance = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 r = reflect(-v, n);
  vec3 diffuseLight;
  vec3 specularLight;
  float reflectance;
  if (kDetail == 0) {
    // Lambert with a rough guess of the reflection: no specular lobe.
    float fresnel = (1.0 - nv) * (1.0 - nv);
    vec3 sheen = mix(f0, vec3(0.5 * gloss), fresnel * gloss);
    diffuseLight = (diffuseColor + f0 * metal) * (irradiance + uLightColor * nl * shadow);
    specularLight = sheen * irradiance;
    reflectance = max(max(sheen.r, sheen.g), sheen.b);
  } else {
    vec3 h = normalize(l + v);
    float nh = max(dot(n, h), 0.0);
    float vh = max(dot(v, h), 0.0);
    float a = rough * rough;
    vec3 fresnel = f0 + (1.0 - f0) * Pow5(1.0 - vh);
    vec3 envSpec = EnvBrdf(f0, rough, nv);
    diffuseLight = diffuseColor * ((1.0 - fresnel) * uLightColor * (nl * shadow) + irradiance);
    specularLight = fresnel * (DistributionGgx(nh, a) * VisibilitySmith(nl, nv, a) * 3.14159265 * nl * shadow) * uLightColor +
                    envSpec * Environment(r, rough);
    reflectance = max(max(envSpec.r, envSpec.g), envSpec.b);
    if (kDetail >= 2 && coat > 0.0) {
      // The clear coat: a smooth dielectric lobe over the base, which it dims by what it reflects.
      float fc = (0.04 + 0.96 * Pow5(1.0 - nv)) * coat;
      float coatSpec = DistributionGgx(nh, 0.0036) * VisibilitySmith(nl, nv, 0.06) * 3.14159265 * nl * shadow;
      diffuseLight *= 1.0 - fc;
      specularLight = specularLight * (1.0 - fc) + (uLightColor * coatSpec + Environment(r, 0.03)) * fc;
      reflectance = max(reflectance, fc);
    }
  }
  // Glass: its tint weighs by its opacity, what it reflects shows whole (blended over what is behind).
  float alpha = clamp(opacity + (1.0 - opacity) * reflectance, 0.0, 1.0);
  vec3 color = (diffuseLight * opacity + specularLight) / max(alpha, 1e-3);
  color += uEmission * 0.45;
  color = Aces(color * uExposure);
  // sRGB out (below High a square root: a near gamma at a fraction of the cost).
  color = kDetail > 1 ? pow(color, vec3(1.0 / 2.2)) : sqrt(color);
)";

// Closes the main() opened in kLitFragmentStart. It writes color and alpha as they stand, so
// whatever a surface's afterLight code leaves in them is the output.
const char* const kLitFragmentTail = R"(
  fragColor = vec4(color, alpha);
}
)";

// Returns the whole fragment source as text; a null surface gives the plain shader. The order is
// fixed by GLSL, where a name must be declared before it is used.
std::string LitFragment(const LitSurface* surface, int detail) {
  // First, because the helpers and both halves of main() test kDetail.
  std::string s = "const int kDetail = " + std::to_string(detail) + ";\n";
  s += kLitFragmentHead;
  // After the head, so these declarations can use its uniforms and inputs, but before the helpers,
  // so they cannot call Shadow() or Environment(). The code spliced inside main() can.
  if (surface != nullptr) s += surface->declarations;
  s += kLitFragmentShadow;
  s += kLitFragmentStart;
  if (surface != nullptr) s += surface->surface;
  s += kLitFragmentLight;
  // Runs after tone mapping and gamma, so it works on display-encoded colour, not on linear light.
  if (surface != nullptr) s += surface->afterLight;
  s += kLitFragmentTail;
  return s;
}

// The water jet and splash: pale blue, translucent, with streaks running along the jet.
const char* const kWaterFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLight;
uniform vec4 uBaseColor;
uniform vec3 uCameraPos;
uniform float uTime;
uniform vec3 uEmission;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uCameraPos - vWorld);
  float facing = abs(dot(n, v));
  float streak = 0.5 + 0.5 * sin(vUv.y * 60.0 - uTime * 40.0 + sin(vUv.x * 25.0) * 2.0);
  float foam = 0.5 + 0.5 * sin(vUv.y * 23.0 - uTime * 28.0 + vUv.x * 9.0);
  vec3 color = mix(uBaseColor.rgb, vec3(1.0), 0.35 * streak + 0.25 * foam) + uEmission * 0.3;
  float alpha = uBaseColor.a * (0.55 + 0.45 * streak) * mix(0.35, 1.0, facing);
  fragColor = vec4(color, clamp(alpha, 0.0, 1.0));
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

// The depth comes from the rasteriser, since gl_FragDepth is left alone; the colour carries no
// information.
const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// One triangle that covers the screen, made from the vertex number alone: 0, 1 and 2 give (-1,-1),
// (3,-1) and (-1,3). It needs a draw of three vertices and no attributes. The depth of 0.9999 lies
// just inside the far plane, so it still passes a less-than test against a buffer cleared to 1.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
out vec4 fragColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec4 near = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec3 d = normalize(far.xyz / far.w - near.xyz / near.w);
  vec3 sky = mix(uHorizon, uZenith, pow(clamp(d.y, 0.0, 1.0), 0.6));
  vec3 color = d.y >= 0.0 ? sky : mix(uHorizon * 0.9, uGround, clamp(-d.y * 4.0, 0.0, 1.0));
  float sun = pow(max(dot(d, normalize(-uSunDir)), 0.0), 400.0);
  fragColor = vec4(color + vec3(1.0, 0.95, 0.8) * sun, 1.0);
}
)";



}  // namespace jw::shaders
