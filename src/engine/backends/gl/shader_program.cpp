/*
 * Builds a GL program from a vertex and a fragment shader file. Each file's text comes from the
 * given folder or else from the embedded copy, gets a version line and the caller's defines in
 * front, and is compiled; the two shaders are then linked. A failure is logged and ends in a
 * returned 0, with the GL objects made so far deleted.
 */
#include "engine/backends/gl/shader_program.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <optional>
#include <regex>

#include <spdlog/spdlog.h>

#include "engine/backends/gl/shader_sources.h"
#include "engine/files.h"

namespace engine::gl {

// The character before the position is captured and put back, and the column is dropped: "ERROR:
// 0:12(5): bad" with the file a.glsl becomes "ERROR: a.glsl:12: bad". A position such as "10:12:"
// is left alone, because a digit stands before its 0.
std::string NameShaderLog(const std::string& log, std::string_view file) {
  // Source string 0 is the only one: "0:LINE(COLUMN):" (Mesa) or "0:LINE:" (most others).
  static const std::regex position(R"((^|[^0-9])0:([0-9]+)(\([0-9]+\))?:)");
  const std::string named = "$1" + std::string(file) + ":$2:";
  return std::regex_replace(log, position, named);
}

namespace {

struct Source {
  std::string text;
  std::string shownAs;  // what the log calls the file: its path when read from a folder
};

// The file's text from the folder, else the embedded copy; nullopt (and logged) when neither has it.
std::optional<Source> SourceOf(const std::filesystem::path& folder, std::string_view file) {
  if (!folder.empty()) {
    const std::filesystem::path path = folder / file;
    files::ReadResult read = files::Read(path);
    if (read) {
      spdlog::info("Shader {} read from {}", file, path.string());
      return Source{std::move(*read.bytes), path.string()};
    }
    // A file that is present but unusable gets a warning, a missing one does not; both fall
    // through to the embedded copy.
    if (read.presentButUnusable()) spdlog::warn("Shader file {} cannot be read: {}", path.string(), read.describe());
  }
  if (const ShaderSource* source = FindShaderSource(file)) return Source{source->text, std::string(file)};
  spdlog::error("Shader {} is not built into the program", file);
  return std::nullopt;
}

// Returns a shader the caller must delete, or 0. The defines follow the #version line, which GLSL
// wants first, and must end in a line break, since #line is added straight after them.
GLuint Compile(GLenum type, bool gles, const std::filesystem::path& folder, std::string_view file,
               const std::string& defines) {
  const std::optional<Source> source = SourceOf(folder, file);
  if (!source) return 0;
  // The header's lines come first; #line makes the driver count the file's own lines from 1.
  const std::string text = std::string(gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n") +
                           defines + "#line 1\n" + source->text;
  const GLuint shader = glCreateShader(type);
  const char* data = text.c_str();
  // A null length array tells GL that the text ends at its zero byte.
  glShaderSource(shader, 1, &data, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    spdlog::error("Shader {} does not compile: {}", source->shownAs, NameShaderLog(log, source->shownAs));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

unsigned BuildProgram(bool gles, const std::filesystem::path& folder, std::string_view vertexFile,
                      std::string_view fragmentFile, const std::string& defines) {
  // Both files are compiled even if the first fails, so one run reports the errors of both.
  const GLuint vs = Compile(GL_VERTEX_SHADER, gles, folder, vertexFile, defines);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, gles, folder, fragmentFile, defines);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here and goes when the program does.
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
