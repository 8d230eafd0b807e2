#include "game/model/cleaning/LevelItemPart.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/MaskCopyPool.h"
#include "game/model/state/WaitTimers.h"
#include "game/model/cleaning/CleaningEvents.h"

using namespace jetwash;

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

void LevelItemPart::Awake() { _rend = GetComponent<jw::Renderer>(); }

void LevelItemPart::Start() { StartCoroutine(CleanedIndicator(0.2f, 4)); }

void LevelItemPart::Update() { wetSheen.Dry(jw::Time::DeltaTime()); }

void LevelItemPart::Soak(int x0, int y0, int columns, int rows) {
  wetSheen.Soak(instantiatedMaterial.get(), textureWidth, textureHeight, x0, y0, columns, rows);
}

void LevelItemPart::OnDestroy() { MaskCopyPool::ReturnFlags(std::move(cheapPixel)); }

void LevelItemPart::SetKnownMaskRedSum(uint64_t sourceTextureId, float redSum) {
  knownSourceId = sourceTextureId;
  knownRedSum = redSum;
  hasKnownRedSum = true;
}

void LevelItemPart::Initialize(LevelItem* _levelItem, const LevelData* /*_levelData*/) {
  attachedLevelItem = _levelItem;
  MaskCopyPool::ReturnFlags(std::move(cheapPixel));
  cheapPixel = {};
  pixelColors = {};
  dirtMaskTexture.reset();
  instantiatedMaterial.reset();
  textureWidth = 0;
  textureHeight = 0;
  pendingRect = {};
  wetSheen.Reset();

  jw::Renderer* rend = _rend.Get();
  if (rend == nullptr) rend = GetComponent<jw::Renderer>();
  if (rend != nullptr) {
    const auto& instances = rend->Materials();
    if (materialIndex >= 0 && materialIndex < static_cast<int>(instances.size())) {
      instantiatedMaterial = instances[static_cast<size_t>(materialIndex)];
    }
  }
  const std::shared_ptr<jw::Texture2D> source =
      instantiatedMaterial ? instantiatedMaterial->GetTexture("_DirtMask") : nullptr;
  if (!source) {
    // Content error: the part still works, as a part without dirt.
    jw::Log::Error("LevelItemPart \"" + _partName + "\": no \"_DirtMask\" in material slot " +
                   std::to_string(materialIndex));
    dirtAmountTotal = dirtAmountLeft = 0.0f;
    return;
  }
  dirtMaskTexture = MaskCopyPool::CopyOf(*source);
  // Drawn from the start: the copy holds the source's pixels, and the renderer never uploads
  // the shared mask, whose texture would otherwise stay beside the copy's.
  instantiatedMaterial->SetTexture("_DirtMask", dirtMaskTexture);
  pixelColors = dirtMaskTexture->Pixels32();
  textureWidth = dirtMaskTexture->Width();
  textureHeight = dirtMaskTexture->Height();
  cheapPixel = MaskCopyPool::TakeFlags(pixelColors.size());

  // SetDirtAmount: the copy holds exactly the source's pixels.
  const float sum = hasKnownRedSum && knownSourceId == source->Id() ? knownRedSum : SumRed(*dirtMaskTexture);
  dirtAmountTotal = sum * successCondition;
  dirtAmountLeft = dirtAmountTotal;
}

float LevelItemPart::SumRed(const jw::Texture2D& mask) {
  // Whole bytes add up exactly in any order, so this walks memory in order (row by row) and
  // the total is the exact sum rounded once.
  uint64_t sum = 0;
  if (mask.Format() == jw::TextureFormat::RGBA8) {
    for (const jw::Color32& c : mask.Pixels32()) sum += c.r;
  } else {
    for (const jw::Color& c : mask.Pixels()) sum += jw::Color32::Channel(c.r);
  }
  return static_cast<float>(static_cast<double>(sum) / 255.0);
}

