/*
 * Gives the engine the game's icon set and registers the dirt shading source under the kDirtShader
 * name.
 */
#include "game/ui/look/GameLook.h"

#include "engine/render/ShaderRegistry.h"
#include "engine/ui/IconAtlas.h"
#include "game/ui/look/DirtShading.h"
#include "game/ui/look/GameIcons.h"

namespace look {

void InstallGameLook() {
  jw::IconAtlas::SetIcons(GameIcons());
  jw::ShaderRegistry::RegisterLitSurface(kDirtShader, DirtShading());
}

}  // namespace look
