// How the water jet looks: a bright tapered core with moving detail from the nozzle to the hit
// and a soft mist round it (stream ribbons), flattened into a fan across the hose's long side
// when the footprint is oblong (the spray's roll turns it with the hose); at the hit, droplets
// thrown back off the surface and a short-lived ring of foam, both sized by the footprint;
// runoff streaks sliding down a steep surface below the hit; a faint haze drifting round the
// jet and puffing off the splash. With no hit the stream fades out before its reach. It reads
// the spray (WatersprayController: the hit and its normal) and the hose (its size and
// multiplier) every frame and emits into its particle systems with EmitAt; on a spot with
// nothing left to clean the splash turns to a dry glitter (CleaningEvents sprayOnCleanSpot).
// Sits on the spray object, so all of it goes when the water stops (and its particles are
// cleared). On the Low quality level it throws half the particles and no haze. Main thread.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Listen.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/StreamRibbon.h"

class Cleaning;
class WatersprayController;

namespace look {

// The jet's shape for one frame, from where the spray is and what it hits.
struct JetShape {
  jw::Vector3 nozzle{};
  jw::Vector3 end{};
  bool hit = false;
  // The footprint on the surface in metres, across the spray's right and up.
  float footprintWidth = 0.0f;
  float footprintHeight = 0.0f;
  bool fan = false;            // oblong: the water spreads flat
  jw::Vector3 fanAxis{};       // the footprint's long side, in world space
  float coreEndWidth = 0.0f;
  float mistEndWidth = 0.0f;
  float fanEndWidth = 0.0f;
};

// Metres of footprint per mask pixel of the hose's size (times the level's multiplier): the
// starter gun's 12 pixels make a splash of about a hand's width.
inline constexpr float kFootprintMetresPerPixel = 0.009f;
// Long side over short side beyond which the jet is a fan.
inline constexpr float kFanRatio = 1.25f;

// `right`/`up`: the spray's axes (rolled with the hose). `hoseWidth` x `hoseHeight`: the gun's
// unturned size in mask pixels. Without a hit the jet runs `reach` metres along `forward`.
JetShape ComputeJetShape(jw::Vector3 nozzle, jw::Vector3 forward, jw::Vector3 right, jw::Vector3 up, bool hit,
                         jw::Vector3 hitPoint, int hoseWidth, int hoseHeight, float multipler, float reach);

class WaterJetLook : public jw::Component {
 public:
  static constexpr jw::Color kWetDrops{0.85f, 0.93f, 1.0f, 0.8f};
  static constexpr jw::Color kDryDrops{1.0f, 0.95f, 0.6f, 0.9f};
  static constexpr jw::Color kWetFoam{0.95f, 0.98f, 1.0f, 0.75f};
  static constexpr jw::Color kDryFoam{1.0f, 0.88f, 0.45f, 0.7f};

  // Authored.
  jw::Handle<WatersprayController> spray;
  jw::Handle<Cleaning> hose;
  jw::Handle<jw::StreamRibbon> core, mist, fan;
  jw::Handle<jw::ParticleSystem> droplets, foam, runoff, haze;
  // Droplets and foam per second for the starter's footprint; bigger footprints throw more.
  float dropletRate = 110.0f;
  float foamRate = 16.0f;
  float runoffRate = 7.0f;
  float hazeRate = 16.0f;

  WaterJetLook();
  const JetShape& Shape() const { return shape; }
  bool OnCleanSpot() const { return dry; }

 protected:
  void LateUpdate() override;
  // Stopped water leaves nothing hanging in the air for the next time it runs.
  void OnDisable() override;

 private:
  void PlaceRibbons();
  void EmitSplash(float dt, float scale);
  void EmitRunoff(float dt);
  void EmitHaze(float dt);
  // Whole particles for this frame from a running remainder.
  static int Due(float& debt, float perSecond, float dt);

  JetShape shape;
  jw::Vector3 hitNormal{0.0f, 0.0f, -1.0f};
  bool dry = false;
  float dropletDebt = 0.0f, foamDebt = 0.0f, runoffDebt = 0.0f, hazeDebt = 0.0f;
  jw::Random random{23};
  jw::Subscription cleanSpot;
};

}  // namespace look
