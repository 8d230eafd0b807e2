/*
 * Replays a recorded level by cleaning private mask copies that stand in for the real ones in the
 * materials. The constructor swaps the copies in, AdvanceTo decodes and applies steps and uploads
 * each changed copy once, and Finish swaps back. Once finished, the cursor must not be read,
 * because the record it points into may be gone.
 */
#include "game/model/cleaning/CleanReplay.h"

#include <algorithm>
#include <cmath>

#include "game/model/cleaning/DirtMaterial.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/LevelItemPart.h"
#include "game/model/cleaning/MaskCopyPool.h"
#include "game/model/cleaning/MaskFootprint.h"

namespace jetwash {

namespace {

// The cursor needs some record to point at even when the level has none; this one outlives every
// replay.
const CleanRecord& EmptyRecord() {
  static const CleanRecord empty;
  return empty;
}

}  // namespace

CleanReplay::CleanReplay(LevelItem& level)
    : record(level.Record()), cursor(record ? *record : EmptyRecord()), total(record ? record->Steps() : 0) {
  for (const jw::Handle<LevelItemPart>& handle : level.levelItemParts) {
    PartCopy entry;
    LevelItemPart* part = handle.Get();
    entry.part = part;
    if (part != nullptr && part->InitialMask() && part->InstantiatedMaterial() && part->recordIndex >= 0) {
      entry.material = part->InstantiatedMaterial();
      entry.copy = MaskCopyPool::CopyOf(*part->InitialMask());
      entry.flags = MaskCopyPool::TakeFlags(entry.copy->Pixels32().size());
      entry.material->SetTexture(dirtmaterial::kMask, entry.copy);
    }
    // A missing part still takes a slot, without a copy, so later parts keep the index that the
    // steps name.
    const size_t index = part != nullptr && part->recordIndex >= 0 ? static_cast<size_t>(part->recordIndex) : parts.size();
    if (parts.size() <= index) parts.resize(index + 1);
    parts[index] = std::move(entry);
  }
}

CleanReplay::~CleanReplay() { Finish(); }

const jw::Texture2D* CleanReplay::CopyFor(int part) const {
  if (finished || part < 0 || static_cast<size_t>(part) >= parts.size()) return nullptr;
  return parts[static_cast<size_t>(part)].copy.get();
}

void CleanReplay::Apply(const CleanRecord::Step& step) {
  if (step.part < 0 || static_cast<size_t>(step.part) >= parts.size()) return;
  PartCopy& p = parts[static_cast<size_t>(step.part)];
  if (!p.copy) return;
  const MaskPixels mask{p.copy->Pixels32(), std::span<uint8_t>(p.flags), p.copy->Width(), p.copy->Height()};
  if (step.kind == CleanRecord::Step::Kind::CleanAll) {
    // Replaces the pending area instead of joining it, since the whole mask already covers it.
    if (CleanRemainingPixels(mask)) p.pending = {0, 0, mask.width, mask.height};
    return;
  }
  jw::RectInt written;
  if (CleanFootprintPixels(mask, step.x0, step.y0, step.columns, step.rows, written) > 0) {
    p.pending = jw::RectInt::Union(p.pending, written);
  }
}

void CleanReplay::AdvanceTo(double fraction) {
  if (finished) return;
  const double f = std::clamp(fraction, 0.0, 1.0);
  // Rounds down: 0.333 of 200 steps is 66. The end takes the total itself, so rounding can't drop
  // the last step. A smaller fraction than before undoes nothing.
  const size_t target = f >= 1.0 ? total : std::min(total, static_cast<size_t>(std::floor(f * static_cast<double>(total))));
  CleanRecord::Step step;
  while (applied < target && cursor.Next(step)) {
    Apply(step);
    ++applied;
  }
  for (PartCopy& p : parts) {
    if (!p.copy || p.pending.IsEmpty()) continue;
    p.copy->MarkDirty(p.pending.x, p.pending.y, p.pending.width, p.pending.height);
    p.copy->Apply();
    p.pending = {};
  }
}

void CleanReplay::Finish() {
  // The destructor calls this too, so a second call must do nothing.
  if (finished) return;
  finished = true;
  for (PartCopy& p : parts) {
    if (!p.copy) continue;
    // The counted mask back, unless the level has gone.
    if (LevelItemPart* part = p.part.Get(); part != nullptr && p.material && part->DirtMaskTexture()) {
      p.material->SetTexture(dirtmaterial::kMask, part->DirtMaskTexture());
    }
    MaskCopyPool::ReturnFlags(std::move(p.flags));
    p.copy.reset();
    p.material.reset();
  }
  parts.clear();
  record.reset();
}

}  // namespace jetwash
