// A material: the name of the shader that draws it and its named properties (textures,
// floats, colours), e.g. "_BaseColor", "_MainTex", "_EmissionColor", "_Smoothness".
// Plain data shared through std::shared_ptr<Material>; copies share texture objects (as the
// property values are references), so copying a material never copies pixels. Version() rises
// with every property change, for the renderer's uniform cache.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"

namespace jw {

class Material {
 public:
  explicit Material(std::string shader = "Standard") : shaderName(std::move(shader)) {}

  static std::shared_ptr<Material> Create(std::string shader = "Standard") {
    return std::make_shared<Material>(std::move(shader));
  }
  // A separate copy with the same shader and properties; its name gets " (Instance)".
  std::shared_ptr<Material> Clone() const;

  const std::string& Name() const { return name; }
  void SetName(std::string n) { name = std::move(n); }
  const std::string& ShaderName() const { return shaderName; }
  void SetShaderName(std::string s);

  void SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture);
  // None when the property is not set.
  std::shared_ptr<Texture2D> GetTexture(const std::string& property) const;
  bool HasTexture(const std::string& property) const { return textures.count(property) != 0; }

  void SetFloat(const std::string& property, float value);
  // `fallback` when the property is not set.
  float GetFloat(const std::string& property, float fallback = 0.0f) const;
  bool HasFloat(const std::string& property) const { return floats.count(property) != 0; }

  void SetColor(const std::string& property, Color value);
  Color GetColor(const std::string& property, Color fallback = Color::Clear()) const;
  bool HasColor(const std::string& property) const { return colors.count(property) != 0; }

  // The base colour ("_BaseColor"), white when unset.
  Color BaseColor() const { return GetColor("_BaseColor", Color::White()); }

  const std::map<std::string, std::shared_ptr<Texture2D>>& Textures() const { return textures; }
  const std::map<std::string, float>& Floats() const { return floats; }
  const std::map<std::string, Color>& Colors() const { return colors; }
  uint64_t Version() const { return version; }

 private:
  std::string name;
  std::string shaderName;
  std::map<std::string, std::shared_ptr<Texture2D>> textures;
  std::map<std::string, float> floats;
  std::map<std::string, Color> colors;
  uint64_t version = 1;
};

}  // namespace jw
