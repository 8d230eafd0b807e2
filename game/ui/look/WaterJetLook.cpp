/*
 * Draws the spray's water by turning its pose and hit into one JetShape per frame and feeding that
 * to ribbons and particle systems. LateUpdate fills the shape first and, on a hit, the surface
 * normal; PlaceRibbons and the Emit methods work from those, so they must run after it. Particle
 * counts come from per-second rates through Due, which carries a fraction for each system between
 * frames. OnDisable clears the particles and those fractions together.
 */
#include "game/ui/look/WaterJetLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/CleaningEvents.h"
#include "game/model/cleaning/WatersprayController.h"

using jw::Vector3;
using jetwash::CleaningEvents;

namespace look {
namespace {

// The starter gun's footprint side, the size the authored rates are for.
constexpr float kStarterSide = 12.0f * kFootprintMetresPerPixel;

// Two unit axes on the plane of `n`.
void PlaneAxes(Vector3 n, Vector3& a, Vector3& b) {
  // Within about 26 degrees of vertical, Up is nearly parallel to n and the cross product shrinks
  // towards zero, so Right takes its place.
  a = Vector3::Cross(n, std::fabs(n.y) < 0.9f ? Vector3::Up() : Vector3::Right()).Normalized();
  b = Vector3::Cross(a, n);
}

void Place(jw::StreamRibbon* r, Vector3 from, Vector3 to, float startWidth, float endWidth) {
  if (r == nullptr) return;
  r->start = from;
  r->end = to;
  r->startWidth = startWidth;
  r->endWidth = endWidth;
  // A slight droop over a long throw; none to speak of up close.
  r->sag = std::min(0.12f, 0.005f * (to - from).SqrMagnitude());
}

}  // namespace

// For a 24 x 12 hose at multiplier 1 the footprint is 0.216 x 0.108 m. The ratio of 2 passes
// kFanRatio, so it is a fan: the core ends 0.040 m wide, the mist 0.321 m, and the sheet 0.216 m
// on a surface or 0.346 m in the air.
JetShape ComputeJetShape(Vector3 nozzle, Vector3 forward, Vector3 right, Vector3 up, bool hit, Vector3 hitPoint,
                         int hoseWidth, int hoseHeight, float multipler, float reach) {
  JetShape s;
  s.nozzle = nozzle;
  s.hit = hit;
  // The 0.1 m minimum keeps the jet from having no length, or running backwards, when the reach is
  // zero or negative.
  s.end = hit ? hitPoint : nozzle + forward * std::max(0.1f, reach);
  // A zero, negative or non-finite multiplier counts as 1, so it can't spoil the sizes below.
  const float m = std::isfinite(multipler) && multipler > 0.0f ? multipler : 1.0f;
  // A side is at least one pixel and at least 2 cm, so the footprint never shrinks to nothing.
  s.footprintWidth = std::max(0.02f, m * static_cast<float>(std::max(hoseWidth, 1)) * kFootprintMetresPerPixel);
  s.footprintHeight = std::max(0.02f, m * static_cast<float>(std::max(hoseHeight, 1)) * kFootprintMetresPerPixel);
  const float longSide = std::max(s.footprintWidth, s.footprintHeight);
  const float shortSide = std::min(s.footprintWidth, s.footprintHeight);
  s.fan = longSide >= shortSide * kFanRatio;
  // A square footprint takes the right axis.
  s.fanAxis = (s.footprintWidth >= s.footprintHeight ? right : up).Normalized();
  // A fan carries its water in the sheet: its core stays thin.
  s.coreEndWidth = shortSide * (s.fan ? 0.3f : 0.5f) + 0.008f;
  s.mistEndWidth = longSide * 1.3f + 0.04f;
  s.fanEndWidth = s.fan ? (hit ? longSide : longSide * 1.6f) : 0.0f;
  return s;
}

WaterJetLook::WaterJetLook() {
  cleanSpot = jw::Listen(this, CleaningEvents::Current().sprayOnCleanSpot, [](WaterJetLook& look, bool clean) { look.dry = clean; });
}

// The fraction left in debt carries over, so low rates don't vanish at high frame rates. At 16 per
// second and 60 frames per second each frame adds 0.267: three frames give none, the fourth
// reaches 1.067, gives one and keeps 0.067. Negative rates and times count as zero, so the debt
// can't go below zero.
int WaterJetLook::Due(float& debt, float perSecond, float dt) {
  debt += std::max(0.0f, perSecond) * std::max(0.0f, dt);
  const int n = static_cast<int>(debt);
  debt -= static_cast<float>(n);
  return n;
}

void WaterJetLook::OnDisable() {
  for (const auto* system : {&droplets, &foam, &runoff, &haze}) {
    if (jw::ParticleSystem* ps = system->Get()) ps->Clear();
  }
  dropletDebt = foamDebt = runoffDebt = hazeDebt = 0.0f;
}

// Without a spray the last shape stays as it was. Without a hose the starter's 12 x 12 footprint
// at multiplier 1 is used.
void WaterJetLook::LateUpdate() {
  const WatersprayController* s = spray.Get();
  if (s == nullptr) return;
  const jw::Transform& t = s->GetTransform();
  const Cleaning* h = hose.Get();
  const int width = h != nullptr ? h->StartHoseWidth() : 12;
  const int height = h != nullptr ? h->StartHoseHeight() : 12;
  const float multipler = h != nullptr ? h->Multipler() : 1.0f;
  shape = ComputeJetShape(t.Position(), t.Forward(), t.Right(), t.Up(), s->HasHit(), s->HitPoint(), width, height, multipler,
                          s->maxDistance);
  // A normal too short to normalise is replaced by the direction back towards the spray.
  if (shape.hit) hitNormal = s->HitNormal().SqrMagnitude() > 1e-8f ? s->HitNormal().Normalized() : -t.Forward();
  PlaceRibbons();
  const float dt = jw::Time::DeltaTime();
  const bool low = jw::QualitySettings::GetQualityLevel() <= 0;
  const float amount = low ? 0.5f : 1.0f;
  if (shape.hit) {
    EmitSplash(dt, amount);
    // Runoff uses its time only to count particles, so scaling dt by amount halves the streaks on
    // Low without slowing them.
    EmitRunoff(dt * amount);
  }
  if (!low) EmitHaze(dt);
}

void WaterJetLook::PlaceRibbons() {
  // Into the air the stream breaks up and fades before its reach; on a surface it ends there.
  const float fadeOut = shape.hit ? 0.0f : 0.6f;
  Place(core.Get(), shape.nozzle, shape.end, 0.012f, shape.coreEndWidth);
  Place(mist.Get(), shape.nozzle, shape.end, 0.02f, shape.mistEndWidth);
  for (jw::StreamRibbon* r : {core.Get(), mist.Get()}) {
    if (r != nullptr) r->fadeOut = fadeOut;
  }
  if (jw::StreamRibbon* f = fan.Get()) {
    // Switched only when the jet changes between round and flat, not on every frame.
    if (f->Enabled() != shape.fan) f->SetEnabled(shape.fan);
    Place(f, shape.nozzle, shape.end, 0.014f, shape.fanEndWidth);
    f->spreadAxis = shape.fanAxis;
    f->fadeOut = fadeOut;
  }
}

void WaterJetLook::EmitSplash(float dt, float amount) {
  const Vector3 n = hitNormal;
  const Vector3 forward = (shape.end - shape.nozzle).Normalized();
  // The jet's direction mirrored in the surface: with n (0, 1, 0) a jet going (0.6, -0.8, 0)
  // leaves as (0.6, 0.8, 0).
  const Vector3 reflected = forward - n * (2.0f * Vector3::Dot(forward, n));
  // The footprint's axes on the surface: its long side along the fan's axis.
  Vector3 longAxis = Vector3::ProjectOnPlane(shape.fanAxis, n);
  // When the fan axis points almost straight along the normal, its projection is too short to give
  // a direction, so any axis on the surface serves.
  if (longAxis.SqrMagnitude() < 1e-6f) {
    Vector3 other;
    PlaneAxes(n, longAxis, other);
  }
  longAxis = longAxis.Normalized();
  const Vector3 shortAxis = Vector3::Cross(n, longAxis);
  const float longSide = std::max(shape.footprintWidth, shape.footprintHeight);
  const float shortSide = std::min(shape.footprintWidth, shape.footprintHeight);
  // The square root of the footprint's area against the starter's side: 24 x 12 pixels gives 1.41,
  // so 110 droplets per second become about 156. The clamp holds the full-quality rate between 55
  // and 330.
  const float scale = std::clamp(std::sqrt(longSide * shortSide) / kStarterSide, 0.5f, 3.0f);
  const Vector3 at = shape.end + n * 0.01f;

  if (jw::ParticleSystem* ps = droplets.Get()) {
    const int count = Due(dropletDebt, dropletRate * scale * amount, dt);
    for (int i = 0; i < count; ++i) {
      jw::ParticleSystem::Particle p;
      p.position = at + longAxis * (random.Range(-0.5f, 0.5f) * longSide) + shortAxis * (random.Range(-0.5f, 0.5f) * shortSide);
      // The random parts lie in the surface plane and the reflection has only a 0.35 weight, so
      // the outward part stays positive and the sum can't be zero.
      const Vector3 dir = (n + reflected * 0.35f + longAxis * random.Range(-1.0f, 1.0f) + shortAxis * random.Range(-1.0f, 1.0f) * 0.8f)
                              .Normalized();
      p.velocity = dir * (random.Range(0.8f, 2.4f) * (0.8f + 0.2f * scale));
      p.size = random.Range(0.007f, 0.016f) * (0.85f + 0.15f * scale);
      p.lifetime = random.Range(0.22f, 0.42f);
      p.color = dry ? kDryDrops : kWetDrops;
      // Once the system refuses a particle the rest of this frame's count is dropped; Due has
      // already taken it off the debt.
      if (!ps->EmitAt(p)) break;
    }
  }
  if (jw::ParticleSystem* ps = foam.Get()) {
    const int count = Due(foamDebt, foamRate, dt);
    for (int i = 0; i < count; ++i) {
      jw::ParticleSystem::Particle p;
      // A fan's foam spreads along its long side.
      const float along = shape.fan ? random.Range(-0.3f, 0.3f) * longSide : random.Range(-0.1f, 0.1f) * shortSide;
      p.position = at + n * 0.004f + longAxis * along;
      p.normal = n;
      p.velocity = Vector3::Zero();
      // A fan scatters smaller patches along its long side, while a round jet covers its whole
      // footprint with each patch.
      p.size = (shape.fan ? shortSide * 1.2f : longSide) * random.Range(1.0f, 1.3f);
      p.lifetime = random.Range(0.22f, 0.34f);
      p.color = dry ? kDryFoam : kWetFoam;
      if (!ps->EmitAt(p)) break;
    }
  }
}

void WaterJetLook::EmitRunoff(float dt) {
  jw::ParticleSystem* ps = runoff.Get();
  // Only a steep face runs: on a floor or a roof the water pools.
  if (ps == nullptr || std::fabs(hitNormal.y) > 0.55f) return;
  const Vector3 n = hitNormal;
  // The steepness check above leaves this projection at least about 0.83 long, so it can always be
  // normalised.
  const Vector3 down = Vector3::ProjectOnPlane(Vector3::Down(), n).Normalized();
  const Vector3 side = Vector3::Cross(n, down);
  const float width = std::max(shape.footprintWidth, shape.footprintHeight);
  const int count = Due(runoffDebt, runoffRate * std::clamp(width / kStarterSide, 0.7f, 2.5f), dt);
  for (int i = 0; i < count; ++i) {
    jw::ParticleSystem::Particle p;
    p.position = shape.end + n * 0.006f + side * (random.Range(-0.5f, 0.5f) * width) + down * (width * 0.4f);
    p.velocity = down * random.Range(0.16f, 0.38f);
    p.normal = n;
    p.size = random.Range(0.008f, 0.014f);
    p.lifetime = random.Range(0.45f, 0.7f);
    p.color = {0.8f, 0.88f, 0.95f, 0.5f};
    if (!ps->EmitAt(p)) break;
  }
}

void WaterJetLook::EmitHaze(float dt) {
  jw::ParticleSystem* ps = haze.Get();
  if (ps == nullptr) return;
  const int count = Due(hazeDebt, hazeRate, dt);
  const float footprint = std::max(shape.footprintWidth, shape.footprintHeight);
  for (int i = 0; i < count; ++i) {
    jw::ParticleSystem::Particle p;
    const Vector3 jitter{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    // Particles alternate on a hit, starting with the surface. The index restarts with each call,
    // so a lone particle puffs off the surface.
    if (shape.hit && i % 2 == 0) {
      // Spray thrown up off the surface: a puff round the splash, pushed off it.
      p.position = shape.end + hitNormal * (footprint * 0.5f) + jitter * (footprint * 0.5f);
      p.velocity = hitNormal * 0.25f + jitter * 0.12f + Vector3::Up() * 0.05f;
      p.size = footprint * random.Range(1.5f, 2.5f);
      p.color = {0.92f, 0.96f, 1.0f, 0.12f};
    } else {
      // Along the jet, away from the eye, thickest where the stream breaks up.
      const float along = std::sqrt(random.Range(0.15f, 1.0f));
      // The square root puts along between 0.39 and 1 and crowds it towards the far end, which
      // leaves the stretch nearest the nozzle clear.
      p.position = Vector3::LerpUnclamped(shape.nozzle, shape.end, along) + jitter * 0.06f;
      p.velocity = jitter * 0.1f + Vector3::Up() * 0.05f;
      p.size = random.Range(0.1f, 0.2f) * (0.4f + along);
      p.color = {0.9f, 0.95f, 1.0f, 0.07f};
    }
    p.lifetime = random.Range(0.8f, 1.3f);
    if (!ps->EmitAt(p)) break;
  }
}

}  // namespace look
