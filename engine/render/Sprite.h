// A 2D picture for the interface and the records (level and tool icons): either a named image
// the drawing backend resolves (a built-in or generated picture), or a region of a texture.
// Shared through std::shared_ptr<Sprite>; none means "no picture".
#pragma once

#include <memory>
#include <string>

#include "engine/math/RectInt.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace jw {

struct Sprite {
  std::string name;
  std::shared_ptr<Texture2D> texture;  // none for a named image
  RectInt rect{};                      // pixels of `texture`; empty means the whole texture
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;

  static std::shared_ptr<Sprite> Named(std::string imageName) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(imageName);
    return s;
  }
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> tex, std::string spriteName = {}) {
    auto s = std::make_shared<Sprite>();
    s->name = spriteName.empty() && tex ? tex->Name() : std::move(spriteName);
    s->texture = std::move(tex);
    return s;
  }

  // The region used: `rect`, or the whole texture, or empty for a named image.
  RectInt Region() const {
    if (!rect.IsEmpty() || !texture) return rect;
    return {0, 0, texture->Width(), texture->Height()};
  }
};

}  // namespace jw
