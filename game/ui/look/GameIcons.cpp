/*
 * Draws the interface icons from formulas: each shape is a name and a function that gives the
 * colour at one point. Coordinates run from about -1 to 1 with y upwards. Circle, Box and Segment
 * give a distance that is negative inside the shape, so std::min joins shapes, std::max keeps
 * their overlap, and the absolute distance less a width leaves an outline. Most paints return at
 * the first test that matches, so the order of tests decides what lies on top.
 */
#include "game/ui/look/GameIcons.h"

#include <array>
#include <cmath>
#include <vector>

namespace look {
namespace {

using jw::Color;
using namespace jw::icon;

Color Solid(float r, float g, float b) { return {r, g, b, 1.0f}; }
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kNone{0.0f, 0.0f, 0.0f, 0.0f};

// Ten corners 36 degrees apart, outer and inner in turn, starting straight up. The star icon's
// first corner is (0, 0.9): radius 0.95 from a centre at y = -0.05.
std::vector<Point> StarPolygon(float outer, float inner, Point centre = {0, 0}) {
  std::vector<Point> pts;
  for (int i = 0; i < 10; ++i) {
    const float a = (90.0f + 36.0f * static_cast<float>(i)) * 3.14159265f / 180.0f;
    const float r = (i % 2 == 0) ? outer : inner;
    pts.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
  }
  return pts;
}

// One turn for each of eight teeth, 45 degrees apart, worked out once for the set instead of at
// each point drawn.
std::array<Turn, 8> GearTeeth() {
  std::array<Turn, 8> t{};
  for (int k = 0; k < 8; ++k) t[static_cast<size_t>(k)] = TurnOf(-45.0f * static_cast<float>(k));
  return t;
}

// The widest corners sit at y = 0.3, the height at which the gem paint draws its dividing line and
// changes shades; move them together. The array is constexpr and has no destructor, so the paint
// may read it without capturing it.
constexpr Point kGem[] = {{-0.85f, 0.3f}, {-0.5f, 0.72f}, {0.5f, 0.72f}, {0.85f, 0.3f}, {0.0f, -0.88f}};

}  // namespace

// The paints capture what they need, so the atlas's workers, which draw from a copy of the set,
// read nothing a static destructor could free while they run.
jw::IconSet GameIcons() {
  jw::IconSet set;
  set.version = 2;
  set.shapes = {
      {"coin", [](Point p) {
         // Works from the outside in: clear beyond 0.92, a dark rim down to 0.78, a thin ring
         // between 0.53 and 0.63, the upright bar, then the face. The face turns lighter above a
         // slanted line, which passes y = 0.35 at the centre and 0.2 at x = 0.5.
         if (Circle(p, {0, 0}, 0.92f) > 0) return kNone;
         if (Circle(p, {0, 0}, 0.78f) > 0) return Solid(0.85f, 0.58f, 0.08f);
         const float ring = std::fabs(Circle(p, {0, 0}, 0.58f)) - 0.05f;
         if (ring < 0) return Solid(0.88f, 0.62f, 0.1f);
         if (Box(p, {0, 0}, {0.09f, 0.34f}, 0.04f) < 0) return Solid(0.86f, 0.6f, 0.1f);
         return p.y > 0.35f - p.x * 0.3f ? Solid(1.0f, 0.9f, 0.45f) : Solid(1.0f, 0.8f, 0.25f);
       }},
      {"gem", [](Point p) {
         if (!InPolygon(p, kGem)) return kNone;
         // The dividing line is tested before the facets, or their colours would cover it.
         if (std::fabs(p.y - 0.3f) < 0.035f) return Solid(0.12f, 0.55f, 0.8f);
         if (p.y > 0.3f) return std::fabs(p.x) < 0.25f ? Solid(0.75f, 0.97f, 1.0f) : Solid(0.5f, 0.9f, 1.0f);
         return p.x < 0 ? Solid(0.2f, 0.72f, 0.95f) : Solid(0.12f, 0.58f, 0.88f);
       }},
      {"lock", [](Point p) {
         const float body = Box(p, {0, -0.3f}, {0.66f, 0.52f}, 0.14f);
         // A point in the keyhole fails the body test and falls through to the shackle test.
         const float hole = std::min(Circle(p, {0, -0.2f}, 0.13f), Box(p, {0, -0.42f}, {0.055f, 0.2f}));
         if (body < 0 && hole > 0) return kWhite;
         const float shackle = std::fabs(Circle(p, {0, 0.3f}, 0.42f)) - 0.11f;
         // The shackle is a full ring cut off below y = 0.2. Uncut, its lower arc would pass y =
         // -0.23 to -0.01 at the centre and fill part of the keyhole.
         if (shackle < 0 && p.y > 0.2f) return kWhite;
         return kNone;
       }},
      {"gear", [teeth = GearTeeth()](Point p) {
         float d = Circle(p, {0, 0}, 0.6f);
         for (int k = 0; k < 8; ++k) {
           // Turns the point instead of the tooth, so one box at the top serves for all eight.
           const Point q = Rotate(p, teeth[static_cast<size_t>(k)]);
           d = std::min(d, Box(q, {0, 0.72f}, {0.15f, 0.2f}, 0.04f));
         }
         // The centre hole is cut after hub and teeth are joined.
         if (d < 0 && Circle(p, {0, 0}, 0.26f) > 0) return kWhite;
         return kNone;
       }},
      {"back", [](Point p) {
         static constexpr Point kHead[] = {{-0.85f, 0.0f}, {-0.1f, 0.68f}, {-0.1f, -0.68f}};
         const bool head = InPolygon(p, kHead);
         if (head || Box(p, {0.3f, 0}, {0.5f, 0.18f}, 0.06f) < 0) return kWhite;
         return kNone;
       }},
      {"water", [](Point p) {
         static constexpr Point kTip[] = {{0.0f, 0.95f}, {-0.5f, -0.05f}, {0.5f, -0.05f}};
         // A round base joined with a triangle that forms the tip.
         const bool drop = Circle(p, {0, -0.28f}, 0.56f) < 0 || InPolygon(p, kTip);
         if (!drop) return kNone;
         // Tested only inside the drop, so the faint streak cannot spill past its edge.
         if (Segment(p, {-0.28f, -0.05f}, {-0.18f, -0.45f}, 0.07f) < 0) return Color{1, 1, 1, 0.45f};
         return kWhite;
       }},
      {"rotate", [](Point p) {
         const float ring = std::fabs(Circle(p, {0, 0}, 0.6f)) - 0.13f;
         const float angle = std::atan2(p.y, p.x) * 180.0f / 3.14159265f;  // -180..180
         // Leaves the ring open from 40 to 110 degrees, where the arrowhead sits. The gap stays
         // clear of the jump between 180 and -180, so a plain range test is enough.
         const bool arc = ring < 0 && !(angle > 40.0f && angle < 110.0f);
         static constexpr Point kArrow[] = {{0.25f, 0.58f}, {0.85f, 0.9f}, {0.75f, 0.22f}};
         const bool head = InPolygon(p, kArrow);
         return arc || head ? kWhite : kNone;
       }},
      {"crouch", [](Point p) {
         float d = Circle(p, {0.18f, 0.55f}, 0.2f);
         // Strokes that meet share an end point, here (-0.3, -0.1), so the limbs join without
         // gaps; move both when changing one.
         d = std::min(d, Segment(p, {0.08f, 0.25f}, {-0.3f, -0.1f}, 0.14f));
         d = std::min(d, Segment(p, {-0.3f, -0.1f}, {0.32f, -0.28f}, 0.12f));
         d = std::min(d, Segment(p, {0.32f, -0.28f}, {0.12f, -0.78f}, 0.11f));
         d = std::min(d, Segment(p, {0.05f, 0.15f}, {0.45f, 0.0f}, 0.08f));
         d = std::min(d, Box(p, {0, -0.9f}, {0.85f, 0.05f}));
         return d < 0 ? kWhite : kNone;
       }},
      {"eye", [](Point p) {
         // The overlap of two large circles set above and below the centre makes a lens about 0.43
         // high each way, with corners near x = 0.85.
         const float almond = std::max(Circle(p, {0, -0.62f}, 1.05f), Circle(p, {0, 0.62f}, 1.05f));
         // Keeps the band from 0.13 inside the lens edge to 0.01 outside it, so the line thickens
         // inwards.
         const float outline = std::fabs(almond + 0.06f) - 0.07f;
         if (outline < 0) return kWhite;
         if (Circle(p, {0, 0}, 0.3f) < 0) return Circle(p, {-0.1f, 0.1f}, 0.08f) < 0 ? Color{1, 1, 1, 0.35f} : kWhite;
         return kNone;
       }},
      {"pause", [](Point p) {
         return Box(p, {-0.3f, 0}, {0.15f, 0.62f}, 0.06f) < 0 || Box(p, {0.3f, 0}, {0.15f, 0.62f}, 0.06f) < 0 ? kWhite : kNone;
       }},
      {"star", [star = StarPolygon(0.95f, 0.4f, {0.0f, -0.05f})](Point p) {
         // The polygon is captured by value, so its corners are computed once and each copy of the
         // paint owns its own.
         if (!InPolygon(p, star)) return kNone;
         return p.x < 0 ? Solid(1.0f, 0.86f, 0.3f) : Solid(1.0f, 0.74f, 0.12f);
       }},
      {"hand", [](Point p) {
         float d = Box(p, {0.05f, -0.38f}, {0.45f, 0.4f}, 0.18f);
         d = std::min(d, Box(p, {-0.2f, 0.3f}, {0.12f, 0.55f}, 0.12f));
         d = std::min(d, Box(p, {0.07f, 0.0f}, {0.11f, 0.2f}, 0.1f));
         d = std::min(d, Box(p, {0.3f, -0.05f}, {0.11f, 0.18f}, 0.1f));
         d = std::min(d, Segment(p, {-0.38f, -0.45f}, {-0.62f, -0.1f}, 0.11f));
         return d < 0 ? kWhite : kNone;
       }},
      {"crosshair", [](Point p) {
         // The ring covers radii 0.39 to 0.51; the four ticks start at 0.6, which leaves a gap
         // between them.
         float d = std::fabs(Circle(p, {0, 0}, 0.45f)) - 0.06f;
         d = std::min(d, Segment(p, {0, 0.6f}, {0, 0.95f}, 0.06f));
         d = std::min(d, Segment(p, {0, -0.6f}, {0, -0.95f}, 0.06f));
         d = std::min(d, Segment(p, {0.6f, 0}, {0.95f, 0}, 0.06f));
         d = std::min(d, Segment(p, {-0.6f, 0}, {-0.95f, 0}, 0.06f));
         d = std::min(d, Circle(p, {0, 0}, 0.08f));
         return d < 0 ? kWhite : kNone;
       }},
      {"circle", [](Point p) { return Circle(p, {0, 0}, 0.97f) < 0 ? kWhite : kNone; }},
      // The pressure gun side on: body, pistol grip and trigger, the lance and its nozzle, and a
      // jet leaving it.
      {"spraygun", [](Point p) {
         float d = Box(p, {-0.32f, 0.22f}, {0.34f, 0.17f}, 0.08f);
         d = std::min(d, Segment(p, {-0.5f, 0.1f}, {-0.64f, -0.62f}, 0.15f));
         d = std::min(d, Segment(p, {-0.22f, 0.02f}, {-0.28f, -0.26f}, 0.06f));
         d = std::min(d, Box(p, {0.3f, 0.27f}, {0.36f, 0.055f}));
         d = std::min(d, Box(p, {0.62f, 0.27f}, {0.07f, 0.11f}, 0.03f));
         if (d < 0) return kWhite;
         // Both strokes of the jet start at the nozzle point (0.78, 0.27). They are tested after
         // the gun, so the solid white wins where they overlap.
         const float jet = std::min(Segment(p, {0.78f, 0.27f}, {0.95f, 0.4f}, 0.035f), Segment(p, {0.78f, 0.27f}, {0.95f, 0.14f}, 0.035f));
         return jet < 0 ? Color{1, 1, 1, 0.7f} : kNone;
       }},
  };
  return set;
}

}  // namespace look
