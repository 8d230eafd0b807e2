/*
 * Checks a material's named floats, colours and textures, its version counter and its cloning.
 * Reading a name that was not set gives a fallback without adding the property, while each kind of
 * setter raises the version. A clone keeps its own property values but points to the same texture
 * objects.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

namespace jw {
namespace {

TEST(MaterialTest, NamedPropertiesWithFallbacks) {
  Material m("Dirt");
  EXPECT_EQ(m.ShaderName(), "Dirt");
  EXPECT_EQ(m.GetFloat("_VisualIndicator", 7.0f), 7.0f);
  EXPECT_FALSE(m.HasFloat("_VisualIndicator"));
  EXPECT_EQ(m.GetTexture("_DirtMask"), nullptr);
  EXPECT_EQ(m.BaseColor(), Color::White());

  auto mask = Texture2D::Create(2, 2);
  m.SetTexture("_DirtMask", mask);
  m.SetFloat("_VisualIndicator", 0.5f);
  m.SetColor("_EmissionColor", Color::Black());
  EXPECT_EQ(m.GetTexture("_DirtMask"), mask);
  EXPECT_EQ(m.GetFloat("_VisualIndicator"), 0.5f);
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color::Black());
  EXPECT_TRUE(m.HasTexture("_DirtMask"));
  EXPECT_EQ(m.Textures().size(), 1u);
}

TEST(MaterialTest, EveryChangeBumpsTheVersion) {
  Material m;
  uint64_t v = m.Version();
  m.SetFloat("a", 1.0f);
  EXPECT_GT(m.Version(), v);
  v = m.Version();
  m.SetColor("b", Color::Red());
  EXPECT_GT(m.Version(), v);
  v = m.Version();
  // Setting a null texture under a new name counts as a change too.
  m.SetTexture("c", nullptr);
  EXPECT_GT(m.Version(), v);
}

TEST(MaterialTest, CloneIsSeparateButSharesTextureObjects) {
  auto mask = Texture2D::Create(2, 2);
  Material m("Standard");
  m.SetName("Paint");
  m.SetTexture("_DirtMask", mask);
  m.SetFloat("_VisualIndicator", 0.0f);
  auto copy = m.Clone();
  EXPECT_EQ(copy->Name(), "Paint (Instance)");
  EXPECT_EQ(copy->GetTexture("_DirtMask"), mask);
  copy->SetFloat("_VisualIndicator", 0.4f);
  // This swaps the pointer held by the copy, so the original must still hold the first mask.
  copy->SetTexture("_DirtMask", Texture2D::Create(1, 1));
  EXPECT_EQ(m.GetFloat("_VisualIndicator"), 0.0f);
  EXPECT_EQ(m.GetTexture("_DirtMask"), mask);
}

}  // namespace
}  // namespace jw
