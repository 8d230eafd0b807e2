/*
 * Keeps one mesh's mask, flags and dirt account in step: Initialize binds a private mask copy and
 * sets the account, painting writes pixels and flags, and ApplyTextureChanges uploads what
 * changed. Painting and accounting are separate steps. CleanFootprint returns how many pixels it
 * newly cleaned, and after Initialize the account moves only through DecreaseDirtAmount;
 * CheckAllCleaned then compares it with zero. CleanAll finishes the part from there or on request,
 * and `cleaned` keeps it from running twice. Initialize must come before painting, since it
 * supplies the pixel store, the flags and the size.
 */
#include "game/model/cleaning/LevelItemPart.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/MaskCopyPool.h"
#include "game/model/cleaning/MaskFootprint.h"
#include "game/model/state/WaitTimers.h"
#include "game/model/cleaning/CleaningEvents.h"

using namespace jetwash;

void LevelItemPart::Awake() { _rend = GetComponent<jw::Renderer>(); }

// An even number of fades ends on black, so the blink leaves no glow behind.
void LevelItemPart::Start() { StartCoroutine(CleanedIndicator(0.2f, 4)); }

void LevelItemPart::Update() { wetSheen.Dry(jw::Time::DeltaTime()); }

void LevelItemPart::Soak(int x0, int y0, int columns, int rows) {
  wetSheen.Soak(instantiatedMaterial.get(), textureWidth, textureHeight, x0, y0, columns, rows);
}

// Only the flags need handing back here; the mask copy returns to the pool through its own deleter
// once its last owner lets go.
void LevelItemPart::OnDestroy() { MaskCopyPool::ReturnFlags(std::move(cheapPixel)); }

// Takes effect only if called before Initialize, which compares the id with the texture it finds
// in the material.
void LevelItemPart::SetKnownMaskRedSum(uint64_t sourceTextureId, float redSum) {
  knownSourceId = sourceTextureId;
  knownRedSum = redSum;
  hasKnownRedSum = true;
}

void LevelItemPart::Initialize(LevelItem* _levelItem, const LevelData* /*_levelData*/) {
  attachedLevelItem = _levelItem;
  // Returned before TakeFlags below, so the pool can hand the same array straight back.
  MaskCopyPool::ReturnFlags(std::move(cheapPixel));
  cheapPixel = {};
  // This span points into dirtMaskTexture's pixels, so it is emptied before that texture is
  // released.
  pixelColors = {};
  dirtMaskTexture.reset();
  initialMask.reset();
  instantiatedMaterial.reset();
  // A size of 0 makes every bounds check fail, so a part left without a mask never indexes its
  // empty arrays.
  textureWidth = 0;
  textureHeight = 0;
  pendingRect = {};
  wetSheen.Reset();

  jw::Renderer* rend = _rend.Get();
  // Covers a call that comes before Awake has filled `_rend`.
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
  initialMask = source;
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
  // Scales how many pixels must be cleaned. With 100 fully red pixels and a successCondition of
  // 0.9 the account starts at 90, so the part completes after 90 pixels and CleanAll clears the
  // other 10.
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
    // Each float is rounded to a byte first, so the sum matches the 8-bit copy and not the float
    // source.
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
  // False outside the mask does not mean dirt is there; GetPixel returns 0 for the same
  // coordinates.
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
  // The first write wins: later colours for this pixel are dropped and add nothing to the pending
  // rectangle.
  if (cheapPixel[i] != 0) return;
  pixelColors[i] = jw::Color32::From(_color);
  cheapPixel[i] = 1;
  requiresUpdate = true;
  MarkChanged(_xCoord, _yCoord, 1, 1);
}

// Leaves the dirt account alone; the caller passes the returned count to DecreaseDirtAmount. A
// footprint that cleans nothing new is neither uploaded nor recorded. The record keeps the
// rectangle as requested, while the upload uses the one actually written.
float LevelItemPart::CleanFootprint(int x0, int y0, int columns, int rows) {
  jw::RectInt written;
  const long long cleanedNow = CleanFootprintPixels(Pixels(), x0, y0, columns, rows, written);
  if (cleanedNow > 0) {
    requiresUpdate = true;
    MarkChanged(written.x, written.y, written.width, written.height);
    if (LevelItem* level = attachedLevelItem.Get()) level->RecordFootprint(recordIndex, x0, y0, columns, rows);
  }
  return static_cast<float>(cleanedNow);
}

