// The end screen's picture of the level object: as it was (the parts' initial masks) beside
// as it is now (their counted masks), seen from the end screen's camera. Drawn by the icons'
// ray caster (RecipeThumbnail::Draw) on the CPU, so it is the same picture in the window,
// headless and in the browser, and it can be saved as it is shown. Main thread only.
#pragma once

#include <memory>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture2D.h"

class LevelItem;

namespace jetwash {

struct ObjectPicture {
  // A camera that sees the whole object.
  struct Camera {
    jw::Vector3 position{};
    jw::Vector3 forward{0.0f, 0.0f, 1.0f};
    jw::Vector3 target{};  // the object's middle, what an orbit turns about
    float fieldOfView = 40.0f;
    // From `target`: far enough to see the whole object from any side at this field of view.
    float orbitDistance = 1.0f;
  };
  // World bounds of the object's drawn meshes (empty without any).
  static jw::Bounds BoundsOf(const LevelItem& level);
  // The end screen's camera: from where the player stands (`viewer`), level with the object's
  // middle and a little above, just far enough for the whole object in a square picture (its
  // box's corners at the picture's edges).
  static Camera Frame(const LevelItem& level, jw::Vector3 viewer, float fieldOfView = 40.0f);
  // `size` x `size` pictures side by side in one texture (2 size x size, RGBA8): before on the
  // left, after on the right. `size` is clamped to 32..512; none for an object with no mesh.
  static std::shared_ptr<jw::Texture2D> BeforeAfter(const LevelItem& level, const Camera& camera, int size = 256);
};

}  // namespace jetwash
