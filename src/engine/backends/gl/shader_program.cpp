#include "engine/backends/gl/shader_program.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <regex>

#include <spdlog/spdlog.h>

#include "engine/backends/gl/shader_sources.h"

namespace engine::gl {

std::string NameShaderLog(const std::string& log, std::string_view file) {
  // Source string 0 is the only one: "0:LINE(COLUMN):" (Mesa) or "0:LINE:" (most others).
  static const std::regex position(R"((^|[^0-9])0:([0-9]+)(\([0-9]+\))?:)");
  const std::string named = "$1" + std::string(file) + ":$2:";
  return std::regex_replace(log, position, named);
}

namespace {

GLuint Compile(GLenum type, bool gles, std::string_view file, const std::string& defines) {
  const ShaderSource* source = FindShaderSource(file);
  if (!source) {
    spdlog::error("Shader {} is not built into the program", file);
    return 0;
  }
  // The header's lines come first; #line makes the driver count the file's own lines from 1.
  const std::string text = std::string(gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n") +
                           defines + "#line 1\n" + source->text;
  const GLuint shader = glCreateShader(type);
  const char* data = text.c_str();
  glShaderSource(shader, 1, &data, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    spdlog::error("Shader {} does not compile: {}", file, NameShaderLog(log, file));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

unsigned BuildProgram(bool gles, std::string_view vertexFile, std::string_view fragmentFile,
                      const std::string& defines) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, gles, vertexFile, defines);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, gles, fragmentFile, defines);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    spdlog::error("Shaders {} and {} do not link: {}", vertexFile, fragmentFile, log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace engine::gl
