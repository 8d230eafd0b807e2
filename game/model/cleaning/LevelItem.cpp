#include "game/model/cleaning/LevelItem.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/model/cleaning/LevelItemPart.h"
#include "game/model/state/WaitTimers.h"
#include "game/model/cleaning/CleaningEvents.h"

using namespace jetwash;

void LevelItem::Initialize(const LevelData* _levelData) {
  std::vector<LevelItemPart*> found;
  GetSceneObject()->GetComponentsInChildren<LevelItemPart>(found, false);
  levelItemParts.clear();
  allPartsCleaned = false;
  dirtAmountTotal = 0.0f;
  record = std::make_shared<jetwash::CleanRecord>();
  for (LevelItemPart* part : found) {
    part->recordIndex = static_cast<int>(levelItemParts.size());
    part->Initialize(this, _levelData);
    dirtAmountTotal += part->DirtAmountTotal();
    levelItemParts.emplace_back(part);
  }
  dirtAmountLeft = dirtAmountTotal;
  GetSceneObject()->SetActive(true);
}

float LevelItem::GetTotalCleanedPercentile() const {
  return dirtAmountTotal > 0.0f ? (dirtAmountTotal - dirtAmountLeft) / dirtAmountTotal : 1.0f;
}

void LevelItem::DecreaseDirtAmount(float _decreaseAmount) {
  // Once every part is clean only decreases of 0 come (the hose on clean parts); the rounding
  // of the give-backs that got here is not dirt.
  dirtAmountLeft = allPartsCleaned ? 0.0f : dirtAmountLeft - _decreaseAmount;
  // Re-evaluated on every decrease, also of 0, so the button follows the ratio.
  const float ratio = GetTotalCleanedPercentile();
  CleaningEvents::Current().autoCompleteAvailable.Invoke(ratio >= desiredPercentileToAutoComplete && ratio < 1.0f);
}

void LevelItem::PartCleaned() {
  if (levelItemParts.empty()) return;
  for (const auto& handle : levelItemParts) {
    const LevelItemPart* part = handle.Get();
    if (part != nullptr && !part->Cleaned()) return;
  }
  // Every part accounted for exactly its own total; what the float running total still holds
  // is rounding, and would show 99.99... % and offer auto-complete during the end wait.
  allPartsCleaned = true;
  DecreaseDirtAmount(0.0f);
}

void LevelItem::CleanAll() {
  // Parts already clean ignore it; each newly clean part starts its own completion check.
  const std::vector<jw::Handle<LevelItemPart>> parts = levelItemParts;
  for (const auto& handle : parts) {
    if (LevelItemPart* part = handle.Get()) part->CleanAll();
  }
}

jw::Coroutine LevelItem::CheckAllPartsCleaned() {
  for (const auto& handle : levelItemParts) {
    const LevelItemPart* part = handle.Get();
    if (part != nullptr && !part->Cleaned()) co_return;
  }
  // The hose stops its water, the HUD hides the auto-complete button.
  CleaningEvents::Current().allPartsCleaned.Invoke();
  // Runs on the part that became clean last: closing the level during the wait ends it here.
  co_await WaitTimers::waitOnePointFiveSeconds;
  // The end screen opens; the water, should it have been turned on again, goes off.
  CleaningEvents::Current().levelWon.Invoke();
}

void LevelItem::DestroyLevel() { jw::Destroy(GetSceneObject()); }

void LevelItem::SetMaterialHighlight(float _value) {
  for (const auto& handle : levelItemParts) {
    if (LevelItemPart* part = handle.Get()) part->SetVisualIndicatorValue(_value);
  }
}
