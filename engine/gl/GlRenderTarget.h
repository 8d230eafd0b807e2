// An off-screen colour + depth target, optionally multisampled. The 3D view is drawn into one
// at the quality level's resolution scale and sample count, then resolved and stretched onto
// the window; the interface is drawn at full window resolution on top.
#pragma once

#include "engine/gl/GlApi.h"

#include <cstdint>
#include <vector>

namespace jw {

class GlRenderTarget {
 public:
  GlRenderTarget() = default;
  ~GlRenderTarget() { Free(); }
  GlRenderTarget(const GlRenderTarget&) = delete;
  GlRenderTarget& operator=(const GlRenderTarget&) = delete;

  // (Re)creates when size or samples change. False when the driver refuses the format.
  bool Ensure(int width, int height, int samples);
  void Bind() const;
  // Resolves (if multisampled) and copies into the framebuffer `target` over its whole
  // `targetWidth` x `targetHeight` area, with linear filtering for the upscale.
  void BlitTo(GLuint target, int targetWidth, int targetHeight) const;
  void Free();
  // Resolves (if multisampled) and reads the colour back, RGBA8, bottom row first.
  std::vector<uint8_t> ReadPixels() const;

  int Width() const { return width; }
  int Height() const { return height; }
  int Samples() const { return samples; }
  GLuint Framebuffer() const { return fbo; }

 private:
  GLuint fbo = 0;
  GLuint colour = 0;  // renderbuffer
  GLuint depth = 0;   // renderbuffer
  GLuint resolveFbo = 0;
  GLuint resolveColour = 0;
  int width = 0;
  int height = 0;
  int samples = 0;
};

}  // namespace jw
