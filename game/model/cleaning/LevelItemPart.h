// One cleanable mesh of a level object. Owns its private copy of the dirt mask, one
// cleaned-already flag per pixel (`cheapPixel`) and its dirt account in dirt units: the
// mask's summed red times `successCondition`; each pixel cleaned for the first time removes
// exactly one unit, whatever its red was. Every decrease is passed on to the owning LevelItem.
//
// Runs on the main thread: painted by the hose in physics steps, uploaded by the hose in frame
// updates, blinked by its own timed sequences. Promises: a pixel is counted and written at
// most once; out-of-range pixels are ignored; a part is completed at most once, and then its
// remaining dirt is exactly 0 (over-cleaning is given back to the level).
//
// `pixelColors` is the mask copy's own CPU pixel store, kept in the format the GPU samples
// (RGBA8, jw::Color32), so a part costs 4 bytes of mask plus one byte of flags per pixel and an
// upload sends the changed rectangle as it stands. Dirt units are those of the 8-bit values: a
// red byte b holds b / 255 units; colours written through SetTexture are stored as Color32
// rounds them, and read back (PixelColor) as b / 255 per channel. The renderer only sees what
// ApplyTextureChanges uploads.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/RectInt.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "game/model/cleaning/MaskFootprint.h"
#include "game/model/cleaning/WetSheen.h"

class LevelItem;
struct LevelData;

class LevelItemPart : public jw::Component {
 public:
  // Authored.
  std::string _partName;
  int materialIndex = 0;
  float successCondition = 1.0f;
  bool flip = false;

  // Set by Initialize; -1 before.
  int textureWidth = -1;
  // The part's place in its level object's list (its record's steps name it), -1 before.
  int recordIndex = -1;
  int textureHeight = -1;
  // True while pixelColors holds changes not yet uploaded.
  bool requiresUpdate = false;

  void Initialize(LevelItem* _levelItem, const LevelData* _levelData);

  const std::string& PartName() const { return _partName; }
  bool Cleaned() const { return cleaned; }
  float DirtAmountTotal() const { return dirtAmountTotal; }
  float DirtAmountLeft() const { return dirtAmountLeft; }
  // (total - left) / total; a part without dirt counts as clean (1).
  float LocalProgress() const;

  // 1 when the pixel lies inside the mask and has not been cleaned yet, else 0.
  float GetPixel(int _xCoord, int _yCoord) const;
  // Writes one pixel once; ignored outside the mask and on an already cleaned pixel.
  void SetTexture(int _xCoord, int _yCoord, jw::Color _color);
  // The hose's footprint: the same as GetPixel summed and SetTexture(opaque black) for every
  // pixel of `columns` x `rows` from (x0, y0), without the per-pixel calls. Returns the sum.
  float CleanFootprint(int x0, int y0, int columns, int rows);
  // The spray's footprint wets the surface there (drawn only, never counted; WetSheen).
  void Soak(int x0, int y0, int columns, int rows);
  const WetSheen& Wetness() const { return wetSheen; }

  // Uploads and writes the local and the level's progress to the HUD; a part the spray has
  // left (`selected` false) leaves the local progress to the part now selected.
  void ApplyTextureChanges(bool selected = true);
  void DecreaseDirtAmount(float _decreaseAmount);
  void CheckAllCleaned();
  void CleanAll();
  void SetVisualIndicatorValue(float _value);

  // The blink of the first material's "_EmissionColor": `_cycle` fades of `_duration` seconds,
  // black to white on even fades and back on odd ones.
  jw::Coroutine CleanedIndicator(float _duration, int _cycle);

  // Authoring shortcut: the template builder, which generated the shared mask, already knows
  // its summed red (counted in the same order as Initialize counts). Used only when the
  // material still carries that very texture.
  void SetKnownMaskRedSum(uint64_t sourceTextureId, float redSum);

  // Read access for the level object, the hose and tests.
  const LevelItem* AttachedLevelItem() const { return attachedLevelItem.Get(); }
  const std::shared_ptr<jw::Texture2D>& DirtMaskTexture() const { return dirtMaskTexture; }
  // The shared mask the copy was made from, as the level started (the one ObjectMasks keeps for
  // the object anyway): the before picture and the replay start from it. Never written.
  const std::shared_ptr<jw::Texture2D>& InitialMask() const { return initialMask; }
  const std::shared_ptr<jw::Material>& InstantiatedMaterial() const { return instantiatedMaterial; }
  std::span<const jw::Color32> PixelColors() const { return pixelColors; }
  // Pixel (x, y) as a colour; clear black outside the mask.
  jw::Color PixelColor(int x, int y) const;
  bool IsPixelCleaned(int x, int y) const;
  // Changed since the last upload (empty when nothing is pending).
  jw::RectInt PendingRect() const { return pendingRect; }

  // Summed red of a mask in dirt units, as a part copying it counts it: the red bytes of its
  // 8-bit pixels (a float mask rounded as the copy rounds it), summed exactly, / 255.
  static float SumRed(const jw::Texture2D& mask);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetDirtAmount();
  void DoneCleaning();
  void MarkChanged(int x, int y, int w, int h);
  void WriteProgressToHud(bool local = true) const;
  jetwash::MaskPixels Pixels();

  jw::Handle<LevelItem> attachedLevelItem;
  jw::Handle<jw::Renderer> _rend;
  std::shared_ptr<jw::Material> instantiatedMaterial;
  std::shared_ptr<jw::Texture2D> dirtMaskTexture;
  std::shared_ptr<jw::Texture2D> initialMask;
  float dirtAmountTotal = 0.0f;
  float dirtAmountLeft = 0.0f;
  std::span<jw::Color32> pixelColors;
  bool cleaned = false;
  std::vector<uint8_t> cheapPixel;  // 0 dirty, 1 cleaned (bytes, so runs test 8 at a time)
  jw::RectInt pendingRect{};
  uint64_t knownSourceId = 0;
  float knownRedSum = 0.0f;
  bool hasKnownRedSum = false;
  WetSheen wetSheen;
};
