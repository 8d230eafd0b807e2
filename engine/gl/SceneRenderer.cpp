/*
 * Draws the world's cameras, lowest depth first, into whichever framebuffer the caller has bound.
 * For each one it sorts visible meshes into an opaque and a translucent list, renders a shadow map
 * from the opaque one, then draws opaque meshes, sky, translucent meshes and streams in that
 * order. Lit programs come in tiers, one per shading level, compiled on first use and kept; list
 * items point into the current tier, so the tier is chosen before the lists are filled.
 * DrawIsolated reuses the same lists and lit programs for pictures of a few meshes without shadows
 * or sky.
 */
#include "engine/gl/SceneRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/gl/SceneShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"

namespace jw {
namespace {

// Water materials get no lit program: AddItems leaves their item's lit pointer null, and the draw
// loops take that null as the sign for water.
bool IsWater(const Material& m) {
  const std::string& s = m.ShaderName();
  return s == "Water" || s == "Splash";
}

// Water counts as translucent whatever its alpha, so the opaque list holds no item with a null lit
// pointer. The alpha limit leaves room for rounding: 0.9995 still draws as opaque, 0.99 is
// blended.
bool IsTranslucent(const Material& m) { return IsWater(m) || m.ShaderName() == "Transparent" || m.BaseColor().a < 0.999f; }

// Authored colours are sRGB; the lit shader works in linear light.
float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// The scale is applied after the conversion and alpha is left alone. A sun channel of 0.5 becomes
// about 0.214, then about 0.47 with a scale of 2.2; a channel of 1 ends at 2.2, so results may
// exceed 1.
Color ToLinear(Color c, float scale = 1.0f) { return {ToLinear(c.r) * scale, ToLinear(c.g) * scale, ToLinear(c.b) * scale, c.a}; }

// The filters must be set: GL's default minifying filter expects mipmaps, and with a single level
// the texture would be incomplete. The new texture stays bound to the active unit.
GLuint SolidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  GLuint t = 0;
  const uint8_t px[4] = {r, g, b, a};
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return t;
}

void SetColor3(GLint loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }

// The sun and the sky in linear light, scaled so the tone map's shoulder keeps the authored
// palette about where it was before: sunlit paint near its own colour, highlights rolling off.
constexpr float kSunIntensity = 2.2f;
constexpr float kAmbientIntensity = 1.2f;
constexpr float kSkyReflection = 1.0f;
constexpr float kExposure = 0.72f;

// The inverse transpose keeps normals perpendicular to their surface under uneven scale: a model
// stretched by 2 along x multiplies the normal's x by 0.5. Lengths change too, and a scale of zero
// on an axis has no inverse.
glm::mat3 NormalMatrix(const Matrix4x4& model) { return glm::transpose(glm::inverse(glm::mat3(model.m))); }

}  // namespace

// Needs the GL context still current. Textures need no zero check because glDeleteTextures ignores
// the name 0.
SceneRenderer::~SceneRenderer() {
  if (emptyVao != 0) glDeleteVertexArrays(1, &emptyVao);
  if (shadowFbo != 0) glDeleteFramebuffers(1, &shadowFbo);
  GLuint t[3] = {whiteTexture, blackTexture, shadowTexture};
  glDeleteTextures(3, t);
}

// The locations are stored in the order of the surface's own lists, so index i in lit.textures,
// lit.floats and lit.colours belongs to entry i of the surface. DrawLit relies on that pairing,
// and on the surface copied here.
bool SceneRenderer::BuildLit(LitProgram& lit, const std::string& name, const LitSurface* surface, int shading, std::string& error) {
  if (surface != nullptr) lit.surface = *surface;
  if (!lit.program.Build(name, shaders::kLitVertex, shaders::LitFragment(surface, shading), error)) return false;
  for (const auto& t : lit.surface.textures) lit.textures.push_back(lit.program.Uniform(t.uniform.c_str()));
  for (const auto& f : lit.surface.floats) lit.floats.push_back(lit.program.Uniform(f.uniform.c_str()));
  for (const auto& c : lit.surface.colours) lit.colours.push_back(lit.program.Uniform(c.uniform.c_str()));
  return true;
}