jw::Color LevelItemPart::PixelColor(int x, int y) const {
  if (x < 0 || y < 0 || x >= textureWidth || y >= textureHeight) return jw::Color::Clear();
  return pixelColors[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(textureWidth)].ToColor();
}

float LevelItemPart::LocalProgress() const {
  return dirtAmountTotal > 0.0f ? (dirtAmountTotal - dirtAmountLeft) / dirtAmountTotal : 1.0f;
}

bool LevelItemPart::IsPixelCleaned(int x, int y) const {
  if (x < 0 || y < 0 || x >= textureWidth || y >= textureHeight) return false;
  return cheapPixel[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(textureWidth)] != 0;
}

float LevelItemPart::GetPixel(int _xCoord, int _yCoord) const {
  if (_xCoord < 0 || _yCoord < 0 || _xCoord >= textureWidth || _yCoord >= textureHeight) return 0.0f;
  const size_t i = static_cast<size_t>(_xCoord) + static_cast<size_t>(_yCoord) * static_cast<size_t>(textureWidth);
  return cheapPixel[i] != 0 ? 0.0f : 1.0f;
}

void LevelItemPart::SetTexture(int _xCoord, int _yCoord, jw::Color _color) {
  if (_xCoord < 0 || _yCoord < 0 || _xCoord >= textureWidth || _yCoord >= textureHeight) return;
  const size_t i = static_cast<size_t>(_xCoord) + static_cast<size_t>(_yCoord) * static_cast<size_t>(textureWidth);
  if (cheapPixel[i] != 0) return;
  pixelColors[i] = jw::Color32::From(_color);
  cheapPixel[i] = 1;
  requiresUpdate = true;
  MarkChanged(_xCoord, _yCoord, 1, 1);
}

float LevelItemPart::CleanFootprint(int x0, int y0, int columns, int rows) {
  if (columns < 1 || rows < 1 || textureWidth <= 0 || textureHeight <= 0) return 0.0f;
  // The footprint's overlap with the mask; the rest would be ignored pixel by pixel. The
  // visiting order does not matter: each pixel's test only depends on its own earlier write.
  const long long xa = std::max<long long>(x0, 0);
  const long long ya = std::max<long long>(y0, 0);
  const long long xb = std::min<long long>(static_cast<long long>(x0) + columns, textureWidth);
  const long long yb = std::min<long long>(static_cast<long long>(y0) + rows, textureHeight);
  if (xa >= xb || ya >= yb) return 0.0f;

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
    const uint8_t* flags = cheapPixel.data() + static_cast<size_t>(y) * w;
    for (long long x = xa; x < xb; x += 64) __builtin_prefetch(flags + x, 1);
  }
  bool lastRowDirty = true;
  const auto prefetchRow = [&](long long y) {
    if (!lastRowDirty) return;
    const jw::Color32* row = pixelColors.data() + static_cast<size_t>(y) * w;
    for (long long x = xa; x < xb; x += 16) __builtin_prefetch(row + x, 1);
  };
  for (long long y = ya; y < std::min(yb, ya + kAhead); ++y) prefetchRow(y);
  for (long long y = ya; y < yb; ++y) {
    if (y + kAhead < yb) prefetchRow(y + kAhead);
    uint8_t* flags = cheapPixel.data() + static_cast<size_t>(y) * w;
    jw::Color32* row = pixelColors.data() + static_cast<size_t>(y) * w;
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
    requiresUpdate = true;
    MarkChanged(static_cast<int>(wx0), static_cast<int>(wy0), static_cast<int>(wx1 - wx0 + 1), static_cast<int>(wy1 - wy0 + 1));
  }
  return static_cast<float>(cleanedNow);
}

void LevelItemPart::MarkChanged(int x, int y, int w, int h) {
  pendingRect = jw::RectInt::Union(pendingRect, jw::RectInt{x, y, w, h});
}

