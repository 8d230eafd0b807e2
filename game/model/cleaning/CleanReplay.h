// Plays a level's CleanRecord back on fresh copies of its parts' initial masks: the copies
// (from MaskCopyPool) are shown in the parts' materials instead of the counted masks, the
// record's steps are applied with the parts' own footprint code as the replay advances, and
// Finish (or the destructor) puts the counted masks back and lets the copies go. The counted
// masks, their flags and the dirt accounts are never touched. A part destroyed meanwhile (the
// level closed) is skipped. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/RectInt.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "game/model/cleaning/CleanRecord.h"

class LevelItem;
class LevelItemPart;

namespace jetwash {

class CleanReplay {
 public:
  explicit CleanReplay(LevelItem& level);
  ~CleanReplay();
  CleanReplay(const CleanReplay&) = delete;
  CleanReplay& operator=(const CleanReplay&) = delete;

  // Applies the steps up to `fraction` (0..1) of the record and uploads what changed.
  void AdvanceTo(double fraction);
  void Finish();
  bool Finished() const { return finished; }
  size_t StepsApplied() const { return applied; }
  size_t StepCount() const { return total; }
  // The copy a part (its recordIndex) is shown with; null once finished or for a part without a mask.
  const jw::Texture2D* CopyFor(int part) const;

 private:
  struct PartCopy {
    jw::Handle<LevelItemPart> part;
    std::shared_ptr<jw::Material> material;
    std::shared_ptr<jw::Texture2D> copy;
    std::vector<uint8_t> flags;
    jw::RectInt pending{};
  };
  void Apply(const CleanRecord::Step& step);

  std::shared_ptr<const CleanRecord> record;
  CleanRecord::Cursor cursor;
  std::vector<PartCopy> parts;  // by recordIndex
  size_t applied = 0;
  size_t total = 0;
  bool finished = false;
};

}  // namespace jetwash
