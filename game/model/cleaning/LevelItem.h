// The root of the object a level asks the player to clean. Gathers its active parts at
// Initialize, keeps the level-wide dirt account (every part decrease moves it), offers the
// HUD's auto-complete button between `desiredPercentileToAutoComplete` and 100 %, completes
// all parts on request and drives their dirt highlight. When the last part becomes clean the
// completion check (a timed sequence running on that part, so it dies with the level) turns
// the water off and, 1.5 s later, opens the level-end screen.
// It also keeps the level's CleanRecord (what was cleaned, in order), started afresh by
// Initialize. Main thread only. Lives from the level's ShowLevel to its CloseLevel.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Handle.h"
#include "game/model/cleaning/CleanRecord.h"

class LevelItemPart;
struct LevelData;

class LevelItem : public jw::Component {
 public:
  std::vector<jw::Handle<LevelItemPart>> levelItemParts;
  float dirtAmountLeft = 0.0f;
  float dirtAmountTotal = 0.0f;
  // Authored.
  float desiredPercentileToAutoComplete = 0.9f;

  void Initialize(const LevelData* _levelData);
  void DecreaseDirtAmount(float _decreaseAmount);
  // Called by a part once it is clean. When it was the last one, the running total's float
  // residue is dropped: the level's remaining dirt is then exactly 0 and stays there.
  void PartCleaned();
  // (total - left) / total; a level without dirt counts as clean (1).
  float GetTotalCleanedPercentile() const;
  void CleanAll();
  jw::Coroutine CheckAllPartsCleaned();
  void DestroyLevel();
  void SetMaterialHighlight(float _value);

  // What was cleaned since Initialize, for the end screen's replay; freed with the level.
  const std::shared_ptr<const jetwash::CleanRecord> Record() const { return record; }
  // The parts' cleaning, noted as it happens (the part's recordIndex).
  void RecordFootprint(int part, int x0, int y0, int columns, int rows) { record->AddFootprint(part, x0, y0, columns, rows); }
  void RecordCleanAll(int part) { record->AddCleanAll(part); }

 private:
  bool allPartsCleaned = false;
  std::shared_ptr<jetwash::CleanRecord> record = std::make_shared<jetwash::CleanRecord>();
};
