// Procedural meshes for authored objects: box, rounded box, cylinder, wheel, plane, tube (whole
// or an arc of one), a curved panel, a wedge (triangular prism), a sphere, a lathe (a profile
// turned about Y), a prism (a polygon run along Z) and compounds of these. Every mesh comes with its own UV layout: each flat
// face or unrolled strip is a chart whose UV size is proportional to its surface size (one
// scale for the whole mesh, so texel density is even and a square mask maps onto square
// patches), and the charts are packed side by side into the [0, 1] square without overlap
// (a small gap between charts keeps bilinear filtering from bleeding). Normals point out of
// the shape; winding follows Mesh.h.
//
// Axes: every shape is centred on its local origin. Cylinder and tube stand along Y; the wheel
// turns about X (its faces look along -X and +X); the plane and the panel face +Y. The wedge's
// triangle lies in XY (base along X at the bottom, ridge on top) and runs along Z. The lathe
// turns its profile about Y and keeps the profile's own heights (it is not re-centred). A tube
// with a sweep below 360 degrees is an arch centred on +X (a mudguard over a wheel, turned),
// closed at both ends. The prism's polygon lies in XY at its own coordinates (either winding)
// and runs along Z, centred.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace jw {

enum class ShapeKind { Box, RoundedBox, Cylinder, Wheel, Plane, Tube, Panel, Wedge, Sphere, Lathe, Prism, Compound, Tyre, Rim, Hub };

// One shape's parameters; a field unused by a shape is ignored. Sizes in world units.
struct ShapeParams {
  ShapeKind kind = ShapeKind::Box;
  Vector3 size{1.0f, 1.0f, 1.0f};  // box, rounded box, panel (x width, y thickness or bulge, z depth); plane uses x and z;
                                   // prism uses z (its length)
  float radius = 0.5f;             // cylinder, wheel, tube (outer); rounded box corner radius
  float innerRadius = 0.25f;       // tube hole; wheel rim radius
  float height = 1.0f;             // cylinder, tube (along Y); wheel width (along X)
  int segments = 24;               // around a circle, or per rounded edge / panel axis
  float bulge = 0.1f;              // panel: how far the centre rises above the edges
  float apex = 0.0f;               // wedge: where the ridge sits across the base, -1 (left edge) .. 1 (right edge)
  float sweep = 360.0f;            // tube: degrees of the circle it covers, centred on +X
  int spokes = 5;                  // rim: spokes; hub: wheel nuts
  // Lathe: (radius, y) points from bottom to top; the outside is on the right going up. An end
  // with a radius above 0 is closed by a flat disc.
  // Prism: (x, y) corners of a simple polygon, in either order.
  std::vector<Vector2> profile;
  // Compound: the pieces, each placed by its own offset and rotation.
  struct Piece;
  std::vector<Piece> pieces;
};

struct ShapeParams::Piece {
  ShapeParams shape;
  Vector3 position{};
  Vector3 eulerAngles{};
};

struct MeshBuilder {
  static std::shared_ptr<Mesh> Box(Vector3 size);
  static std::shared_ptr<Mesh> RoundedBox(Vector3 size, float radius, int segments = 4);
  static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
  // A tyre (outer radius, width along X) with a recessed rim of rimRadius on both faces.
  static std::shared_ptr<Mesh> Wheel(float radius, float width, float rimRadius, int segments = 24);
  static std::shared_ptr<Mesh> Plane(float width, float depth, int xSegments = 1, int zSegments = 1);
  static std::shared_ptr<Mesh> Tube(float outerRadius, float innerRadius, float height, int segments = 24);
  // A body panel (bonnet, roof, boot lid): its top surface curves up by `bulge` in the middle;
  // size.y is the edge thickness. Top, bottom and four edge strips.
  static std::shared_ptr<Mesh> Panel(Vector3 size, float bulge, int segments = 8);
  // Triangular prism: base size.x wide at y = -size.y / 2, ridge at the top, size.z long.
  static std::shared_ptr<Mesh> Wedge(Vector3 size, float apex = 0.0f);
  static std::shared_ptr<Mesh> Sphere(float radius, int segments = 24);
  static std::shared_ptr<Mesh> Lathe(std::vector<Vector2> profile, int segments = 24);
  // A simple polygon in XY run `length` along Z: two flat end caps and its sides, a smooth run
  // of sides (no corner over about 41 degrees) shaded round as one strip.
  static std::shared_ptr<Mesh> Prism(std::vector<Vector2> polygon, float length);
  // A box whose edges and corners are rounded by `bevel` (smooth normals over the bevel, flat
  // faces between): the same extents as Box(size).
  static std::shared_ptr<Mesh> BevelledBox(Vector3 size, float bevel);
  // The pieces of a road wheel, all turning about X and centred like Wheel: a tyre (outer
  // radius, width, the bead radius it sits on) with rounded shoulders shaded smooth; a rim (its
  // radius, the wheel's width, spokes) that dresses a Wheel of that rim radius and width: a lip
  // ring and spokes on both faces just proud of its recessed rims, a boss through the middle;
  // a hub cap (radius, depth, wheel nuts) domed outwards on both faces.
  static std::shared_ptr<Mesh> Tyre(float radius, float width, float beadRadius, int segments = 32);
  static std::shared_ptr<Mesh> Rim(float radius, float width, int spokes = 5, int segments = 32);
  static std::shared_ptr<Mesh> Hub(float radius, float depth, int nuts = 5, int segments = 16);
  // Any shape, including compounds (whose pieces share one UV layout).
  static std::shared_ptr<Mesh> Build(const ShapeParams& params);

  // Empty when the parameters make a valid mesh, else a message naming the bad value.
  static std::string Validate(const ShapeParams& params);

  // World size of the side of the mesh's UV square: a mask of N pixels per side gives
  // N / UvSquareWorldSize texels per world unit everywhere on a built mesh. 0 without UVs.
  static float UvSquareWorldSize(const Mesh& mesh);
};

// Content names: "box", "roundedBox", "cylinder", "wheel", "plane", "tube", "panel", "wedge",
// "sphere", "lathe", "prism", "compound", "tyre", "rim", "hub" (tyre: radius, innerRadius the
// bead, height the width; rim: radius, height, spokes; hub: radius, height the depth, spokes
// the nuts).
std::optional<ShapeKind> ShapeKindFromName(std::string_view name);
const char* ShapeKindName(ShapeKind kind);

}  // namespace jw