// A shader name with no registered surface falls back to the plain lit program. The pointer
// belongs to the current tier.
SceneRenderer::LitProgram* SceneRenderer::LitFor(const Material& m) {
  const auto it = tier->surfaced.find(m.ShaderName());
  return it != tier->surfaced.end() ? it->second.get() : &tier->plain;
}

// Compiles the plain program and one per surface registered at this moment. The tier is published
// at the end, so a failed compile leaves the current tier and the stored ones as they were.
bool SceneRenderer::BuildTier(int shading, std::string& error) {
  auto t = std::make_unique<LitTier>();
  t->shading = shading;
  const std::string suffix = " (shading " + std::to_string(shading) + ")";
  if (!BuildLit(t->plain, "lit" + suffix, nullptr, shading, error)) return false;
  for (const auto& [shaderName, surface] : ShaderRegistry::LitSurfaces()) {
    auto lit = std::make_unique<LitProgram>();
    if (!BuildLit(*lit, "lit " + shaderName + suffix, &surface, shading, error)) return false;
    t->surfaced[shaderName] = std::move(lit);
  }
  // Taken before the move; handing over the unique_ptr does not move the tier itself, so the raw
  // pointer stays good.
  tier = t.get();
  tiers[shading] = std::move(t);
  return true;
}

// The first frame at a new shading level pays for compiling its programs; later switches are a
// lookup. If compiling fails, the error is logged and drawing goes on with the previous tier.
void SceneRenderer::UseTier(int shading) {
  if (tier != nullptr && tier->shading == shading) return;
  const auto it = tiers.find(shading);
  if (it != tiers.end()) {
    tier = it->second.get();
    return;
  }
  LitTier* kept = tier;
  std::string error;
  if (!BuildTier(shading, error)) {
    Log::Error("Renderer: " + error);
    tier = kept;
  }
}

// Stops at the first program that fails, with its message in error. The tier built here is what
// LitFor and UseTier's fallback depend on.
bool SceneRenderer::Init(std::string& error, int shading) {
  if (!BuildTier(shading, error)) return false;
  if (!water.Build("water", shaders::kLitVertex, shaders::kWaterFragment, error)) return false;
  if (!depth.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment, error)) return false;
  if (!sky.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
  if (!streams.Init(error)) return false;
  // DrawSky sets up no vertex attributes, but a core profile context still refuses to draw without
  // a vertex array bound.
  glGenVertexArrays(1, &emptyVao);
  // White replaces a missing base map and black a missing surface texture in DrawLit.
  whiteTexture = SolidTexture(255, 255, 255, 255);
  blackTexture = SolidTexture(0, 0, 0, 255);
  return true;
}

GLuint SceneRenderer::TextureOr(const std::shared_ptr<Texture2D>& tex, GLuint fallback) {
  return tex ? textureCache.Get(tex) : fallback;
}

// Appends one item per material slot; the caller clears the lists. Slots beyond the last submesh
// draw that submesh again: with 2 submeshes and 3 materials, the slots use submeshes 0, 1 and 1.
// With fewer materials than submeshes, the remaining submeshes are not drawn.
void SceneRenderer::AddItems(MeshRenderer* mr, Vector3 eye) {
  const GlMesh* gm = meshCache.Get(mr->GetMesh());
  if (gm == nullptr) return;
  const auto& materials = mr->DrawnMaterials();
  if (materials.empty()) return;
  const Mesh& mesh = *mr->GetMesh();
  const int subCount = mesh.SubMeshCount();
  // Measured to the centre of the whole renderer's bounds, so all its slots share one sort
  // distance.
  const float distance = (mr->WorldBounds().Center() - eye).Magnitude();
  for (size_t slot = 0; slot < materials.size(); ++slot) {
    Material* m = materials[slot].get();
    if (m == nullptr) continue;
    const SubMesh sm = mesh.GetSubMesh(std::min(static_cast<int>(slot), subCount - 1));
    const bool translucentItem = IsTranslucent(*m);
    DrawItem item{mr, gm, m, IsWater(*m) ? nullptr : LitFor(*m), static_cast<GLsizei>(sm.indexStart),
                  static_cast<GLsizei>(sm.indexCount), distance};
    if (item.count <= 0) continue;
    (translucentItem ? translucent : opaque).push_back(item);
  }
}

