/*
 * Holds the process-wide map from shader name to lit surface, created on first use so that even
 * early registrations find it built.
 */
#include "engine/render/ShaderRegistry.h"

namespace jw {
namespace {

std::map<std::string, LitSurface>& Surfaces() {
  static std::map<std::string, LitSurface> surfaces;
  return surfaces;
}

}  // namespace

void ShaderRegistry::RegisterLitSurface(const std::string& shaderName, LitSurface surface) {
  Surfaces()[shaderName] = std::move(surface);
}

const std::map<std::string, LitSurface>& ShaderRegistry::LitSurfaces() { return Surfaces(); }

}  // namespace jw
