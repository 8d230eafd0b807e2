/*
 * Checks the mesh container: normals computed from the winding, bounds that follow the vertices,
 * the version counter, validation messages and submesh ranges. The tests start from the same
 * single triangle and change one array at a time.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

namespace jw {
namespace {

// A right triangle in the z = 0 plane, without normals, UVs or submeshes. Swapping two indices
// would turn its normal to +Z.
Mesh Triangle() {
  Mesh m("tri");
  m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  m.SetTriangles({0, 1, 2});
  return m;
}

TEST(MeshTest, NormalsFollowTheWindingRule) {
  Mesh m = Triangle();
  m.RecalculateNormals();
  // Cross(b - a, c - a) = (0, 0, -1): the front faces a viewer at -Z looking along +Z.
  ASSERT_EQ(m.Normals().size(), 3u);
  EXPECT_EQ(m.Normals()[0], (Vector3{0, 0, -1}));
}

TEST(MeshTest, BoundsFollowTheVertices) {
  Mesh m = Triangle();
  EXPECT_EQ(m.GetBounds().min, (Vector3{0, 0, 0}));
  EXPECT_EQ(m.GetBounds().max, (Vector3{1, 1, 0}));
  m.Clear();
  EXPECT_TRUE(m.GetBounds().IsEmpty());
}

TEST(MeshTest, EveryChangeBumpsTheVersion) {
  Mesh m = Triangle();
  const uint64_t v = m.Version();
  m.SetUv({{0, 0}, {0, 1}, {1, 0}});
  EXPECT_GT(m.Version(), v);
}

TEST(MeshTest, ValidateNamesTheBadArray) {
  Mesh m = Triangle();
  EXPECT_EQ(m.Validate(), "");
  m.SetUv({{0, 0}});
  EXPECT_NE(m.Validate().find("uv"), std::string::npos);
  // An empty UV array is valid, unlike one of the wrong length, so this leaves the triangles as
  // the only fault.
  m.SetUv({});
  m.SetTriangles({0, 1, 5});
  EXPECT_NE(m.Validate().find("out of range"), std::string::npos);
  m.SetTriangles({0, 1});
  EXPECT_NE(m.Validate().find("multiple of three"), std::string::npos);
}

TEST(MeshTest, WithoutSubMeshesOneRangeCoversAllIndices) {
  Mesh m = Triangle();
  EXPECT_EQ(m.SubMeshCount(), 1);
  EXPECT_EQ(m.GetSubMesh(0).indexCount, 3u);
  // The second range is empty on purpose: a count of 0 for index 7 then proves that the last range
  // was returned, not the first with its 3.
  m.SetSubMeshes({{0, 3}, {0, 0}});
  EXPECT_EQ(m.SubMeshCount(), 2);
  EXPECT_EQ(m.GetSubMesh(7).indexCount, 0u);  // past the end: the last range
}

}  // namespace
}  // namespace jw
