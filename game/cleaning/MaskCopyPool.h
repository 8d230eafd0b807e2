// Recycles the per-level mask copies and flag arrays. Every level start copies each part's
// mask; into fresh memory that copy costs a page fault per 4 KB (about 10 ms for a 1024 x 1024
// float mask on our machines), into memory freed by the previous level well under 1 ms. A
// copy released by its last owner goes back here, up to a cap of idle bytes, and the next
// copy of the same size reuses it. Process-wide and thread-safe; holds no live data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Texture2D.h"

class MaskCopyPool {
 public:
  // A texture with the pixels, name and settings of `source` and everything pending upload.
  static std::shared_ptr<jw::Texture2D> CopyOf(const jw::Texture2D& source);
  // `count` flags, all 0.
  static std::vector<uint8_t> TakeFlags(size_t count);
  static void ReturnFlags(std::vector<uint8_t>&& flags);

  static size_t IdleBytes();
  static void SetIdleLimitBytes(size_t bytes);
  // Frees everything idle (tests, low memory).
  static void Clear();
};
