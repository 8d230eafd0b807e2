// What the renderer's lit shader draws for a material's shader name. The engine's own lit
// surface is a material's base colour and base map with its smoothness; a game extends it by
// registering a LitSurface under a shader name: GLSL spliced into the lit fragment shader, and
// the material properties (or RenderWorld globals) its uniforms take their values from. Every
// opaque material whose ShaderName() has a surface draws with it; the others draw plain.
//
// The GLSL is written in the common subset of GLSL 3.30 core and GLSL ES 3.00:
//   declarations  after the shader's own: the surface's uniforms and functions.
//   surface       statements at the start of main(), before the light. In scope: vWorld,
//                 vNormal, vUv, n (the unit normal, facing the viewer's side), albedo (base
//                 colour x base map, linear), const int kDetail (the quality's shading cost: 0 Low,
//                 1 Medium, 2 High; draw less detail below 2) and what it may change: vec3
//                 surface (linear, starts as albedo), float gloss (0..1, starts as the
//                 material's smoothness), float metal, float coat (its metalness and clear
//                 coat) and float opacity (the base colour's alpha).
//   afterLight    statements after the light, the tone map and the sRGB encoding: may change
//                 vec3 color (display colour, 0..1), and sees what `surface` declared.
// Colour uniforms (LitSurface::Colour) arrive linear.
// Process-wide; register on the main thread before the renderer starts.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace jw {

struct LitSurface {
  std::string declarations;
  std::string surface;
  std::string afterLight;

  // A sampler2D uniform: the material's texture `property`, black when it has none.
  struct Texture {
    std::string uniform;
    std::string property;
  };
  // A float uniform: the material's `property`, else the RenderWorld global of that name,
  // else `fallback`.
  struct Float {
    std::string uniform;
    std::string property;
    float fallback = 0.0f;
  };
  // A vec3 uniform: the rgb of the material's colour `property`, else `fallback`.
  struct Colour {
    std::string uniform;
    std::string property;
    Color fallback;
  };
  std::vector<Texture> textures;
  std::vector<Float> floats;
  std::vector<Colour> colours;
};

class ShaderRegistry {
 public:
  // Materials whose shader is `shaderName` draw with `surface` (a later call for the same
  // name replaces it).
  static void RegisterLitSurface(const std::string& shaderName, LitSurface surface);
  static const std::map<std::string, LitSurface>& LitSurfaces();
};

}  // namespace jw
