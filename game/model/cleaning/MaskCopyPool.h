// Recycles the per-level mask copies and flag arrays. Every level start copies each part's
// mask; into fresh memory that copy costs a page fault per 4 KB (about 2.5 ms for a 1024 x 1024
// RGBA8 mask on our machines), into memory freed by the previous level well under 1 ms. A
// copy released by its last owner goes back here, up to a cap of idle bytes, and the next
// copy of the same size reuses it. Process-wide and thread-safe; holds no live data.
//
// The first level of a process has nothing to reuse, so content loading warms the pool: Warm
// prepares, with their memory touched, one copy and one flag array for each cleanable mask of
// one level's object. It holds one level's copies idle (which that level's start then takes)
// and never goes past the idle cap. It reads only the mask sizes fixed at content load and
// writes only memory of its own, so it may run on a worker thread (the start-up content load)
// while the main thread runs; the hand-over is the pool's lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Texture2D.h"

namespace jetwash {

class ContentDatabase;
struct ObjectRecipe;

class MaskCopyPool {
 public:
  // An RGBA8 texture with the pixels (converted from a float source), name and settings of
  // `source`, all of them still to be sent: a fresh one has everything pending; a reused one
  // (same id) has a new version with everything applied, so a renderer that drew it in the
  // last level sends it whole again before drawing it.
  static std::shared_ptr<jw::Texture2D> CopyOf(const jw::Texture2D& source);
  // `count` flags, all 0.
  static std::vector<uint8_t> TakeFlags(size_t count);
  static void ReturnFlags(std::vector<uint8_t>&& flags);

  // Makes the pool hold, idle, a copy and a flag array for every cleanable part of `recipe`
  // that has a mask. What is idle already counts (a second call adds nothing); what would take
  // the idle bytes past the cap is left out. Returns the bytes newly prepared.
  static size_t Warm(const ObjectRecipe& recipe);
  // The same for the object of level `levelIndex` of loaded content; 0 when there is no such
  // level (or no content).
  static size_t Warm(const ContentDatabase& content, int levelIndex);
  // Of the loaded levels, the one whose masks take the most bytes (the worst first start); -1
  // when there is none.
  static int LargestLevel(const ContentDatabase& content);
  // The bytes level `levelIndex`'s copies and flags take; 0 when there is no such level.
  static size_t LevelBytes(const ContentDatabase& content, int levelIndex);
  // Caps what stays idle at twice the largest level's bytes: the last two levels' copies stay
  // (a replay, or back and forth, starts warm), while a long session does not keep a copy of
  // every mask size it met. Content without levels leaves the cap as it is.
  static void FitIdleLimitTo(const ContentDatabase& content);

  static size_t IdleBytes();
  static void SetIdleLimitBytes(size_t bytes);
  // Frees everything idle (tests, low memory).
  static void Clear();

  // Where copies and flags came from since the process started (never reset; compare two
  // readings). `copiesMade` and `flagsMade` are the slow path a warm pool avoids.
  struct Counts {
    size_t copiesMade = 0;
    size_t copiesReused = 0;
    size_t flagsMade = 0;
    size_t flagsReused = 0;
    size_t texturesWarmed = 0;
    size_t flagsWarmed = 0;
  };
  static Counts Totals();
};

}  // namespace jetwash
