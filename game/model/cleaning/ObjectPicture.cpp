/*
 * Works out where to put a camera so that a level object fills a square picture, then draws the
 * object twice from there, once with its initial dirt and once with its current dirt. The bounds,
 * the framing and the picture all start from the same filtered list of renderers, so the camera is
 * fitted to exactly the meshes that get drawn. Frame comes first, and the Camera it returns is
 * handed to BeforeAfter. Nothing is kept between calls.
 */
#include "game/model/cleaning/ObjectPicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/model/cleaning/DirtMaterial.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/LevelItemPart.h"
#include "game/model/cleaning/MaskCopyPool.h"
#include "game/model/levels/RecipeThumbnail.h"

namespace jetwash {

namespace {

// Disabled renderers and those with no mesh or no triangles are dropped here, so callers can use
// GetMesh() without a null check and an invisible part cannot widen the framing.
std::vector<jw::MeshRenderer*> DrawnRenderers(const LevelItem& level) {
  std::vector<jw::MeshRenderer*> found;
  const_cast<LevelItem&>(level).GetSceneObject()->GetComponentsInChildren<jw::MeshRenderer>(found, false);
  std::erase_if(found, [](jw::MeshRenderer* r) { return !r->Enabled() || !r->GetMesh() || r->GetMesh()->TriangleCount() == 0; });
  return found;
}

}  // namespace

// With nothing drawn the default bounds come back untouched; Frame tests for that with IsEmpty()
// and falls back to the object's own position.
jw::Bounds ObjectPicture::BoundsOf(const LevelItem& level) {
  jw::Bounds bounds;
  for (jw::MeshRenderer* r : DrawnRenderers(level)) bounds.Encapsulate(r->WorldBounds());
  return bounds;
}

ObjectPicture::Camera ObjectPicture::Frame(const LevelItem& level, jw::Vector3 viewer, float fieldOfView) {
  Camera camera;
  // The clamp keeps the half angle between 5 and 45 degrees, so the divisions by its sine and
  // tangent below never come near zero.
  camera.fieldOfView = std::clamp(fieldOfView, 10.0f, 90.0f);
  const jw::Bounds bounds = BoundsOf(level);
  camera.target = bounds.IsEmpty() ? level.GetSceneObject()->GetTransform().Position() : bounds.Center();
  jw::Vector3 across = camera.target - viewer;
  // Only the horizontal direction from the viewer counts; the downward tilt is then the same
  // however high the viewer stands.
  across.y = 0.0f;
  if (across.Magnitude() < 1.0e-3f) across = {0.0f, 0.0f, -1.0f};  // straight above: from the front
  across = across.Normalized();
  constexpr float kPitch = 22.0f * 3.14159265f / 180.0f;
  // Looks 22 degrees down, which puts the camera above the target. As forward is never vertical,
  // its cross product with Up below cannot vanish.
  camera.forward = (across * std::cos(kPitch) - jw::Vector3::Up() * std::sin(kPitch)).Normalized();
  const float halfAngle = camera.fieldOfView * 0.5f * 3.14159265f / 180.0f;
  // The floor of 0.05 keeps the camera off the target for a tiny object, and an empty one is
  // treated as a sphere of radius 1. At 40 degrees, radius 1 gives an orbit distance of 1 /
  // sin(20°) * 0.95, about 2.78.
  const float radius = std::max(bounds.IsEmpty() ? 1.0f : bounds.Extents().Magnitude(), 0.05f);
  // The bounding sphere sees the object whole from any side (the replay's orbit); the picture
  // moves in until the box's corners touch its edges, so a long low object fills it.
  camera.orbitDistance = radius / std::sin(halfAngle) * 0.95f;
  float distance = camera.orbitDistance;
  if (!bounds.IsEmpty()) {
    const jw::Vector3 right = jw::Vector3::Cross(jw::Vector3::Up(), camera.forward).Normalized();
    const jw::Vector3 up = jw::Vector3::Cross(camera.forward, right);
    const float tanHalf = std::tan(halfAngle);
    const jw::Vector3 lo = bounds.min, hi = bounds.max;
    float fit = 0.0f;
    for (int i = 0; i < 8; ++i) {
      // The three bits of i pick low or high per axis: i = 5 gives hi.x, lo.y, hi.z.
      const jw::Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
      const jw::Vector3 v = corner - camera.target;
      const float z = jw::Vector3::Dot(v, camera.forward);
      const float side = std::max(std::fabs(jw::Vector3::Dot(v, right)), std::fabs(jw::Vector3::Dot(v, up)));
      // From distance d behind the target a corner lies at depth d + z, and it is in view when
      // side <= (d + z) * tanHalf, so d must be at least side / tanHalf - z. With side 1, z -0.5
      // and 40 degrees that is about 2.75 + 0.5 = 3.25. The last term keeps every corner at least
      // 0.05 in front of the camera. The largest need of the eight wins.
      fit = std::max({fit, side / tanHalf - z, 0.05f - z});
    }
    // Leaves a 6% margin around the fitted box, but never moves farther out than the orbit
    // distance.
    distance = std::min(distance, fit * 1.06f);
  }
  camera.position = camera.target - camera.forward * distance;
  return camera;
}

std::shared_ptr<jw::Texture2D> ObjectPicture::BeforeAfter(const LevelItem& level, const Camera& camera, int size) {
  size = std::clamp(size, 32, 512);
  std::vector<RecipeThumbnail::Surface> before, after;
  std::vector<std::shared_ptr<jw::Texture2D>> converted;  // initial masks not kept as RGBA8
  for (jw::MeshRenderer* r : DrawnRenderers(level)) {
    RecipeThumbnail::Surface s;
    s.mesh = r->GetMesh().get();
    s.toWorld = r->GetSceneObject()->GetTransform().LocalToWorldMatrix();
    const auto& materials = r->DrawnMaterials();
    if (!materials.empty() && materials.front()) s.color = materials.front()->BaseColor();
    // Copied before any mask is set, so both surfaces share mesh, placement and base colour and
    // differ only in their mask.
    RecipeThumbnail::Surface was = s;
    if (const LevelItemPart* part = r->GetSceneObject()->GetComponent<LevelItemPart>(); part != nullptr && part->DirtMaskTexture()) {
      if (const auto& material = part->InstantiatedMaterial()) s.dirtColor = was.dirtColor = material->GetColor(dirtmaterial::kColour, s.dirtColor);
      s.mask = part->DirtMaskTexture().get();
      const std::shared_ptr<jw::Texture2D>& initial = part->InitialMask();
      if (initial && initial->Format() == jw::TextureFormat::RGBA8) {
        was.mask = initial.get();
      } else if (initial) {
        // Surfaces hold raw texture pointers, so `converted` has to own these copies until both
        // Draw calls are done. Growing the vector moves the shared pointers, not the textures they
        // point to.
        converted.push_back(MaskCopyPool::CopyOf(*initial));
        was.mask = converted.back().get();
      }
    }
    before.push_back(was);
    after.push_back(s);
  }
  if (after.empty()) return nullptr;
  auto picture = jw::Texture2D::Create(2 * size, size, jw::Color::Clear(), jw::TextureFormat::RGBA8);
  picture->SetName("Before and after");
  picture->SetWrapMode(jw::TextureWrapMode::Clamp);
  RecipeThumbnail::View view;
  view.perspective = true;
  view.eye = camera.position;
  view.forward = camera.forward;
  view.up = jw::Vector3::Up();
  view.fieldOfView = camera.fieldOfView;
  // Both halves use the same view, so a point of the object lands at the same place in each; only
  // the rectangle's x offset differs.
  RecipeThumbnail::Draw(before, view, *picture, {0, 0, size, size}, 1);
  RecipeThumbnail::Draw(after, view, *picture, {size, 0, size, size}, 1);
  picture->Apply();
  return picture;
}

}  // namespace jetwash
