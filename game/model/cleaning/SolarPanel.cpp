/*
 * Fades a private copy of a dirt mask under a brush and keeps a running sum of the green that is
 * left. Awake makes the copy and measures the starting sum, Update turns the held pointer into a
 * mask pixel, and PaintAt does the stamping and subtracts what it removes. GetDirtAmount can
 * therefore answer without scanning the mask.
 */
#include "game/model/cleaning/SolarPanel.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

// Painting goes to the copy, so the authored base keeps its dirt. Without a base there is no mask
// and the total stays 0, which makes PaintAt refuse and GetDirtAmount return 0.
void SolarPanel::Awake() {
  if (!dirtMaskTextureBase) return;
  dirtMaskTexture = dirtMaskTextureBase->Copy();
  dirtMaskTexture->MarkAllDirty();
  dirtMaskTexture->Apply();
  if (material) material->SetTexture("_DirtMask", dirtMaskTexture);
  dirtAmountTotal = 0.0f;
  for (int x = 0; x < dirtMaskTextureBase->Width(); ++x) {
    for (int y = 0; y < dirtMaskTextureBase->Height(); ++y) dirtAmountTotal += dirtMaskTextureBase->GetPixel(x, y).g;
  }
  dirtAmount = dirtAmountTotal;
}

float SolarPanel::GetDirtAmount() const { return dirtAmountTotal > 0.0f ? dirtAmount / dirtAmountTotal : 0.0f; }

void SolarPanel::Update() {
  // The primary pointer: the mouse (0) or the first touch (1).
  for (const jw::PointerEvent& e : jw::Engine::Get().Service<jw::Input>().PointerEvents()) {
    if (e.pointerId > 1) continue;
    pointer = e.position;
    // Kept between frames, because a pointer held still may send no new event and must still count
    // as held.
    held = e.phase != jw::PointerPhase::Release;
  }
  if (!held || !dirtMaskTexture || !dirtBrush) return;
  jw::Camera* camera = jw::Camera::Main();
  if (camera == nullptr) return;
  jw::RaycastHit hit;
  if (!jw::Physics::Raycast(camera->ScreenPointToRay(pointer), hit)) return;
  const int x = static_cast<int>(hit.textureCoord.x * static_cast<float>(dirtMaskTexture->Width()));
  const int y = static_cast<int>(hit.textureCoord.y * static_cast<float>(dirtMaskTexture->Height()));
  PaintAt(x, y);
}

bool SolarPanel::PaintAt(int _x, int _y) {
  if (!dirtMaskTexture || !dirtBrush) return false;
  // The distance is the sum of both axes: from (10, 10), a move to (13, 13) counts 6 and is
  // skipped, while (14, 13) counts 7 and stamps.
  if (std::abs(_x - lastPaintPixelX) + std::abs(_y - lastPaintPixelY) < kMinStampDistance) return false;
  lastPaintPixelX = _x;
  lastPaintPixelY = _y;
  const int bw = dirtBrush->Width();
  const int bh = dirtBrush->Height();
  const int x0 = _x - bw / 2;
  const int y0 = _y - bh / 2;
  const int w = dirtMaskTexture->Width();
  const int h = dirtMaskTexture->Height();
  for (int i = 0; i < bw; ++i) {
    const int mx = x0 + i;
    if (mx < 0 || mx >= w) continue;
    for (int j = 0; j < bh; ++j) {
      const int my = y0 + j;
      if (my < 0 || my >= h) continue;
      const float b = dirtBrush->GetPixel(i, j).g;
      const float m = dirtMaskTexture->GetPixel(mx, my).g;
      // Takes off exactly what the next line removes: with m = 0.8 and b = 0.25 the pixel keeps
      // 0.2 and the sum drops by 0.6.
      dirtAmount -= m - b * m;
      dirtMaskTexture->SetPixel(mx, my, jw::Color{0.0f, b * m, 0.0f, 1.0f});
    }
  }
  // Uploaded at once: the renderer sends only what this stamp changed.
  dirtMaskTexture->Apply();
  return true;
}
