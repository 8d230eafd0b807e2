// The game's interface icons, painted in code for the engine's icon atlas (no image files):
// coin, gem, lock, gear, back, water, rotate, crouch, eye, pause, star, hand, crosshair,
// circle, spraygun (the HUD's tool-menu button). Coin, gem and star are coloured; the others
// are white so an Image's colour tints
// them. Installed by InstallGameLook; the web build's atlas file is drawn from the same set.
#pragma once

#include "engine/ui/IconAtlas.h"

namespace look {

jw::IconSet GameIcons();

}  // namespace look