// Refills both lists for one camera, so the previous camera's items are gone after this call.
void SceneRenderer::Collect(const Camera& camera, Vector3 eye) {
  opaque.clear();
  translucent.clear();
  const auto& renderers = world->Renderers();
  for (Renderer* r : renderers) {
    auto* mr = dynamic_cast<MeshRenderer*>(r);
    if (mr == nullptr || !mr->IsVisible()) continue;
    const int layer = mr->GetSceneObject()->Layer();
    // The mask has one bit per layer: an object on layer 5 is kept when bit 32 is set.
    if ((camera.CullingMask() & (1 << layer)) == 0) continue;
    AddItems(mr, eye);
  }
  // Blending depends on order, so the farthest item must come first.
  std::sort(translucent.begin(), translucent.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  // Opaque ones near to far: the depth test then skips shading what is hidden (a software
  // rasteriser shades every pixel it does not skip), and the room comes last.
  std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
}

// Uniform values belong to a program, so each program of the tier gets its own copy here, once per
// camera. DrawLit then sends just what differs between items. The call leaves the last program in
// use and texture unit 1 active.
void SceneRenderer::SetLitFrameUniforms(Vector3 eye, bool shadows, float skyVisible, float roomLight) {
  const Vector3 sun = lighting.sunDirection.Normalized();
  const auto set = [&](LitProgram* lp) {
    GlProgram& lit = lp->program;
    lit.Use();
    glUniform3f(lit.Uniform("uLightDir"), sun.x, sun.y, sun.z);
    SetColor3(lit.Uniform("uLightColor"), ToLinear(lighting.sunColor, kSunIntensity));
    SetColor3(lit.Uniform("uAmbientSky"), ToLinear(lighting.ambientSky, kAmbientIntensity));
    SetColor3(lit.Uniform("uAmbientGround"), ToLinear(lighting.ambientGround, kAmbientIntensity));
    SetColor3(lit.Uniform("uSkyZenith"), ToLinear(lighting.skyZenith, kSkyReflection));
    SetColor3(lit.Uniform("uSkyHorizon"), ToLinear(lighting.skyHorizon, kSkyReflection));
    glUniform1f(lit.Uniform("uExposure"), kExposure);
    glUniform1f(lit.Uniform("uSkyVisible"), skyVisible);
    glUniform1f(lit.Uniform("uRoomLight"), roomLight);
    glUniform3f(lit.Uniform("uCameraPos"), eye.x, eye.y, eye.z);
    glUniform1i(lit.Uniform("uShadows"), shadows ? 1 : 0);
    // The width of one shadow texel in texture coordinates, 1/1024 for a 1024 map; zero until a
    // map has been made, which avoids dividing by zero.
    glUniform1f(lit.Uniform("uShadowTexel"), shadowSize > 0 ? 1.0f / static_cast<float>(shadowSize) : 0.0f);
    glUniformMatrix4fv(lit.Uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj.Data());
    glUniform1i(lit.Uniform("uBaseMap"), 0);
    glUniform1i(lit.Uniform("uShadowMap"), 1);
    // The surface's textures take the units from 2 on.
    for (size_t i = 0; i < lp->textures.size(); ++i) glUniform1i(lp->textures[i], static_cast<GLint>(2 + i));
  };
  set(&tier->plain);
  for (auto& [shaderName, lit] : tier->surfaced) set(lit.get());
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadowTexture : 0);
}

// Items are ordered by distance, not by program, so the check saves a switch just between
// neighbours that share one. It starts at null because the program left in use by earlier calls is
// not known here.
void SceneRenderer::DrawOpaque(const Matrix4x4& viewProj) {
  const LitProgram* current = nullptr;
  for (const DrawItem& item : opaque) {
    if (item.lit != current) {
      item.lit->program.Use();
      current = item.lit;
    }
    DrawLit(item, viewProj);
  }
}

