#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The game's data (scenes, panels, pictures, sounds) lives in one folder next to the program, so
// an installed game and a build tree both run from wherever they are started. The folder lists
// its own files in a manifest written by the build; a folder missing any of them is refused at
// start, because a game without its pictures or panels would only show a black window.
inline constexpr const char* kResourceManifest = "resources.manifest";

// The running program's file (from /proc/self/exe, else argv[0]); empty when neither tells.
std::filesystem::path ExecutablePath(const char* argv0);

// The folders to try when none is given, in order: an install's share folder, then the build tree's.
std::vector<std::filesystem::path> DefaultResourceFolders(const std::filesystem::path& executable);

// Empty when `folder` holds every file its manifest names; otherwise the message for the player,
// naming the folder.
std::string CheckResourceFolder(const std::filesystem::path& folder);

struct ResourceFolderChoice {
  std::filesystem::path folder;  // set when found and complete
  std::string error;             // set otherwise
};

// The folder asked for on the command line, or the first default one that exists. A folder
// that is there but incomplete is refused rather than passed over: it means a broken install.
ResourceFolderChoice FindResourceFolder(const std::optional<std::filesystem::path>& requested,
                                        const std::filesystem::path& executable);

}  // namespace app
