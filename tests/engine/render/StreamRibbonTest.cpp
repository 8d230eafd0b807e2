/*
 * Checks the geometry that StreamRibbon builds for a given eye position, the values it stores in
 * its vertices, and its place in RenderWorld's list. The fixture makes one ribbon of known size;
 * Stations turns the flat triangle list back into cross-sections, so the width and facing tests
 * can work with edges instead of triangles. Sag and taper are read straight from PointAt and
 * WidthAt.
 */
#include "engine/render/StreamRibbon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/RenderWorld.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

class StreamRibbonTest : public test::EngineFixture {
 protected:
  // The stream is 4 units long in 4 segments, so each covers 1 unit. The tests' 5 stations, 24
  // vertices (6 per segment) and distances of 1 and 3 all follow from these values.
  StreamRibbon* Make() {
    auto* r = CreateObject("stream")->AddComponent<StreamRibbon>();
    r->start = {0.0f, 1.0f, 0.0f};
    r->end = {0.0f, 1.0f, 4.0f};
    r->startWidth = 0.02f;
    r->endWidth = 0.2f;
    r->segments = 4;
    return r;
  }
  bool Listed(StreamRibbon* r) {
    const auto& list = engine.Service<RenderWorld>().StreamRibbons();
    return std::find(list.begin(), list.end(), r) != list.end();
  }
};

// The ribbon's cross-section at each of its segments + 1 stations: the left and right edge.
struct Station {
  Vector3 left, right;
  Vector3 Middle() const { return (left + right) * 0.5f; }
  // Left on purpose at full length: its magnitude is the ribbon's width here.
  Vector3 Side() const { return right - left; }
};
std::vector<Station> Stations(const StreamRibbon& r, Vector3 eye) {
  std::vector<EffectVertex> v;
  r.AppendRibbon(eye, v);
  std::vector<Station> out;
  // Each segment: prevL, l, r, prevL, r, prevR.
  for (size_t i = 0; i + 5 < v.size(); i += 6) {
    // Only the first segment adds its near edge (prevL at 0, prevR at 5). After that each segment
    // adds just its far edge, because its near edge repeats the one before: 24 vertices give 1 + 4
    // stations.
    if (i == 0) out.push_back({v[0].position, v[5].position});
    out.push_back({v[i + 1].position, v[i + 2].position});
  }
  return out;
}

TEST_F(StreamRibbonTest, RunsFromStartToEndAndWidensAsItGoes) {
  StreamRibbon* r = Make();
  const std::vector<Station> s = Stations(*r, {1.0f, 2.0f, -1.0f});
  ASSERT_EQ(s.size(), 5u);
  EXPECT_NEAR((s.front().Middle() - r->start).Magnitude(), 0.0f, 1e-5f);
  EXPECT_NEAR((s.back().Middle() - r->end).Magnitude(), 0.0f, 1e-5f);
  EXPECT_NEAR(s.front().Side().Magnitude(), 0.02f, 1e-5f);
  EXPECT_NEAR(s.back().Side().Magnitude(), 0.2f, 1e-5f);
  for (size_t i = 1; i < s.size(); ++i) EXPECT_GT(s[i].Side().Magnitude(), s[i - 1].Side().Magnitude());
  // A faster taper stays thin longer.
  r->taperPower = 2.0f;
  // Half way along, 0.5 squared is 0.25, so the width is 0.02 + 0.045 = 0.065; a straight taper
  // would give 0.11.
  EXPECT_NEAR(r->WidthAt(0.5f), 0.02f + 0.18f * 0.25f, 1e-5f);
}

// Camera-facing: at every station the ribbon's width lies square to the stream and to the eye,
// wherever the eye is, so the ribbon is never seen edge-on.
TEST_F(StreamRibbonTest, FacesTheEyeFromAnyPosition) {
  StreamRibbon* r = Make();
  // The eyes stand before the start, level beside the middle, straight above it, and below and
  // past the end.
  for (Vector3 eye : {Vector3{0.3f, 1.2f, -0.5f}, Vector3{3.0f, 1.0f, 2.0f}, Vector3{0.0f, 6.0f, 2.0f}, Vector3{-2.0f, -1.0f, 5.0f}}) {
    SCOPED_TRACE(eye.x);
    for (const Station& s : Stations(*r, eye)) {
      const Vector3 side = s.Side().Normalized();
      EXPECT_NEAR(Vector3::Dot(side, (r->end - r->start).Normalized()), 0.0f, 1e-4f);
      EXPECT_NEAR(Vector3::Dot(side, (eye - s.Middle()).Normalized()), 0.0f, 1e-4f);
    }
  }
}

