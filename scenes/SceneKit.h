// Small builders the authored scenes share: lit materials and mesh objects, interface
// elements placed by anchor, panels and labels, and a component that keeps a rectangle on the
// screen's safe area. Scene code only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace scenekit {

std::shared_ptr<jw::Material> Lit(jw::Color base, float smoothness = 0.5f);
jw::SceneObject* MeshObject(const std::string& name, jw::Transform* parent, std::shared_ptr<jw::Mesh> mesh,
                            std::shared_ptr<jw::Material> material, jw::Vector3 position, jw::Vector3 euler = {},
                            bool collider = false);

// An interface object on the UI layer, placed at `anchor` of its parent.
jw::SceneObject* UiObject(const std::string& name, jw::Transform* parent, jw::Vector2 anchor, jw::Vector2 size,
                          jw::Vector2 position, jw::Vector2 pivot = {0.5f, 0.5f});
jw::Image* Panel(jw::SceneObject* o, jw::Color color, const char* sprite = "rounded");
jw::Text* Label(jw::SceneObject* o, const std::string& text, float size, jw::TextAlignment alignment,
                jw::Color color = jw::Color::White());

// Keeps its rectangle on the screen's safe area (notches, rounded corners, --safe-area).
class SafeAreaFitter : public jw::Component {
 protected:
  void Update() override;
};

}  // namespace scenekit
