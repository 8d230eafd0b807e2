// A template (prefab): a factory that builds a fresh object tree under a parent. Copies share
// nothing with each other.
#pragma once

#include <functional>
#include <string>

#include "engine/core/SceneObject.h"

namespace jw {

class Transform;

class Template {
 public:
  using Factory = std::function<SceneObject*(Transform* parent)>;

  Template() = default;
  Template(std::string templateName, Factory f) : name(std::move(templateName)), factory(std::move(f)) {}

  const std::string& Name() const { return name; }
  bool IsValid() const { return static_cast<bool>(factory); }
  SceneObject* Build(Transform* parent) const { return factory ? factory(parent) : nullptr; }

 private:
  std::string name;
  Factory factory;
};

// Creates a copy of the template under `parent` (none: a root of the active scene).
SceneObject* Instantiate(const Template& source, Transform* parent = nullptr);

// A typed template: builds the tree and hands back the component T on its root.
template <class T>
class TemplateOf {
 public:
  TemplateOf() = default;
  explicit TemplateOf(Template t) : source(std::move(t)) {}
  const Template& Source() const { return source; }
  bool IsValid() const { return source.IsValid(); }
  T* Instantiate(Transform* parent) const {
    SceneObject* root = jw::Instantiate(source, parent);
    return root != nullptr ? root->GetComponent<T>() : nullptr;
  }

 private:
  Template source;
};

}  // namespace jw