jetwash::MaskPixels LevelItemPart::Pixels() {
  return {pixelColors, std::span<uint8_t>(cheapPixel), textureWidth, textureHeight};
}

void LevelItemPart::MarkChanged(int x, int y, int w, int h) {
  // Grows one bounding box: single pixels at (2, 3) and (10, 8) give a 9 x 6 rectangle at (2, 3).
  // The untouched pixels inside are sent again with their current values.
  pendingRect = jw::RectInt::Union(pendingRect, jw::RectInt{x, y, w, h});
}

void LevelItemPart::ApplyTextureChanges(bool selected) {
  if (dirtMaskTexture) {
    // pixelColors is the texture's own store: only the changed rectangle needs marking.
    dirtMaskTexture->MarkDirty(pendingRect.x, pendingRect.y, pendingRect.width, pendingRect.height);
    dirtMaskTexture->Apply();
    // Initialize already bound the copy, so this rebinds only if the material's mask was swapped
    // since.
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
  // Not clamped at 0: with 3 units left, a decrease of 5 leaves -2 here, and the level is also
  // charged 5. DoneCleaning later settles the difference.
  dirtAmountLeft -= _decreaseAmount;
  if (LevelItem* level = attachedLevelItem.Get()) level->DecreaseDirtAmount(_decreaseAmount);
}

void LevelItemPart::CheckAllCleaned() {
  // Tests for zero or below because a footprint can take the account past zero in one step.
  if (!cleaned && dirtAmountLeft <= 0.0f) CleanAll();
}

void LevelItemPart::CleanAll() {
  if (cleaned) return;
  // The rest of the mask turns clean without counting as dirt removed.
  const bool wroteAny = CleanRemainingPixels(Pixels());
  if (wroteAny) {
    // CleanRemainingPixels reports only whether it wrote, not where, so the whole mask is marked.
    MarkChanged(0, 0, textureWidth, textureHeight);
    if (LevelItem* level = attachedLevelItem.Get()) level->RecordCleanAll(recordIndex);
  }

  // Comes before the upload, because ApplyTextureChanges also writes progress to the HUD and must
  // read the settled account.
  DoneCleaning();
  ApplyTextureChanges();
  WriteProgressToHud();
  StartCoroutine(CleanedIndicator(0.3f, 6));
}

void LevelItemPart::DoneCleaning() {
  // Brings the remaining dirt to exactly 0 and gives any over-cleaning back to the level.
  DecreaseDirtAmount(dirtAmountLeft);
  // Set before the event and the level calls, so a CleanAll triggered from any of them returns at
  // once.
  cleaned = true;
  CleaningEvents::Current().partCompleted.Invoke();
  if (LevelItem* level = attachedLevelItem.Get()) {
    // The level is told first, so the check started next already sees this part as finished.
    level->PartCleaned();
    StartCoroutine(level->CheckAllPartsCleaned());
  }
}

void LevelItemPart::SetVisualIndicatorValue(float _value) {
  if (instantiatedMaterial) instantiatedMaterial->SetFloat("_VisualIndicator", _value);
}

jw::Coroutine LevelItemPart::CleanedIndicator(float _duration, int _cycle) {
  // Fetches the renderer anew for each colour, so the blink goes quiet if it disappears between
  // frames. It tints the renderer's first material, whatever materialIndex says.
  const auto setEmission = [this](jw::Color c) {
    jw::Renderer* rend = _rend.Get();
    if (rend == nullptr) return;
    if (const std::shared_ptr<jw::Material> first = rend->GetMaterial()) first->SetColor("_EmissionColor", c);
  };
  for (int i = 0; i < _cycle; ++i) {
    const jw::Color from = i % 2 == 0 ? jw::Color::Black() : jw::Color::White();
    const jw::Color to = i % 2 == 0 ? jw::Color::White() : jw::Color::Black();
    float elapsed = 0.0f;
    // With a 0.2 s fade and 0.08 s frames, t runs 0, 0.4, 0.8 and the loop then ends. A duration
    // of 0 skips the loop, and with it the division.
    while (elapsed < _duration) {
      const float t = std::clamp(elapsed / _duration, 0.0f, 1.0f);
      setEmission(from + (to - from) * t);
      elapsed += jw::Time::DeltaTime();
      co_await WaitTimers::waitForEndOfFrame;
    }
    // The loop stops short of t = 1, so the end colour is set here. The next fade starts from this
    // same colour, so there is no jump.
    setEmission(to);
  }
}
