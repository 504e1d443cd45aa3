#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::gl {

// Links a GL program from two .glsl files, each compiled after a header for the context (desktop
// GL 3.3 core or GLES 3.0) and the given #define lines. A file is taken from `folder` when it holds
// one of that name (to try shader changes without a rebuild), else from the program's embedded
// copy. 0 when a file is missing or does not compile or link; the log names the file and line.
unsigned BuildProgram(bool gles, const std::filesystem::path& folder, std::string_view vertexFile,
                      std::string_view fragmentFile, const std::string& defines = "");

}  // namespace engine::gl
