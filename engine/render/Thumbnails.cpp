/*
 * Queues thumbnail requests and at once returns a sprite over a still transparent texture, which
 * the queued request shares so that a later draw into it shows up in the sprite.
 */
#include "engine/render/Thumbnails.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace jw {

Thumbnails& Thumbnails::Get() { return Engine::Get().Service<Thumbnails>(); }

std::shared_ptr<Sprite> Thumbnails::RequestThumbnail(const Template& model, int size, Vector3 viewEuler) {
  if (!model.IsValid()) return nullptr;
  size = std::clamp(size, 16, 1024);
  auto texture = Texture2D::Create(size, size, Color::Clear(), TextureFormat::RGBA8);  // as it is sampled
  texture->SetName("Thumbnail " + model.Name());
  texture->SetWrapMode(TextureWrapMode::Clamp);
  pending.push_back({model, texture, viewEuler});
  return Sprite::FromTexture(texture, texture->Name());
}

std::vector<Thumbnails::Request> Thumbnails::TakeRequests() {
  std::vector<Request> out;
  // Swapping leaves the queue empty, so no request is handed out twice.
  out.swap(pending);
  return out;
}

}  // namespace jw
