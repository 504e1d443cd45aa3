#pragma once

#include <string>
#include <string_view>

namespace engine::gl {

// A shader's source as its .glsl file holds it (embedded into the program at build time).
struct ShaderSource {
  const char* file;  // the file's name, e.g. "lit_vertex.glsl"
  const char* text;
};

// The embedded source of that file, or null.
const ShaderSource* FindShaderSource(std::string_view file);

// The driver's compile log with its source positions named by file: the shader is compiled with a
// header of its own in front, after which a #line directive restarts the count at the file's first
// line, so "0:12(5): error" (Mesa) or "ERROR: 0:12:" (other drivers) becomes "lit_fragment.glsl:12".
std::string NameShaderLog(const std::string& log, std::string_view file);

}  // namespace engine::gl
