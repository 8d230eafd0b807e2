#include "engine/gl/SceneShaders.h"

namespace jw::shaders {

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

// The lit surface: a material's base colour and map with its smoothness, or a registered
// LitSurface spliced in (engine/render/ShaderRegistry.h says where and what is in scope).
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
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform int uShadows;
uniform int uSpecular;
uniform float uShadowTexel;
out vec4 fragColor;
)";

const char* const kLitFragmentShadow = R"(
float Shadow(vec3 n, vec3 l) {
  if (uShadows == 0) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = max(0.0025 * (1.0 - dot(n, l)), 0.0008);
  float s = 0.0;
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      s += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z - bias));
    }
  }
  return s / 9.0;
}
)";

const char* const kLitFragmentStart = R"(
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 albedo = uBaseColor.rgb * texture(uBaseMap, vUv).rgb;
  vec3 surface = albedo;
  float gloss = uSmoothness;
)";

const char* const kLitFragmentLight = R"(
  vec3 l = normalize(-uLightDir);
  float ndl = max(dot(n, l), 0.0);
  float shadow = Shadow(n, l);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 color = surface * (ambient + uLightColor * ndl * shadow);
  if (uSpecular != 0) {
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 h = normalize(l + v);
    float specular = pow(max(dot(n, h), 0.0), mix(8.0, 90.0, gloss)) * gloss;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 4.0) * gloss * 0.25;
    color += uLightColor * specular * shadow * 0.7 + ambient * rim;
  }
)";

const char* const kLitFragmentTail = R"(
  color += uEmission * 0.45;
  fragColor = vec4(color, uBaseColor.a);
}
)";

std::string LitFragment(const LitSurface* surface) {
  std::string s = kLitFragmentHead;
  if (surface != nullptr) s += surface->declarations;
  s += kLitFragmentShadow;
  s += kLitFragmentStart;
  if (surface != nullptr) s += surface->surface;
  s += kLitFragmentLight;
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

const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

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

const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vUv * 2.0 - 1.0);
  float a = smoothstep(1.0, 0.25, r) * vColor.a;
  if (a <= 0.003) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

}  // namespace jw::shaders
