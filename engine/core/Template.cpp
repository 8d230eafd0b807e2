/*
 * Builds a template's object tree, or logs an error and returns null without a factory.
 */
#include "engine/core/Template.h"

#include "engine/core/Log.h"

namespace jw {

SceneObject* Instantiate(const Template& source, Transform* parent) {
  if (!source.IsValid()) {
    Log::Error("Instantiate: template '" + source.Name() + "' has no factory");
    return nullptr;
  }
  return source.Build(parent);
}

}  // namespace jw
