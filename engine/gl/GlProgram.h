// One linked GLSL program. Sources are written once in the shared subset of GLSL 3.30 core and
// GLSL ES 3.00; Build() puts the right version line (and precision) in front, so the same text
// runs on desktop and on a phone. Uniform locations are looked up once and cached by name.
#pragma once

#include "engine/gl/GlApi.h"

#include <string>
#include <unordered_map>

namespace jw {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False with `error` naming the program and the compiler's message.
  bool Build(const std::string& name, const std::string& vertexBody, const std::string& fragmentBody, std::string& error);
  void Use() const { glUseProgram(program); }
  GLuint Id() const { return program; }
  GLint Uniform(const char* name);

  // Version line and precision for the context in use (desktop core or ES).
  static std::string Prelude(bool gles);
  static void SetGles(bool gles) { useGles = gles; }
  static bool Gles() { return useGles; }

 private:
  GLuint program = 0;
  std::unordered_map<std::string, GLint> uniforms;
  static inline bool useGles = false;
};

}  // namespace jw