TEST_F(StreamRibbonTest, AFanLiesFlatAcrossItsSpreadAxisWhereverTheEyeIs) {
  StreamRibbon* r = Make();
  r->spreadAxis = Vector3{1.0f, 1.0f, 0.3f};  // not square to the stream: only its cross part counts
  const Vector3 expected = Vector3::ProjectOnPlane(r->spreadAxis, Vector3::Forward()).Normalized();
  for (Vector3 eye : {Vector3{0.3f, 1.2f, -0.5f}, Vector3{3.0f, 1.0f, 2.0f}}) {
    // The absolute value accepts either direction along the axis, so which edge counts as left is
    // not fixed here.
    for (const Station& s : Stations(*r, eye)) EXPECT_NEAR(std::fabs(Vector3::Dot(s.Side().Normalized(), expected)), 1.0f, 1e-4f);
  }
}

TEST_F(StreamRibbonTest, SagsAtTheMiddleAndKeepsItsEnds) {
  StreamRibbon* r = Make();
  r->sag = 0.1f;
  EXPECT_NEAR((r->PointAt(0.0f) - r->start).Magnitude(), 0.0f, 1e-6f);
  EXPECT_NEAR((r->PointAt(1.0f) - r->end).Magnitude(), 0.0f, 1e-6f);
  EXPECT_NEAR(r->PointAt(0.5f).y, 1.0f - 0.1f, 1e-5f);
}

TEST_F(StreamRibbonTest, AnEyeOnItsLineOrAStreamOfNoLengthGivesNoBrokenTriangles) {
  StreamRibbon* r = Make();
  std::vector<EffectVertex> v;
  r->AppendRibbon({0.0f, 1.0f, -2.0f}, v);  // looking straight down the stream
  ASSERT_EQ(v.size(), 24u);
  for (const EffectVertex& e : v) EXPECT_TRUE(std::isfinite(e.position.x) && std::isfinite(e.position.y) && std::isfinite(e.position.z));
  // Stream and view direction are parallel here, so they define no sideways direction by
  // themselves; the ribbon must still have some width. Indices 1 and 2 are the first segment's far
  // left and right corners.
  EXPECT_GT((v[2].position - v[1].position).Magnitude(), 0.0f);
  v.clear();
  // With both ends equal there is no direction to follow, and nothing is appended.
  r->end = r->start;
  r->AppendRibbon({1.0f, 1.0f, 1.0f}, v);
  EXPECT_TRUE(v.empty());
}

TEST_F(StreamRibbonTest, VerticesCarryTheStylesShadingAndTheDistanceAlong) {
  StreamRibbon* r = Make();
  r->style = StreamRibbon::Style::Mist;
  r->additive = 0.25f;
  r->detail = 3.0f;
  std::vector<EffectVertex> v;
  r->AppendRibbon({1.0f, 1.0f, 1.0f}, v);
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(v.front().kind, static_cast<float>(EffectVertex::StreamMist));
  EXPECT_FLOAT_EQ(v.front().additive, 0.25f);
  EXPECT_FLOAT_EQ(v.front().detail, 3.0f);
  EXPECT_FLOAT_EQ(v.back().v, 3.0f);  // the last segment's far edge starts at 3 of 4 metres
  // Index 1 is the first segment's far left corner, one unit along; the last vertex above is a
  // prevR, which is why it reads 3 and not 4.
  EXPECT_FLOAT_EQ(v[1].v, 1.0f);
}

TEST_F(StreamRibbonTest, ListedWhileEnabledOnAnActiveObject) {
  StreamRibbon* r = Make();
  EXPECT_TRUE(Listed(r));
  r->SetEnabled(false);
  EXPECT_FALSE(Listed(r));
  r->SetEnabled(true);
  // The component itself is enabled again by now, so only the inactive object can take it off the
  // list. No frame is stepped in this test: each change must show at once.
  r->GetSceneObject()->SetActive(false);
  EXPECT_FALSE(Listed(r));
}

}  // namespace
}  // namespace jw
