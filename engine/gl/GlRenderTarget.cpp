/*
 * Builds a framebuffer whose colour is either a multisampled texture or a renderbuffer, and gets
 * its pixels out by one of three routes. A texture is averaged by the resolve shader, a
 * multisampled renderbuffer is blitted into a single-sampled copy, and a plain renderbuffer is
 * read directly. Ensure picks the route and must succeed before Bind, BlitTo or ReadPixels;
 * afterwards a non-zero colourTexture marks the shader route. These calls change the framebuffer
 * binding, and the shader route also changes viewport, blend, depth, cull and scissor state, so
 * callers set what they need again.
 */
#include "engine/gl/GlRenderTarget.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace jw {

namespace {

// WebGL2 has no multisampled textures (nor their names in the GLES 3.0 headers): the web
// resolves through the driver's blit, as every GLES context does, and builds no resolve shader.
#ifndef __EMSCRIPTEN__
// One triangle over the whole target.
constexpr const char* kResolveVertex = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Sample 0 to n-1 added one by one, then scaled by 1/n: the driver's resolve, step for step.
constexpr const char* kResolveFragment = R"(
uniform sampler2DMS uSource;
uniform int uSamples;
out vec4 fragColor;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec4 sum = vec4(0.0);
  for (int i = 0; i < uSamples; ++i) sum += texelFetch(uSource, p, i);
  fragColor = sum * (1.0 / float(uSamples));
}
)";

// Asked only while Ensure builds a target, so a changed variable takes effect at the next rebuild.
bool ShaderResolve() { return !GlProgram::Gles() && std::getenv("JETWASH_DRIVER_RESOLVE") == nullptr; }
#endif

}  // namespace

void GlRenderTarget::Free() {
  if (fbo != 0) glDeleteFramebuffers(1, &fbo);
  if (colour != 0) glDeleteRenderbuffers(1, &colour);
  if (colourTexture != 0) glDeleteTextures(1, &colourTexture);
  if (resolveVao != 0) glDeleteVertexArrays(1, &resolveVao);
  // The resolve program goes too, so a resized target builds it again at its next shader resolve.
  resolver.reset();
  colourTexture = resolveVao = 0;
  textureSamples = 0;
  if (depth != 0) glDeleteRenderbuffers(1, &depth);
  if (resolveFbo != 0) glDeleteFramebuffers(1, &resolveFbo);
  if (resolveColour != 0) glDeleteRenderbuffers(1, &resolveColour);
  // With fbo back at 0, Free can be repeated and the next Ensure builds from scratch.
  fbo = colour = depth = resolveFbo = resolveColour = 0;
  width = height = samples = 0;
}

bool GlRenderTarget::Ensure(int w, int h, int s) {
  if (w < 1) w = 1;
  if (h < 1) h = 1;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // The count is clamped before the comparison below: asking for 8 where the driver allows 4
  // stores 4, and the same request next frame matches instead of rebuilding. One sample counts as
  // none.
  if (s > maxSamples) s = maxSamples;
  if (s < 2) s = 0;
  if (fbo != 0 && w == width && h == height && s == samples) return true;
  Free();
  width = w;
  height = h;
  samples = s;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
#ifndef __EMSCRIPTEN__
  if (samples > 0 && ShaderResolve()) {
    glGenTextures(1, &colourTexture);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, colourTexture);
    // Fixed sample locations (the last argument) are required when a framebuffer mixes a
    // multisampled texture with a renderbuffer, as the depth attachment is here.
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, w, h, GL_TRUE);
    // The driver may give more samples than asked (Mesa's software renderer: 4 for 2); all
    // of them are averaged.
    glGetTexLevelParameteriv(GL_TEXTURE_2D_MULTISAMPLE, 0, GL_TEXTURE_SAMPLES, &textureSamples);
    if (textureSamples < 1) textureSamples = samples;
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, colourTexture, 0);
  } else