// Needs Init done and the destination framebuffer bound. Opaque items stay unsorted here, since
// the depth test gives the same picture in any order.
void SceneRenderer::DrawIsolated(const std::vector<MeshRenderer*>& renderers, const Matrix4x4& viewProj, Vector3 eye, int width,
                                 int height) {
  opaque.clear();
  translucent.clear();
  for (MeshRenderer* r : renderers) AddItems(r, eye);
  std::sort(translucent.begin(), translucent.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  glViewport(0, 0, width, height);
  // Alpha 0 marks pixels no mesh covers, so the result can be laid over something else.
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  // glClear obeys the depth mask, so with depth writes off the old depth would survive.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  // DrawLit reads global values through world, and this may run before any Draw has set it.
  world = &Engine::Get().Service<RenderWorld>();
  // A studio shot: what the paint reflects is a dim room, not the sky, so colours stay true.
  SetLitFrameUniforms(eye, false, 0.0f, 0.4f);
  DrawOpaque(viewProj);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that it adds up as coverage: 0.5 over an empty pixel gives 0.5,
  // and another 0.5 over that gives 0.75. Using the source alpha for both would store 0.25 for the
  // first. Colour over an empty pixel ends up multiplied by its alpha.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const DrawItem& item : translucent) {
    // Water is left out of isolated pictures; its program's uniforms are not set on this path.
    if (item.lit == nullptr) continue;
    item.lit->program.Use();
    DrawLit(item, viewProj);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
}

// Must follow Collect, whose opaque list supplies the casters; translucent items cast nothing. The
// map covers a box 14 units wide around focus, so at 1024 texels each one spans about 0.014 units.
void SceneRenderer::DrawShadowMap(const QualityProfile& quality, Vector3 focus) {
  // Cleared first so that an early return makes Draw light this camera without shadows.
  shadowsReady = false;
  if (!quality.shadows || quality.shadowMapSize <= 0) return;
  // Before (re)making the shadow target, which binds it: the frame's own target comes back after.
  GLint previousFbo = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFbo);
  // Storage is remade when the size changes; the texture and framebuffer names are reused.
  if (shadowSize != quality.shadowMapSize) {
    if (shadowFbo == 0) glGenFramebuffers(1, &shadowFbo);
    if (shadowTexture == 0) glGenTextures(1, &shadowTexture);
    shadowSize = quality.shadowMapSize;
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now returns the result of a depth comparison instead of the stored depth, which is
    // what a shadow sampler in the shader needs.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    // The framebuffer has no colour attachment, so both its draw and read buffers are set to none.
    // This state is kept by the framebuffer and need not be repeated per frame.
    glDrawBuffers(0, nullptr);
    glReadBuffer(GL_NONE);
  }
  const Vector3 dir = lighting.sunDirection.Normalized();
  constexpr float kRadius = 7.0f;
  // The eye sits 25 units back along the light's direction. Within about 18 degrees of vertical,
  // Up is nearly parallel to the view and gives no stable roll, so Forward replaces it.
  const Matrix4x4 view = Matrix4x4::LookAtView(focus - dir * 25.0f, Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.95f ? Vector3::Forward() : Vector3::Up()));
  // Near 0.5 and far 60 from an eye 25 units back cover 24.5 units before the focus and 35 beyond
  // it.
  const Matrix4x4 proj{glm::orthoLH_NO(-kRadius, kRadius, -kRadius, kRadius, 0.5f, 60.0f)};
  lightViewProj = proj * view;

  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, shadowSize, shadowSize);
  // Relies on depth writes being on, which Draw ensures before its first camera and after each
  // one.
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths slightly away from the light, more on steep slopes, so lit surfaces do
  // not shadow themselves.
  glPolygonOffset(1.5f, 2.0f);
  depth.Use();
  glUniformMatrix4fv(depth.Uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj.Data());
  for (const DrawItem& item : opaque) {
    // Rooms and floors would shade everything inside them; object-sized meshes cast.
    const Vector3 size = item.renderer->WorldBounds().Size();
    // The longest side of the world bounds decides: 6 units still casts, 7 x 1 x 1 does not.
    if (std::max({size.x, size.y, size.z}) > 6.0f) continue;
    glUniformMatrix4fv(depth.Uniform("uModel"), 1, GL_FALSE, item.renderer->GetTransform().LocalToWorldMatrix().Data());
    glBindVertexArray(item.mesh->vao);
    // GL wants a byte offset, and indices are 4 bytes each: a submesh starting at index 36 begins
    // at byte 144.
    glDrawElements(GL_TRIANGLES, item.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<uintptr_t>(item.first) * 4));
    ++stats.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  shadowsReady = true;
}

