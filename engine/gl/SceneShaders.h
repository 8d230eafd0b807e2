// GLSL bodies of the 3D passes (no version line: GlProgram adds it). Kept inside the common
// subset of GLSL 3.30 core and GLSL ES 3.00.
#pragma once

namespace jw::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kWaterFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

}  // namespace jw::shaders
