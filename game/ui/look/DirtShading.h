// How dirt looks: the lit surface every "Standard" material of the game draws with. The clean
// surface and the grime are blended by the red channel of the material's dirt mask; grime is
// darker and matte, so a sprayed spot comes out brighter and glossier whatever the paint. The
// reveal (the material's highlight value) lifts dirty pixels' brightness and draws diagonal
// stripes over them in world space, readable without telling hues apart, or a plain tint when
// the player prefers it (dirtmaterial::kRevealStripes). Registered with the renderer by
// InstallGameLook.
#pragma once

#include "engine/render/ShaderRegistry.h"

namespace look {

inline constexpr const char* kDirtShader = "Standard";

jw::LitSurface DirtShading();

}  // namespace look
