// What the game looks like beyond its content: its interface icons and its dirt shading,
// handed to the engine. Every front-end (window, web, the web's build-time atlas) calls it once
// at the start, before the icon atlas is prepared and before the renderer starts.
#pragma once

namespace look {

void InstallGameLook();

}  // namespace look