// Runs after the opaque meshes so the depth test can reject sky behind them. GL_LEQUAL lets a
// fragment at the cleared depth of 1 pass, which GL_LESS would refuse. Depth writes and GL_LESS
// are restored for what follows.
void SceneRenderer::DrawSky(const Matrix4x4& viewProj) {
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  sky.Use();
  glUniformMatrix4fv(sky.Uniform("uInvViewProj"), 1, GL_FALSE, viewProj.Inverse().Data());
  // These colours go in as authored, while the lit programs receive the zenith and horizon through
  // ToLinear.
  SetColor3(sky.Uniform("uZenith"), lighting.skyZenith);
  SetColor3(sky.Uniform("uHorizon"), lighting.skyHorizon);
  SetColor3(sky.Uniform("uGround"), lighting.skyGround);
  const Vector3 d = lighting.sunDirection.Normalized();
  glUniform3f(sky.Uniform("uSunDir"), d.x, d.y, d.z);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// The caller must already have the item's program in use, its frame uniforms set and world
// assigned.
void SceneRenderer::DrawLit(const DrawItem& item, const Matrix4x4& viewProj) {
  const Material& m = *item.material;
  GlProgram& lit = item.lit->program;
  const Matrix4x4& model = item.renderer->GetTransform().LocalToWorldMatrix();
  glUniformMatrix4fv(lit.Uniform("uModel"), 1, GL_FALSE, model.Data());
  glUniformMatrix4fv(lit.Uniform("uViewProj"), 1, GL_FALSE, viewProj.Data());
  const glm::mat3 nm = NormalMatrix(model);
  glUniformMatrix3fv(lit.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(nm));
  const Color base = ToLinear(m.BaseColor());
  glUniform4f(lit.Uniform("uBaseColor"), base.r, base.g, base.b, base.a);
  SetColor3(lit.Uniform("uEmission"), m.GetColor("_EmissionColor", Color::Black()));
  // _Smoothness wins over _Glossiness; with neither, the value is 0.5.
  glUniform1f(lit.Uniform("uSmoothness"), m.GetFloat("_Smoothness", m.GetFloat("_Glossiness", 0.5f)));
  glUniform1f(lit.Uniform("uMetallic"), m.GetFloat("_Metallic", 0.0f));
  glUniform1f(lit.Uniform("uClearCoat"), m.GetFloat("_ClearCoat", 0.0f));
  std::shared_ptr<Texture2D> baseMap = m.GetTexture("_MainTex");
  if (!baseMap) baseMap = m.GetTexture("_BaseMap");
  glActiveTexture(GL_TEXTURE0);
  // TextureOr runs before the bind and may upload pixels, so the unit is selected first and the
  // bind here settles what it holds.
  glBindTexture(GL_TEXTURE_2D, TextureOr(baseMap, whiteTexture));
  const LitSurface& surface = item.lit->surface;
  for (size_t i = 0; i < surface.textures.size(); ++i) {
    // Matches the sampler units 2 + i assigned in SetLitFrameUniforms.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE2 + i));
    glBindTexture(GL_TEXTURE_2D, TextureOr(m.GetTexture(surface.textures[i].property), blackTexture));
  }
  for (size_t i = 0; i < surface.floats.size(); ++i) {
    const LitSurface::Float& f = surface.floats[i];
    // The material's own value comes first, then the world's global of the same name, then the
    // surface's fallback.
    glUniform1f(item.lit->floats[i], m.GetFloat(f.property, world->GlobalFloat(f.property, f.fallback)));
  }
  for (size_t i = 0; i < surface.colours.size(); ++i) {
    SetColor3(item.lit->colours[i], ToLinear(m.GetColor(surface.colours[i].property, surface.colours[i].fallback)));
  }
  glBindVertexArray(item.mesh->vao);
  glDrawElements(GL_TRIANGLES, item.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<uintptr_t>(item.first) * 4));
  ++stats.drawCalls;
  ++stats.meshesDrawn;
}

