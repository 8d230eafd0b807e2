// Pictures of models for the interface (level and tool icons): the game asks for a thumbnail
// of a template and gets a sprite at once; the window backend's renderer builds the model out
// of sight, draws it into the sprite's texture before the next frame is shown, and removes it.
// Headless runs have no renderer: the sprite stays transparent, and nothing else changes.
// Per engine (Thumbnails::Get()); main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"

namespace jw {

class Thumbnails {
 public:
  struct Request {
    Template model;
    std::shared_ptr<Texture2D> texture;
    Vector3 viewEuler;  // direction the camera looks from, as Euler degrees (pitch, yaw)
  };

  static Thumbnails& Get();

  // A square sprite of `size` pixels showing `model`, seen from `viewEuler` (default: a
  // three-quarter view from the front left, slightly above). An invalid template gives none.
  std::shared_ptr<Sprite> RequestThumbnail(const Template& model, int size = 256, Vector3 viewEuler = {25.0f, 145.0f, 0.0f});

  // Renderer side: the requests made since the last take.
  std::vector<Request> TakeRequests();
  size_t PendingCount() const { return pending.size(); }

 private:
  std::vector<Request> pending;
};

}  // namespace jw
