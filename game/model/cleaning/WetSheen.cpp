/*
 * Keeps a small wetness texture that is written in one step and faded in another. Soak only
 * changes pixels in memory and raises `wet` and `changed`; Dry, called once a frame, lowers the
 * red values and does the upload for both. Once everything is dry, Dry returns at once until the
 * next Soak.
 */
#include "game/model/cleaning/WetSheen.h"

#include <algorithm>

#include "game/model/cleaning/DirtMaterial.h"

void WetSheen::Soak(jw::Material* material, int maskWidth, int maskHeight, int x0, int y0, int columns, int rows) {
  if (maskWidth <= 0 || maskHeight <= 0 || columns < 1 || rows < 1) return;
  // Rounded up so a partly filled last texel still exists: a mask 100 wide gets 13 texels.
  const int w = (maskWidth + kShrink - 1) / kShrink;
  const int h = (maskHeight + kShrink - 1) / kShrink;
  if (!texture || texture->Width() != w || texture->Height() != h) {
    texture = jw::Texture2D::Create(w, h, jw::Color::Black(), jw::TextureFormat::RGBA8);
    texture->SetName("WetSheen");
    texture->SetWrapMode(jw::TextureWrapMode::Clamp);
    carry = 0.0f;
  }
  if (material != nullptr && material->GetTexture(dirtmaterial::kWet) != texture) material->SetTexture(dirtmaterial::kWet, texture);
  // Texels the footprint covers at all, clipped to the texture.
  const int tx0 = std::clamp(x0 / kShrink, 0, w), ty0 = std::clamp(y0 / kShrink, 0, h);
  // Widened before adding, so a large offset plus size cannot overflow an int.
  const long long xEnd = static_cast<long long>(x0) + columns, yEnd = static_cast<long long>(y0) + rows;
  // The end rounds up while the start rounds down: mask pixels 10 to 19 soak texels 1 and 2.
  const int tx1 = static_cast<int>(std::clamp<long long>((xEnd + kShrink - 1) / kShrink, 0, w));
  const int ty1 = static_cast<int>(std::clamp<long long>((yEnd + kShrink - 1) / kShrink, 0, h));
  if (tx0 >= tx1 || ty0 >= ty1) return;
  for (int y = ty0; y < ty1; ++y) {
    jw::Color32* row = texture->Row32(y);
    for (int x = tx0; x < tx1; ++x) row[x].r = 255;
  }
  wet = true;
  changed = true;
}

void WetSheen::Dry(float deltaTime) {
  if (!wet || !texture) return;
  // Wetness falls by 42.5 per second, less than one byte per frame at 60 frames a second. The
  // fraction is carried over, as truncating it each time would stop the drying.
  carry += std::max(deltaTime, 0.0f) * (255.0f / kDrySeconds);
  if (++frame % 2 != 0) return;
  const int step = static_cast<int>(carry);
  carry -= static_cast<float>(step);
  if (step > 0) {
    bool any = false;
    for (jw::Color32& c : texture->Pixels32()) {
      c.r = static_cast<uint8_t>(std::max(0, c.r - step));
      any = any || c.r != 0;
    }
    // When the last texel reaches 0 this ends further work, but the upload below still runs in
    // this call, so the dry state is shown.
    wet = any;
    changed = true;
  }
  if (changed) {
    texture->MarkAllDirty();
    texture->Apply();
    changed = false;
  }
}

// Uploads here itself, because Dry does nothing once `wet` is false. The texture stays allocated
// and set on its material.
void WetSheen::Reset() {
  if (texture) {
    texture->Fill(jw::Color::Black());
    texture->MarkAllDirty();
    texture->Apply();
  }
  carry = 0.0f;
  wet = false;
  changed = false;
}
