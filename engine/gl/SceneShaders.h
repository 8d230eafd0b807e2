// GLSL bodies of the 3D passes (no version line: GlProgram adds it). Kept inside the common
// subset of GLSL 3.30 core and GLSL ES 3.00.
#pragma once

#include <string>

#include "engine/render/ShaderRegistry.h"

namespace jw::shaders {

extern const char* const kLitVertex;
// The lit fragment shader, plain (none) or with a registered surface spliced in, compiled for
// one shading cost (QualityProfile::shading).
std::string LitFragment(const LitSurface* surface, int detail);
extern const char* const kWaterFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace jw::shaders
