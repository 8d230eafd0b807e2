// The game's two scenes; the numbers are their build indices.
#pragma once

namespace SceneIds {

enum class Ids : int {
  Preloader = 0,
  MainGame = 1,
};

}  // namespace SceneIds
