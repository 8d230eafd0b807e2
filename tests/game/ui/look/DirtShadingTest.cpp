/*
 * Holds the dirt surface's shader declarations and its binding lists against each other, in both
 * directions, and against the property names and fallbacks that materials rely on. Both tests work
 * on the value look::DirtShading() returns, without drawing anything.
 */
#include "game/ui/look/DirtShading.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "game/model/cleaning/DirtMaterial.h"

namespace {

// Every uniform the shading declares takes its value from somewhere: a texture from a texture
// property, a float from a float, a vec3 from a colour. One left out would draw as zero.
TEST(DirtShadingTest, EveryUniformItDeclaresIsBoundToAMaterialValueOfItsKind) {
  const jw::LitSurface s = look::DirtShading();
  std::set<std::string> textures, floats, colours;
  for (const auto& t : s.textures) textures.insert(t.uniform);
  for (const auto& f : s.floats) floats.insert(f.uniform);
  for (const auto& c : s.colours) colours.insert(c.uniform);
  // Matches only the plain form "uniform type name;". An array or a precision qualifier would slip
  // past it, and the count after the loop would come up short.
  const std::regex uniform(R"(uniform\s+(\w+)\s+(\w+)\s*;)");
  int declared = 0;
  for (auto it = std::sregex_iterator(s.declarations.begin(), s.declarations.end(), uniform); it != std::sregex_iterator(); ++it) {
    const std::string type = (*it)[1], name = (*it)[2];
    ++declared;
    if (type == "sampler2D") {
      // erase returns 1 only if a binding of this kind has the name, so a uniform bound under the
      // wrong kind fails here too. Names left in the sets are bindings without a declaration.
      EXPECT_EQ(textures.erase(name), 1u) << name;
    } else if (type == "float") {
      EXPECT_EQ(floats.erase(name), 1u) << name;
    } else if (type == "vec3") {
      EXPECT_EQ(colours.erase(name), 1u) << name;
    } else {
      ADD_FAILURE() << name << " has a type no binding gives: " << type;
    }
  }
  // Keeps the loop from passing by matching nothing.
  EXPECT_EQ(declared, 5);
  EXPECT_TRUE(textures.empty() && floats.empty() && colours.empty()) << "bound but never declared";
}

TEST(DirtShadingTest, ItReadsTheNamesTheModelWritesAndStripesByDefault) {
  const jw::LitSurface s = look::DirtShading();
  ASSERT_EQ(s.textures.size(), 2u);
  EXPECT_EQ(s.textures[0].property, dirtmaterial::kMask);
  EXPECT_EQ(s.textures[1].property, dirtmaterial::kWet);
  std::set<std::string> properties;
  for (const auto& f : s.floats) properties.insert(f.property);
  EXPECT_EQ(properties, (std::set<std::string>{dirtmaterial::kHighlight, dirtmaterial::kRevealStripes}));
  for (const auto& f : s.floats) {
    // Reveal stripes fall back to 1 and the highlight to 0, for a material that sets neither.
    EXPECT_EQ(f.fallback, f.property == dirtmaterial::kRevealStripes ? 1.0f : 0.0f) << f.property;
  }
  ASSERT_EQ(s.colours.size(), 1u);
  EXPECT_EQ(s.colours[0].property, dirtmaterial::kColour);
}

}  // namespace