void LevelItemPart::ApplyTextureChanges(bool selected) {
  if (dirtMaskTexture) {
    // pixelColors is the texture's own store: only the changed rectangle needs marking.
    dirtMaskTexture->MarkDirty(pendingRect.x, pendingRect.y, pendingRect.width, pendingRect.height);
    dirtMaskTexture->Apply();
    if (instantiatedMaterial && instantiatedMaterial->GetTexture("_DirtMask") != dirtMaskTexture) {
      instantiatedMaterial->SetTexture("_DirtMask", dirtMaskTexture);
    }
  }
  pendingRect = {};
  requiresUpdate = false;
  WriteProgressToHud(selected);
}

void LevelItemPart::WriteProgressToHud(bool local) const {
  CleaningEvents& events = CleaningEvents::Current();
  if (local) events.localProgress.Invoke(LocalProgress());
  if (const LevelItem* level = attachedLevelItem.Get()) events.totalProgress.Invoke(level->GetTotalCleanedPercentile());
}

void LevelItemPart::DecreaseDirtAmount(float _decreaseAmount) {
  dirtAmountLeft -= _decreaseAmount;
  if (LevelItem* level = attachedLevelItem.Get()) level->DecreaseDirtAmount(_decreaseAmount);
}

void LevelItemPart::CheckAllCleaned() {
  if (!cleaned && dirtAmountLeft <= 0.0f) CleanAll();
}

void LevelItemPart::CleanAll() {
  if (cleaned) return;
  // The rest of the mask turns clean without counting as dirt removed.
  bool wroteAny = false;
  const size_t n = cheapPixel.size();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const uint64_t f = LoadFlags8(cheapPixel.data() + i);
    if (f == kAllCleaned) continue;
    for (size_t k = i; k < i + 8; ++k) {
      if (cheapPixel[k] == 0) {
        cheapPixel[k] = 1;
        pixelColors[k] = kCleanPixel;
      }
    }
    wroteAny = true;
  }
  for (; i < n; ++i) {
    if (cheapPixel[i] == 0) {
      cheapPixel[i] = 1;
      pixelColors[i] = kCleanPixel;
      wroteAny = true;
    }
  }
  if (wroteAny) MarkChanged(0, 0, textureWidth, textureHeight);

  DoneCleaning();
  ApplyTextureChanges();
  WriteProgressToHud();
  StartCoroutine(CleanedIndicator(0.3f, 6));
}

void LevelItemPart::DoneCleaning() {
  // Brings the remaining dirt to exactly 0 and gives any over-cleaning back to the level.
  DecreaseDirtAmount(dirtAmountLeft);
  cleaned = true;
  CleaningEvents::Current().partCompleted.Invoke();
  if (LevelItem* level = attachedLevelItem.Get()) {
    level->PartCleaned();
    StartCoroutine(level->CheckAllPartsCleaned());
  }
}

void LevelItemPart::SetVisualIndicatorValue(float _value) {
  if (instantiatedMaterial) instantiatedMaterial->SetFloat("_VisualIndicator", _value);
}

jw::Coroutine LevelItemPart::CleanedIndicator(float _duration, int _cycle) {
  const auto setEmission = [this](jw::Color c) {
    jw::Renderer* rend = _rend.Get();
    if (rend == nullptr) return;
    if (const std::shared_ptr<jw::Material> first = rend->GetMaterial()) first->SetColor("_EmissionColor", c);
  };
  for (int i = 0; i < _cycle; ++i) {
    const jw::Color from = i % 2 == 0 ? jw::Color::Black() : jw::Color::White();
    const jw::Color to = i % 2 == 0 ? jw::Color::White() : jw::Color::Black();
    float elapsed = 0.0f;
    while (elapsed < _duration) {
      const float t = std::clamp(elapsed / _duration, 0.0f, 1.0f);
      setEmission(from + (to - from) * t);
      elapsed += jw::Time::DeltaTime();
      co_await WaitTimers::waitForEndOfFrame;
    }
    setEmission(to);
  }
}