// Expects the water program in use. Its frame values, eye and time, are sent with each item
// because SetLitFrameUniforms covers the lit programs alone.
void SceneRenderer::DrawWater(const DrawItem& item, const Matrix4x4& viewProj, Vector3 eye, float time) {
  const Material& m = *item.material;
  const Matrix4x4& model = item.renderer->GetTransform().LocalToWorldMatrix();
  glUniformMatrix4fv(water.Uniform("uModel"), 1, GL_FALSE, model.Data());
  glUniformMatrix4fv(water.Uniform("uViewProj"), 1, GL_FALSE, viewProj.Data());
  const glm::mat3 nm = NormalMatrix(model);
  glUniformMatrix3fv(water.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(nm));
  Color base = m.GetColor("_BaseColor", Color{0.72f, 0.86f, 1.0f, 0.7f});
  glUniform4f(water.Uniform("uBaseColor"), base.r, base.g, base.b, base.a);
  SetColor3(water.Uniform("uEmission"), m.GetColor("_EmissionColor", Color::Black()));
  glUniform3f(water.Uniform("uCameraPos"), eye.x, eye.y, eye.z);
  glUniform1f(water.Uniform("uTime"), time);
  glBindVertexArray(item.mesh->vao);
  glDrawElements(GL_TRIANGLES, item.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<uintptr_t>(item.first) * 4));
  ++stats.drawCalls;
  ++stats.meshesDrawn;
}

void SceneRenderer::Draw(int width, int height, const QualityProfile& quality, float time) {
  stats = {};
  world = &Engine::Get().Service<RenderWorld>();
  UseTier(quality.shading);
  std::vector<Camera*> cameras = Engine::Get().Service<RenderWorld>().Cameras();
  // Later cameras draw over earlier ones; cameras of equal depth keep the order the world lists
  // them in.
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->Depth() < b->Depth(); });
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  if (cameras.empty()) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  for (size_t ci = 0; ci < cameras.size(); ++ci) {
    Camera& camera = *cameras[ci];
    if (!camera.IsActiveAndEnabled()) continue;
    ++stats.cameras;
    const Vector3 eye = camera.GetTransform().Position();
    const Matrix4x4 viewProj = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    const auto collectStart = std::chrono::steady_clock::now();
    Collect(camera, eye);
    stats.prepareSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - collectStart).count();
    // Centred 3 units ahead of the eye, so most of the map falls in front of the camera. It puts
    // back the framebuffer and viewport that the clear below needs.
    DrawShadowMap(quality, eye + camera.GetTransform().Forward() * 3.0f);

    const Color bg = camera.BackgroundColor();
    switch (camera.ClearFlags()) {
      case CameraClearFlags::Skybox:
      case CameraClearFlags::SolidColor:
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::Depth:
        // Keeps the picture of earlier cameras but forgets their depth, so this camera's meshes
        // draw on top of it.
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::Nothing:
        break;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Meshes are clockwise seen from the front; many authored parts are seen from inside
    // (rooms) too, so both sides draw and the shader flips the normal of back faces.
    glDisable(GL_CULL_FACE);
    // Our left-handed meshes are clockwise seen from the front (Mesh.h); GL's default is CCW.
    glFrontFace(GL_CW);

    SetLitFrameUniforms(eye, shadowsReady, world->GlobalFloat(RenderWorld::kSkyVisible, 1.0f), 1.0f);
    DrawOpaque(viewProj);

    if (camera.ClearFlags() == CameraClearFlags::Skybox) DrawSky(viewProj);

    // Glass and water, back to front over everything opaque.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on, so opaque meshes still hide what is behind them, but translucent
    // surfaces do not block one another.
    glDepthMask(GL_FALSE);
    const GlProgram* current = nullptr;
    for (const DrawItem& item : translucent) {
      GlProgram& program = item.lit != nullptr ? item.lit->program : water;
      if (&program != current) {
        program.Use();
        current = &program;
      }
      if (item.lit != nullptr) {
        DrawLit(item, viewProj);
      } else {
        DrawWater(item, viewProj, eye, time);
      }
    }
    // Drawn while blending is on and depth writes are off, after the sorted items, so streams are
    // not sorted among glass and water.
    stats.particles += streams.Draw(camera, viewProj, time);
    stats.drawCalls += streams.DrawCalls();
    stats.prepareSeconds += streams.PrepareSeconds();
    // The next camera's shadow and depth clears have no effect unless depth writes are back on.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
}

}  // namespace jw
