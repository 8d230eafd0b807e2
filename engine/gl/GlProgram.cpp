/*
 * Compiles two shader bodies behind a common prelude, links them and swaps the result in only once
 * everything has succeeded, so a failed Build leaves the previous program and its cached locations
 * usable. SetGles has to be called before Build, which reads the flag to choose the prelude.
 */
#include "engine/gl/GlProgram.h"

#include <vector>

namespace jw {
namespace {

GLuint Compile(GLenum kind, const std::string& source, std::string& log) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero and is 0 when there is no log; one zeroed
    // byte then still gives an empty string.
    std::vector<char> buffer(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, buffer.data());
    log = buffer.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program != 0) glDeleteProgram(program);
}

std::string GlProgram::Prelude(bool gles) {
  // GLSL wants the version line ahead of any other code, so bodies must not carry their own. ES
  // fragment shaders also have no default float precision.
  if (gles) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  return "#version 330 core\n";
}

bool GlProgram::Build(const std::string& name, const std::string& vertexBody, const std::string& fragmentBody, std::string& error) {
  const std::string prelude = Prelude(useGles);
  std::string log;
  const GLuint vs = Compile(GL_VERTEX_SHADER, prelude + vertexBody, log);
  if (vs == 0) {
    error = "shader " + name + " (vertex): " + log;
    return false;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, prelude + fragmentBody, log);
  if (fs == 0) {
    glDeleteShader(vs);
    error = "shader " + name + " (fragment): " + log;
    return false;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> buffer(static_cast<size_t>(length > 1 ? length : 1));
    glGetProgramInfoLog(p, length, nullptr, buffer.data());
    error = "shader " + name + " (link): " + buffer.data();
    glDeleteProgram(p);
    return false;
  }
  if (program != 0) glDeleteProgram(program);
  program = p;
  // Locations belong to one linked program, so the old ones mean nothing now.
  uniforms.clear();
  return true;
}

GLint GlProgram::Uniform(const char* name) {
  const auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  const GLint location = glGetUniformLocation(program, name);
  // A name that is not active is cached too, as -1, which glUniform calls ignore.
  uniforms.emplace(name, location);
  return location;
}

}  // namespace jw
