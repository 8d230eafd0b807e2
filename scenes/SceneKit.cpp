#include "scenes/SceneKit.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

using namespace jw;

namespace scenekit {

std::shared_ptr<Material> Lit(Color base, float smoothness) {
  auto m = Material::Create("Standard");
  m->SetColor("_BaseColor", base);
  m->SetFloat("_Smoothness", smoothness);
  return m;
}

SceneObject* MeshObject(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                        Vector3 position, Vector3 euler, bool collider) {
  SceneObject* o = CreateObject(name, parent);
  o->GetTransform().SetLocalPosition(position);
  o->GetTransform().SetLocalEulerAngles(euler);
  auto* r = o->AddComponent<MeshRenderer>();
  r->SetMesh(mesh);
  r->SetSharedMaterial(std::move(material));
  if (collider) o->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
  return o;
}

SceneObject* UiObject(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 position,
                      Vector2 pivot) {
  SceneObject* o = CreateObject(name, parent);
  o->SetLayer(Layers::UI);
  RectOf(o)->Place(anchor, size, position, pivot);
  return o;
}

Image* Panel(SceneObject* o, Color color, const char* sprite) {
  auto* image = o->AddComponent<Image>();
  image->SetSprite(Sprite::Named(sprite));
  image->SetColor(color);
  return image;
}

Text* Label(SceneObject* o, const std::string& text, float size, TextAlignment alignment, Color color) {
  auto* t = o->AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetAlignment(alignment);
  t->SetColor(color);
  return t;
}

void SafeAreaFitter::Update() {
  const float w = static_cast<float>(std::max(1, Screen::Width()));
  const float h = static_cast<float>(std::max(1, Screen::Height()));
  const Rect area = Screen::SafeArea();
  RectTransform* rt = RectOf(GetSceneObject());
  rt->SetAnchors({area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h});
  rt->SetOffsetMin({0, 0});
  rt->SetOffsetMax({0, 0});
}

}  // namespace scenekit
