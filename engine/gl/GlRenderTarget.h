// An off-screen colour + depth target, optionally multisampled. The 3D view is drawn into one
// at the quality level's resolution scale and sample count, then resolved and stretched onto
// the window; the interface is drawn at full window resolution on top.
//
// On desktop GL a multisampled colour is a texture, resolved by a small shader of ours that
// averages the samples as the driver's own resolve blit does (same order, same scale), so
// the pixels are the same. Mesa's software renderer compiles the shader behind that blit
// anew at every start (about 150 ms of the first frame); ours comes from its shader cache.
// OpenGL ES 3.0 (the web build) has no multisampled textures and keeps the blit, as does any
// run with JETWASH_DRIVER_RESOLVE set (a window test compares the two).
#pragma once

#include "engine/gl/GlApi.h"
#include "engine/gl/GlProgram.h"

#include <cstdint>
#include <memory>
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
  // Averages the samples into the bound draw framebuffer (width x height from its origin).
  void ResolveInto(GLuint target) const;
  // The single-sampled copy a multisampled target is resolved into before it is scaled or
  // read back; made on first use, since our resolve at the window's size needs none.
  bool EnsureResolveTarget() const;

  GLuint fbo = 0;
  GLuint colour = 0;         // renderbuffer
  GLuint colourTexture = 0;  // multisampled texture, instead of `colour` when ours resolves
  GLint textureSamples = 0;  // what the driver gave it
  mutable std::unique_ptr<GlProgram> resolver;
  mutable GLuint resolveVao = 0;
  GLuint depth = 0;   // renderbuffer
  mutable GLuint resolveFbo = 0;
  mutable GLuint resolveColour = 0;
  int width = 0;
  int height = 0;
  int samples = 0;
};

}  // namespace jw
