// GlShader: one linked GL program made from version-less sources; the version line (GLSL 3.30
// core, or GLSL ES 3.00 with default precisions) is chosen from the current context at load.
// Needs a current GL context for its whole life.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace platform {

class GlShader {
 public:
  /// Compiles and links; throws std::runtime_error with the driver's log on failure.
  GlShader(const char* vertexSource, const char* fragmentSource);
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  void Use() const { glUseProgram(program_); }
  /// The location of a uniform, -1 when the program has none of that name.
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

  /// The first line every source gets on the current context.
  static std::string VersionPrefix();

 private:
  GLuint program_ = 0;
};

}  // namespace platform
