// A first quality level for a device the player has not chosen one on, from what a browser
// tells about it: the GPU's name (WebGL's unmasked renderer string, where the browser gives
// it), the pixel ratio, the screen's size and whether the pointer is a finger. Software
// renderers and older phone GPUs start at Low, phones and tablets at Medium (High's shadows
// and 4x multisampling at a phone's pixel count are what makes one hot), older integrated
// desktop GPUs at Medium, everything else at High. The player's own choice always wins.
#pragma once

#include <string>

namespace jw {

struct DeviceFacts {
  std::string renderer;  // empty where the browser keeps it to itself
  float pixelRatio = 1.0f;
  int screenWidth = 0;   // CSS pixels
  int screenHeight = 0;
  bool touch = false;    // the main pointer is coarse
};

// An index into the quality levels: 0 Low, 1 Medium, 2 High.
int SuggestQualityLevel(const DeviceFacts& device);

}  // namespace jw
