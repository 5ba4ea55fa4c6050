/*
 * Compiles a vertex and a fragment source behind one shared version prefix and links them into the
 * program that the object owns until its destructor. Every failure path deletes the GL objects
 * made so far and then throws with the driver's log, so a constructed object holds a linked
 * program.
 */
#include "platform/gl/gl_shader.h"

#include <stdexcept>
#include <vector>

namespace platform {
namespace {

GLuint Compile(GLenum kind, const std::string& source) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so an empty log still reads as an empty string in the message
    // below.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(s, length, nullptr, log.data());
    glDeleteShader(s);
    throw std::runtime_error(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             " shader does not compile: " + log.data());
  }
  return s;
}

}  // namespace

std::string GlShader::VersionPrefix() {
  if (epoxy_is_desktop_gl()) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

GlShader::GlShader(const char* vertexSource, const char* fragmentSource) {
  const std::string prefix = VersionPrefix();
  GLuint vs = Compile(GL_VERTEX_SHADER, prefix + vertexSource);
  GLuint fs = 0;
  try {
    fs = Compile(GL_FRAGMENT_SHADER, prefix + fragmentSource);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the vertex shader has to be
    // released here.
    glDeleteShader(vs);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only flagged for deletion; GL frees them with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    glDeleteProgram(program_);
    throw std::runtime_error(std::string("shader program does not link: ") + log);
  }
}

GlShader::~GlShader() { glDeleteProgram(program_); }

}  // namespace platform