#endif
  {
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    // With samples at 0 this allocates ordinary single-sampled storage, so one call serves both
    // cases.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  }
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // The driver's resolve always goes through the copy; ours makes it when first needed.
  if (ok && samples > 0 && colourTexture == 0) ok = EnsureResolveTarget();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Nothing half-built is kept, so a caller can retry at once with other settings, as
  // GlRenderer::Render does with 0 samples.
  if (!ok) Free();
  return ok;
}

bool GlRenderTarget::EnsureResolveTarget() const {
  if (resolveFbo != 0) return true;
  GLint previous = 0;
  // Ensure calls this with its own framebuffer bound, so the binding is put back afterwards.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &resolveFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
  glGenRenderbuffers(1, &resolveColour);
  glBindRenderbuffer(GL_RENDERBUFFER, resolveColour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColour);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!ok) {
    // Clearing the names lets a later call try again rather than take the early return.
    glDeleteFramebuffers(1, &resolveFbo);
    glDeleteRenderbuffers(1, &resolveColour);
    resolveFbo = resolveColour = 0;
  }
  return ok;
}

void GlRenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, width, height);
}

void GlRenderTarget::ResolveInto(GLuint target) const {
#ifdef __EMSCRIPTEN__
  (void)target;  // never called there: no multisampled texture to read
#else
  if (!resolver) {
    resolver = std::make_unique<GlProgram>();
    std::string error;
    if (!resolver->Build("resolve", kResolveVertex, kResolveFragment, error)) Log::Error("Renderer: " + error);
    // The vertex shader has no inputs, but a core profile still refuses to draw without a bound
    // VAO.
    glGenVertexArrays(1, &resolveVao);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  // The fragment shader uses its window position as the texel to fetch, so the viewport must match
  // the source size, not the target's.
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  resolver->Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, colourTexture);
  glUniform1i(resolver->Uniform("uSource"), 0);
  glUniform1i(resolver->Uniform("uSamples"), textureSamples);
  glBindVertexArray(resolveVao);
  // Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3): one triangle that covers the whole
  // viewport, with no diagonal seam.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
#endif
}

void GlRenderTarget::BlitTo(GLuint target, int targetWidth, int targetHeight) const {
  const bool same = width == targetWidth && height == targetHeight;
  GLuint source = fbo;
  if (colourTexture != 0) {
    // At equal size the shader writes straight into the target and the intermediate copy is never
    // needed.
    if (same) {
      ResolveInto(target);
      return;
    }
    if (!EnsureResolveTarget()) {
      Log::Error("Renderer: cannot create the resolve target");
      return;
    }
    ResolveInto(resolveFbo);
    source = resolveFbo;
  } else if (samples > 0) {
    // Multisampled sources must be resolved at the same size before scaling.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // Ensure has already made resolveFbo for this route, so no check is needed here.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = resolveFbo;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  glBlitFramebuffer(0, 0, width, height, 0, 0, targetWidth, targetHeight, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  // The blit left separate read and draw bindings; this joins them on the target, ready for
  // drawing on top.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace jw

namespace jw {

std::vector<uint8_t> GlRenderTarget::ReadPixels() const {
  // Four bytes per pixel, zero-filled: 64 x 64 gives 16384 bytes. If the resolve target cannot be
  // made, the zeros are returned.
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
  GLuint source = fbo;
  if (colourTexture != 0) {
    if (!EnsureResolveTarget()) {
      Log::Error("Renderer: cannot create the resolve target");
      return out;
    }
    ResolveInto(resolveFbo);
    source = resolveFbo;
  } else if (samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = resolveFbo;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  // Rows must follow each other without padding. Under an alignment of 8, a 3-pixel row of 12
  // bytes would take up 16 and the read would run past the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  // The window's framebuffer is left bound, so drawing into this target again needs a new Bind.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return out;
}

}  // namespace jw
