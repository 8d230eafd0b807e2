/*
 * Decides after each stepped frame whether to draw it and how the next one is paced, and computes
 * the hash that tells one picture from another. Decide goes from the cheapest facts to the
 * dearest: a level always draws, then input, need or a mark, and last the fingerprint callback
 * compared with the one kept from the last draw. The fingerprint and the two times persist between
 * calls, so Decide must see the frames in order, with times that do not run backwards.
 */
#include "app/FramePacer.h"

#include <bit>
#include <cstring>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UiDrawList.h"

jw::FramePlan FramePacer::Decide(const Frame& f) {
  if (!onChange) return {};
  jw::FramePlan plan;
  if (f.level) {
    // No fingerprint is taken during a level, so the kept one no longer matches the screen.
    // Forgetting it makes the first comparison after the level count as a change.
    known = false;
    lastDrawTime = lastChangeTime = f.time;
    return {true, jw::FramePace::Display};
  }
  // Worked out at most once a frame, and only when nothing else decided.
  bool asked = false;
  uint64_t now = 0;
  const auto changed = [&] {
    if (!asked) now = fingerprint();
    asked = true;
    return !known || now != drawn;
  };
  plan.draw = f.needed || f.input || f.marked;
  if (!plan.draw) {
    // A loading scene's steps go back to back: its picture waits a little between draws.
    plan.draw = (!f.loading || f.time - lastDrawTime >= kLoadingRedraw) && changed();
  }
  if (plan.draw) {
    lastDrawTime = lastChangeTime = f.time;
    // What is on screen now, so the next frame compares with it.
    changed();
    drawn = now;
    known = true;
  }
  if (f.loading) {
    plan.pace = jw::FramePace::Busy;
  } else if (plan.draw || (f.animating && f.time - lastChangeTime < kUnseenMotion)) {
    plan.pace = jw::FramePace::Animation;
  } else {
    plan.pace = jw::FramePace::Idle;
  }
  return plan;
}

namespace {

// FNV-1a over the bytes of each value mixed in.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Text(std::string_view s) {
    // The length goes in first, so the neighbouring texts "ab", "c" and "a", "bc" hash
    // differently.
    Add(s.size());
    Bytes(s.data(), s.size());
  }
  void Matrix(const jw::Matrix4x4& m) { Bytes(&m, sizeof m); }
};

}  // namespace

uint64_t PictureFingerprint() {
  Hasher h;
  for (const jw::UiDrawItem& item : jw::BuildUiDrawList()) {
    h.Add(item.kind);
    h.Add(item.graphic);
    h.Bytes(item.corners.data(), sizeof item.corners);
    h.Add(item.color);
    h.Add(item.canvasScale);
    h.Add(item.sprite.get());
    if (item.sprite) {
      h.Text(item.sprite->name);
      h.Add(item.sprite->rect);
      // The pointer hashed above stays the same when a texture is altered in place; the version
      // tells the two apart.
      if (item.sprite->texture) h.Add(item.sprite->texture->Version());
    }
    h.Add(item.imageType);
    h.Add(item.fillMethod);
    h.Add(item.fillOrigin);
    h.Add(item.fillClockwise);
    h.Add(item.fillAmount);
    if (item.runs != nullptr) {
      for (const jw::TextRun& run : *item.runs) {
        h.Add(run.kind);
        h.Text(run.text);
        h.Text(run.spriteName);
        h.Add(run.color);
        h.Add(run.hasColor);
      }
    }
    h.Add(item.fontSize);
    h.Add(item.alignment);
    h.Add(item.bold);
  }
  const jw::RenderWorld& world = jw::Engine::Get().Service<jw::RenderWorld>();
  for (const jw::Camera* camera : world.Cameras()) {
    h.Add(camera);
    h.Add(camera->IsActiveAndEnabled());
    h.Matrix(camera->GetTransform().LocalToWorldMatrix());
    h.Add(camera->FieldOfView());
  }
  for (const jw::Renderer* renderer : world.Renderers()) {
    h.Add(renderer);
    h.Add(renderer->IsVisible());
    h.Matrix(renderer->GetTransform().LocalToWorldMatrix());
    for (const auto& material : renderer->DrawnMaterials()) {
      h.Add(material.get());
      if (material) h.Add(material->Version());
    }
  }
  for (const jw::ParticleSystem* particles : world.ParticleSystems()) {
    h.Add(particles);
    h.Add(particles->ParticleCount());
  }
  return h.h;
}
