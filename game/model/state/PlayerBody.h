// The player's body as the world sees it: how high the eyes are and how far the body keeps
// from things. The movement walks it; the reach pass decides from it what the hose can clean.
#pragma once

namespace jetwash {

struct PlayerBody {
  // The body floats this high above the ground; the head sits at one of two offsets above it.
  static constexpr float kBodyHeightAboveGround = 1.0f;
  static constexpr float kStandingHeadOffset = 0.4f;
  static constexpr float kCrouchedHeadOffset = -0.2f;
  // The body keeps this far from the object.
  static constexpr float kBodyRadius = 0.3f;

  // Eye height above the ground.
  static constexpr float EyeHeight(bool _isCrouched) {
    return kBodyHeightAboveGround + (_isCrouched ? kCrouchedHeadOffset : kStandingHeadOffset);
  }
};

}  // namespace jetwash
