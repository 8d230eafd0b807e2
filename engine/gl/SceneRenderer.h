// Draws the 3D world of the engine's RenderWorld for each enabled camera (by depth): sky or
// clear colour, lit opaque meshes, then translucent meshes (glass, water and splash) back to
// front, then the stream ribbons and particles (StreamPass). On quality levels with shadows a
// directional shadow map is drawn first; only object-sized meshes cast (rooms would shade
// everything).
// Materials: shader "Water" or "Splash" draws as water; anything else lit (physically based,
// SceneShaders.cpp), with the surface registered for its shader name (ShaderRegistry) when
// there is one, blended after the opaque ones when its base alpha is below 1 or its shader is
// "Transparent"; the surfaces are built into their programs at Init. Properties read:
// "_BaseColor" (sRGB, alpha the opacity), "_MainTex"/"_BaseMap", "_EmissionColor",
// "_Smoothness", "_Metallic", "_ClearCoat" (0 .. 1; MaterialPresets.h names good values), and
// those the surface names.
#pragma once

#include "engine/gl/GlApi.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/GlMeshCache.h"
#include "engine/gl/GlProgram.h"
#include "engine/gl/GlTextureCache.h"
#include "engine/gl/Quality.h"
#include "engine/gl/StreamPass.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/ShaderRegistry.h"

namespace jw {

class Camera;
class MeshRenderer;
class Material;

struct LightingSettings {
  Vector3 sunDirection{0.35f, -1.0f, 0.55f};  // direction the light travels
  Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
  Color ambientSky{0.42f, 0.46f, 0.52f, 1.0f};
  Color ambientGround{0.24f, 0.22f, 0.2f, 1.0f};
  Color skyZenith{0.30f, 0.52f, 0.86f, 1.0f};
  Color skyHorizon{0.78f, 0.86f, 0.95f, 1.0f};
  Color skyGround{0.36f, 0.34f, 0.31f, 1.0f};
};

struct SceneStats {
  int drawCalls = 0;
  int meshesDrawn = 0;
  int particles = 0;
  int cameras = 0;
  double prepareSeconds = 0.0;  // collecting and sorting what to draw (no GL calls)
};

class SceneRenderer {
 public:
  SceneRenderer(GlTextureCache& textures, GlMeshCache& meshes) : textureCache(textures), meshCache(meshes) {}
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Builds the programs, the lit ones for `shading` (QualityProfile::shading); another level's
  // lit programs are built the first time a frame asks for them.
  bool Init(std::string& error, int shading = 2);
  // Draws every camera into the bound framebuffer of `width` x `height` pixels.
  void Draw(int width, int height, const QualityProfile& quality, float time);

  // Draws only `renderers` (lit, no shadows) into the bound framebuffer, cleared to
  // transparent: thumbnails of models.
  void DrawIsolated(const std::vector<MeshRenderer*>& renderers, const Matrix4x4& viewProj, Vector3 eye, int width, int height);

  LightingSettings& Lighting() { return lighting; }
  const SceneStats& Stats() const { return stats; }

 private:
  // The lit program of one surface (none: the plain one), with its bindings' uniforms.
  struct LitProgram {
    GlProgram program;
    LitSurface surface;                            // empty for the plain one
    std::vector<GLint> textures, floats, colours;  // locations, in the surface's order
  };
  struct DrawItem {
    MeshRenderer* renderer;
    const GlMesh* mesh;
    Material* material;
    LitProgram* lit;  // lit items (opaque and glass); none for water
    GLsizei first;
    GLsizei count;
    float distance;
  };
  // The lit programs of one shading cost: the plain one and one per registered surface.
  struct LitTier {
    int shading = 2;
    LitProgram plain;
    std::map<std::string, std::unique_ptr<LitProgram>> surfaced;  // by shader name
  };
  bool BuildLit(LitProgram& lit, const std::string& name, const LitSurface* surface, int shading, std::string& error);
  bool BuildTier(int shading, std::string& error);
  // Makes `shading`'s programs current (built on first use; kept on the last good ones when
  // they fail to build).
  void UseTier(int shading);
  LitProgram* LitFor(const Material& m);
  void DrawOpaque(const Matrix4x4& viewProj);
  void Collect(const Camera& camera, Vector3 eye);
  void AddItems(MeshRenderer* renderer, Vector3 eye);
  void SetLitFrameUniforms(Vector3 eye, bool shadows, float skyVisible, float roomLight);
  void DrawShadowMap(const QualityProfile& quality, Vector3 focus);
  void DrawSky(const Matrix4x4& viewProj);
  void DrawLit(const DrawItem& item, const Matrix4x4& viewProj);
  void DrawWater(const DrawItem& item, const Matrix4x4& viewProj, Vector3 eye, float time);
  GLuint TextureOr(const std::shared_ptr<class Texture2D>& tex, GLuint fallback);

  GlTextureCache& textureCache;
  GlMeshCache& meshCache;
  std::map<int, std::unique_ptr<LitTier>> tiers;  // by shading cost
  LitTier* tier = nullptr;                         // the frame's
  GlProgram water, depth, sky;
  StreamPass streams;
  GLuint emptyVao = 0;
  GLuint whiteTexture = 0, blackTexture = 0;
  GLuint shadowFbo = 0, shadowTexture = 0;
  int shadowSize = 0;
  Matrix4x4 lightViewProj;
  bool shadowsReady = false;
  std::vector<DrawItem> opaque, translucent;
  LightingSettings lighting;
  SceneStats stats;
  const class RenderWorld* world = nullptr;  // the frame's
};

}  // namespace jw
