#include "platform/desktop/driver_preload.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <system_error>

#include <spdlog/spdlog.h>

namespace platform {

namespace {

int CollectLoaded(dl_phdr_info* info, std::size_t, void* out) {
  const char* name = info->dlpi_name;
  // The program itself and the kernel's virtual library have no file path.
  if (name && name[0] == '/') static_cast<std::vector<std::string>*>(out)->emplace_back(name);
  return 0;
}

}  // namespace

DriverPreload::DriverPreload(std::filesystem::path list) : list_(std::move(list)), atStart_(LoadedLibraries()) {
  listed_ = ReadList(list_);
  if (listed_.empty()) return;
  loader_ = std::thread([paths = listed_] {
    for (const std::string& path : paths) {
      // Bound at once, as the driver's own loader binds them, so no relocation is left for later.
      // Local: a library the window then loads for all to see is made global by that load.
      if (!dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        const char* why = dlerror();
        spdlog::debug("Driver library {} not preloaded: {}", path, why ? why : "unknown error");
      }
    }
  });
}

DriverPreload::~DriverPreload() {
  if (loader_.joinable()) loader_.join();
}

void DriverPreload::WindowOpened() {
  if (list_.empty()) return;
  if (loader_.joinable()) loader_.join();
  // A listed library the window no longer needs stays in the list, since it cannot be told apart
  // once loaded; it costs its loading, no more.
  const std::vector<std::string> loaded = NewlyLoaded(atStart_, LoadedLibraries());
  if (loaded == listed_ || loaded.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(list_.parent_path(), ec);
  // A file of its own, renamed over the list: games starting together each write a whole list.
  const std::filesystem::path temporary = list_.string() + "." + std::to_string(getpid()) + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    for (const std::string& path : loaded) out << path << '\n';
    if (!out) {
      spdlog::debug("The driver's library list cannot be written to {}", temporary.string());
      return;
    }
  }
  std::filesystem::rename(temporary, list_, ec);
  if (ec) spdlog::debug("The driver's library list cannot be kept in {}: {}", list_.string(), ec.message());
}

std::vector<std::string> DriverPreload::LoadedLibraries() {
  std::vector<std::string> paths;
  dl_iterate_phdr(CollectLoaded, &paths);
  return paths;
}

std::vector<std::string> DriverPreload::ReadList(const std::filesystem::path& list) {
  std::vector<std::string> paths;
  if (list.empty()) return paths;
  std::ifstream in(list);
  for (std::string line; std::getline(in, line);) {
    // Only absolute paths: a bare name would be looked up along the library path, which the list
    // never meant.
    if (!line.empty() && line.front() == '/') paths.push_back(line);
  }
  return paths;
}

std::vector<std::string> DriverPreload::NewlyLoaded(const std::vector<std::string>& before,
                                                    const std::vector<std::string>& after) {
  const std::set<std::string> known(before.begin(), before.end());
  std::vector<std::string> added;
  for (const std::string& path : after)
    if (!known.count(path) && std::find(added.begin(), added.end(), path) == added.end()) added.push_back(path);
  return added;
}

std::filesystem::path DriverPreload::DefaultList() {
  std::filesystem::path cache;
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    cache = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    cache = std::filesystem::path(home) / ".cache";
  } else {
    return {};
  }
  return cache / "rolvex" / "gl-driver-libraries.txt";
}

}  // namespace platform
