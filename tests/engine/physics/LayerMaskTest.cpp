/*
 * Checks how layer numbers, layer names and mask bits map to one another, including numbers
 * outside 0 to 31 and unknown names.
 */
#include "engine/physics/LayerMask.h"

#include <gtest/gtest.h>

namespace jw {
namespace {

TEST(LayerMaskTest, DefaultMaskExcludesOnlyTheIgnoreRaycastLayer) {
  const LayerMask def(LayerMask::DefaultRaycastLayers);
  for (int layer = 0; layer < 32; ++layer) EXPECT_EQ(def.Contains(layer), layer != 2) << layer;
  EXPECT_FALSE(def.Contains(-1));
  EXPECT_FALSE(def.Contains(32));
}

TEST(LayerMaskTest, NamesAndMasks) {
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::LayerToName(0), "Default");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  // The unknown name adds no bit: 1 + 32 = 33.
  EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "Nope"}).value, (1 << 0) | (1 << 5));
  LayerMask::SetLayerName(9, "Ground");
  EXPECT_EQ(LayerMask::GetMask({"Ground"}).value, 1 << 9);
  // The shift is done unsigned because bit 31 is the sign bit of the int that holds the mask.
  EXPECT_EQ(LayerMask::FromLayer(31).value, static_cast<int>(1u << 31));
  EXPECT_EQ(LayerMask::FromLayer(33).value, 0);
}

}  // namespace
}  // namespace jw
