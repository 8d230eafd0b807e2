// PNG bytes of an RGBA8 texture (top row first, as image files keep them), and back: for
// pictures the player keeps. stb_image_write / stb_image inside.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture2D.h"

namespace jw {

// Empty for a texture that is not RGBA8 or has no pixels.
std::string EncodePng(const Texture2D& texture);
// An RGBA8 texture (row 0 the bottom, as Texture2D keeps them); none for bytes that are no PNG.
std::shared_ptr<Texture2D> DecodePng(std::string_view bytes);

}  // namespace jw
