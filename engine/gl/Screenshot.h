// Reads the window's framebuffer back and writes it as a PNG (stb_image_write), top row first
// as image viewers expect. Main thread, GL context current, after the frame was drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jw {

// RGBA8 pixels of the bound read framebuffer, top row first.
std::vector<uint8_t> ReadFramebuffer(int width, int height);
// False with `error` when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaTopFirst, std::string& error);
bool SaveScreenshot(const std::string& path, int width, int height, std::string& error);

}  // namespace jw
