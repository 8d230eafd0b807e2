// The interface flattened for drawing, back to front: every visible graphic of every enabled
// canvas, in canvas draw order and tree order (a later sibling covers an earlier one). The
// drawing backend turns items into quads and glyphs; tests read it to check what would show.
// Building it first lays out the trees, so the corners are this frame's.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace jw {

class Graphic;

struct UiDrawItem {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  const Graphic* graphic = nullptr;  // valid until objects are freed at the end of the frame
  std::array<Vector3, 4> corners{};  // screen pixels: lower-left, upper-left, upper-right, lower-right
  Color color;                       // colour x tint x group alpha
  float canvasScale = 1.0f;          // pixels per canvas unit (font sizes are in canvas units)
  // Image
  std::shared_ptr<Sprite> sprite;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.0f;
  // Text
  const std::vector<TextRun>* runs = nullptr;
  float fontSize = 0.0f;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool bold = false;
};

std::vector<UiDrawItem> BuildUiDrawList();

}  // namespace jw
