/*
 * Saves the back buffer as an opaque PNG by reading it bottom row first, flipping the rows and
 * handing them to stb_image_write, so it must run before the buffers are swapped.
 */
#include "engine/gl/Screenshot.h"

#include "engine/gl/GlApi.h"
#include <stb_image_write.h>

#include <cstring>

namespace jw {

std::vector<uint8_t> ReadFramebuffer(int width, int height) {
  std::vector<uint8_t> bottomFirst(static_cast<size_t>(width) * height * 4);
  // Rows must be packed tightly: an alignment of 8 left by other code would pad rows of odd width
  // and overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
  std::vector<uint8_t> topFirst(bottomFirst.size());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // With height 3, output row 0 comes from input row 2.
    std::memcpy(&topFirst[static_cast<size_t>(y) * row], &bottomFirst[static_cast<size_t>(height - 1 - y) * row], row);
  }
  // The window is opaque whatever alpha the blending left behind.
  for (size_t i = 3; i < topFirst.size(); i += 4) topFirst[i] = 255;
  return topFirst;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    error = "screenshot: nothing to write";
    return false;
  }
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    error = "screenshot: cannot write " + path;
    return false;
  }
  return true;
}

bool SaveScreenshot(const std::string& path, int width, int height, std::string& error) {
  // Framebuffer 0 stays bound for reading afterwards.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  return WritePng(path, width, height, ReadFramebuffer(width, height), error);
}

}  // namespace jw
