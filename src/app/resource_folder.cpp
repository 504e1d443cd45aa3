/*
 * Works out which folder the game loads its data from and refuses one that does not match its
 * manifest. The program's own path leads to the default folders, and the first of them that has a
 * manifest is checked; a folder given by the caller is checked directly, with no other tried after
 * it. Failures come back as text for the player, and an empty error means success.
 */
#include "app/resource_folder.h"

#include <sstream>

#include "engine/files.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Where an install puts the data, relative to the program's folder; the build knows the layout.
#ifdef ROLVEX_INSTALLED_RESOURCES
constexpr const char* kInstalledResources = ROLVEX_INSTALLED_RESOURCES;
#else
constexpr const char* kInstalledResources = "../share/rolvex";
#endif

}  // namespace

fs::path ExecutablePath(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // Where the link cannot be read, for instance with no /proc mounted, argv0 is tried next.
  if (!ec && !self.empty()) return self;
  if (!argv0 || !*argv0) return {};
  fs::path given(argv0);
  // A bare name was found on PATH, which tells nothing about where the file is.
  if (!given.has_parent_path()) return {};
  // A relative path is resolved against the current directory, so this must run before the program
  // changes it.
  fs::path absolute = fs::weakly_canonical(given, ec);
  return ec ? fs::path() : absolute;
}

std::vector<fs::path> DefaultResourceFolders(const fs::path& executable) {
  if (executable.empty()) return {};
  const fs::path bin = executable.parent_path();
  // With the program at /opt/g/bin/game and the fallback layout, the first folder is
  // /opt/g/bin/../share/rolvex, normalised to /opt/g/share/rolvex, and the second is
  // /opt/g/bin/resources.
  return {(bin / kInstalledResources).lexically_normal(), bin / "resources"};
}

std::string CheckResourceFolder(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return "The game's resource folder " + folder.string() + " does not exist.";
  const auto manifestBytes = engine::files::Read(folder / kResourceManifest, 16u << 20);
  std::istringstream manifest(manifestBytes.bytes.value_or(""));
  if (!manifestBytes)
    return "The folder " + folder.string() + " is not the game's resource folder: it has no " +
           std::string(kResourceManifest) + ".";
  std::size_t listed = 0, missing = 0;
  std::string firstMissing;
  for (std::string line; std::getline(manifest, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    ++listed;
    // Names come from our own build, but the folder may be anyone's: stay inside it.
    const fs::path relative(line);
    bool inside = relative.is_relative();
    // One .. anywhere rules the entry out, even in a/../b, and it then counts as missing.
    for (const auto& part : relative) inside = inside && part != "..";
    if (inside && fs::is_regular_file(folder / relative, ec)) continue;
    if (missing++ == 0) firstMissing = line;
  }
  // A manifest of only blank lines and # comments ends here too; otherwise zero missing of zero
  // listed would pass as complete.
  if (listed == 0) return "The game's resource folder " + folder.string() + " has an empty " + kResourceManifest + ".";
  if (missing > 0)
    return "The game's resource folder " + folder.string() + " is incomplete: " + std::to_string(missing) + " of " +
           std::to_string(listed) + " files are missing, the first " + firstMissing + ".";
  return {};
}

ResourceFolderChoice FindResourceFolder(const std::optional<fs::path>& requested, const fs::path& executable) {
  auto choose = [](const fs::path& folder) {
    std::string error = CheckResourceFolder(folder);
    return error.empty() ? ResourceFolderChoice{folder, {}} : ResourceFolderChoice{{}, std::move(error)};
  };
  if (requested) return choose(fs::absolute(*requested));
  const auto candidates = DefaultResourceFolders(executable);
  std::error_code ec;
  for (const auto& folder : candidates)
    if (fs::exists(folder / kResourceManifest, ec)) return choose(folder);
  std::string tried;
  for (const auto& folder : candidates) tried += (tried.empty() ? "" : " or ") + folder.string();
  if (tried.empty()) return {{}, "The game cannot tell where its program file is; start it with --resources DIR."};
  return {{}, "The game's resources are not installed: none in " + tried + ". Start it with --resources DIR."};
}

}  // namespace app
