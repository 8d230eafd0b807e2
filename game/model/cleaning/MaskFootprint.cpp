#include "game/model/cleaning/MaskFootprint.h"

#include <algorithm>
#include <cstring>

namespace jetwash {

namespace {

constexpr jw::Color32 kCleanPixel{0, 0, 0, 255};
constexpr uint64_t kAllCleaned = 0x0101010101010101ull;

uint64_t LoadFlags8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Cleaned pixels for a run: a fill of 32-bit words, which the compiler turns into wide stores.
void FillClean(jw::Color32* out, size_t count) {
  const uint32_t bits = kCleanPixel.Bits();
  uint32_t* words = reinterpret_cast<uint32_t*>(out);
  for (size_t i = 0; i < count; ++i) words[i] = bits;
}

}  // namespace

long long CleanFootprintPixels(const MaskPixels& mask, int x0, int y0, int columns, int rows, jw::RectInt& written) {
  written = {};
  const int textureWidth = mask.width, textureHeight = mask.height;
  if (columns < 1 || rows < 1 || textureWidth <= 0 || textureHeight <= 0) return 0;
  // The footprint's overlap with the mask; the rest would be ignored pixel by pixel. The
  // visiting order does not matter: each pixel's test only depends on its own earlier write.
  const long long xa = std::max<long long>(x0, 0);
  const long long ya = std::max<long long>(y0, 0);
  const long long xb = std::min<long long>(static_cast<long long>(x0) + columns, textureWidth);
  const long long yb = std::min<long long>(static_cast<long long>(y0) + rows, textureHeight);
  if (xa >= xb || ya >= yb) return 0;

  const size_t w = static_cast<size_t>(textureWidth);
  long long cleanedNow = 0;
  // Bounds of what was written, so the upload rectangle is no larger than the pixel rule's.
  long long wx0 = xb, wx1 = xa - 1, wy0 = yb, wy1 = ya - 1;
  // Rows lie a whole mask row apart, a stride the hardware prefetcher does not follow: ask for
  // a later row's flags and pixels while this one is written.
  // The footprint's flags are few (one line per row): all asked for at once. Pixels are asked
  // for a few rows ahead, and only while rows come out dirty: a clean spot writes none.
  constexpr long long kAhead = 6;
  for (long long y = ya; y < yb; ++y) {
    const uint8_t* flags = mask.flags.data() + static_cast<size_t>(y) * w;
    for (long long x = xa; x < xb; x += 64) __builtin_prefetch(flags + x, 1);
  }
  bool lastRowDirty = true;
  const auto prefetchRow = [&](long long y) {
    if (!lastRowDirty) return;
    const jw::Color32* row = mask.pixels.data() + static_cast<size_t>(y) * w;
    for (long long x = xa; x < xb; x += 16) __builtin_prefetch(row + x, 1);
  };
  for (long long y = ya; y < std::min(yb, ya + kAhead); ++y) prefetchRow(y);
  for (long long y = ya; y < yb; ++y) {
    if (y + kAhead < yb) prefetchRow(y + kAhead);
    uint8_t* flags = mask.flags.data() + static_cast<size_t>(y) * w;
    jw::Color32* row = mask.pixels.data() + static_cast<size_t>(y) * w;
    long long rowFirst = xb, rowLast = xa - 1;
    long long x = xa;
    // A fresh spot is dirty across the whole row: one fill instead of a test per chunk.
    uint64_t any = 0, all = kAllCleaned;
    long long k = xa;
    for (; k + 8 <= xb; k += 8) {
      const uint64_t f = LoadFlags8(flags + k);
      any |= f;
      all &= f;
    }
    for (; k < xb; ++k) {
      any |= flags[k];
      all &= flags[k] != 0 ? kAllCleaned : 0;
    }
    lastRowDirty = all != kAllCleaned;
    if (!lastRowDirty) continue;  // already clean across the row: nothing to write or count
    if (any == 0) {
      FillClean(row + xa, static_cast<size_t>(xb - xa));
      std::memset(flags + xa, 1, static_cast<size_t>(xb - xa));
      cleanedNow += xb - xa;
      wx0 = std::min(wx0, xa);
      wx1 = std::max(wx1, xb - 1);
      wy0 = std::min(wy0, y);
      wy1 = y;
      continue;
    }
    // Eight flags per test: an already clean run costs one load and no write.
    for (; x + 8 <= xb; x += 8) {
      const uint64_t f = LoadFlags8(flags + x);
      if (f == kAllCleaned) continue;
      if (f == 0) {
        FillClean(row + x, 8);
        std::memcpy(flags + x, &kAllCleaned, sizeof kAllCleaned);
        cleanedNow += 8;
        rowFirst = std::min(rowFirst, x);
        rowLast = x + 7;
        continue;
      }
      for (long long k = x; k < x + 8; ++k) {
        if (flags[k] == 0) {
          flags[k] = 1;
          row[k] = kCleanPixel;
          ++cleanedNow;
          rowFirst = std::min(rowFirst, k);
          rowLast = k;
        }
      }
    }
    for (; x < xb; ++x) {
      if (flags[x] == 0) {
        flags[x] = 1;
        row[x] = kCleanPixel;
        ++cleanedNow;
        rowFirst = std::min(rowFirst, x);
        rowLast = x;
      }
    }
    if (rowLast >= rowFirst) {
      wx0 = std::min(wx0, rowFirst);
      wx1 = std::max(wx1, rowLast);
      wy0 = std::min(wy0, y);
      wy1 = y;
    }
  }
  if (cleanedNow > 0) {
    written = {static_cast<int>(wx0), static_cast<int>(wy0), static_cast<int>(wx1 - wx0 + 1), static_cast<int>(wy1 - wy0 + 1)};
  }
  return cleanedNow;
}


bool CleanRemainingPixels(const MaskPixels& mask) {
  bool wroteAny = false;
  const size_t n = std::min(mask.flags.size(), mask.pixels.size());
  uint8_t* flags = mask.flags.data();
  jw::Color32* pixels = mask.pixels.data();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const uint64_t f = LoadFlags8(flags + i);
    if (f == kAllCleaned) continue;
    for (size_t k = i; k < i + 8; ++k) {
      if (flags[k] == 0) {
        flags[k] = 1;
        pixels[k] = kCleanPixel;
      }
    }
    wroteAny = true;
  }
  for (; i < n; ++i) {
    if (flags[i] == 0) {
      flags[i] = 1;
      pixels[i] = kCleanPixel;
      wroteAny = true;
    }
  }
  return wroteAny;
}

}  // namespace jetwash
