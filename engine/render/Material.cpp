/*
 * Writes and looks up a material's named properties. A setter stores one entry and raises the
 * version even if the value is unchanged, so a reader holding an older number knows to reload;
 * getters leave the maps alone.
 */
#include "engine/render/Material.h"

namespace jw {

std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(*this);
  copy->name = name + " (Instance)";
  // The copy counts from 1 whatever the original had reached, so versions of two materials can't
  // be compared.
  copy->version = 1;
  return copy;
}

void Material::SetShaderName(std::string s) {
  shaderName = std::move(s);
  ++version;
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture) {
  textures[property] = std::move(texture);
  ++version;
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& property) const {
  // find adds no entry on a miss, as operator[] would.
  const auto it = textures.find(property);
  return it == textures.end() ? nullptr : it->second;
}

void Material::SetFloat(const std::string& property, float value) {
  floats[property] = value;
  ++version;
}

float Material::GetFloat(const std::string& property, float fallback) const {
  const auto it = floats.find(property);
  return it == floats.end() ? fallback : it->second;
}

void Material::SetColor(const std::string& property, Color value) {
  colors[property] = value;
  ++version;
}

Color Material::GetColor(const std::string& property, Color fallback) const {
  const auto it = colors.find(property);
  return it == colors.end() ? fallback : it->second;
}

}  // namespace jw
