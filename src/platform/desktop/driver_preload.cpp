#include "platform/desktop/driver_preload.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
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

// Owned by root or by the player and writable by no one else: what someone else could change is
// never trusted with deciding what the game runs.
bool SafeOwner(const struct stat& st) {
  return (st.st_uid == 0 || st.st_uid == geteuid()) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

bool DriverPreload::Trusted(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(file, ec);
  struct stat st {};
  if (ec || stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !SafeOwner(st)) return false;
  for (std::filesystem::path dir = real.parent_path();; dir = dir.parent_path()) {
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // A shared folder with the sticky bit (as /tmp) lets no one replace another's entries.
    const bool sticky = (st.st_mode & S_ISVTX) != 0;
    if (!(SafeOwner(st) || (sticky && (st.st_uid == 0 || st.st_uid == geteuid())))) return false;
    if (dir == dir.root_path()) return true;
  }
}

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
  // The list decides which code is loaded, so a list or a library that another user could have
  // written is passed over (the window then loads what it needs itself, only later).
  if (std::filesystem::exists(list) && !Trusted(list)) {
    spdlog::warn("The driver's library list {} is writable by others; nothing is loaded ahead", list.string());
    return paths;
  }
  std::ifstream in(list);
  for (std::string line; std::getline(in, line);) {
    // Only absolute paths: a bare name would be looked up along the library path, which the list
    // never meant.
    if (line.empty() || line.front() != '/') continue;
    if (Trusted(line)) {
      paths.push_back(line);
    } else {
      spdlog::debug("Driver library {} not preloaded: missing, or writable by others", line);
    }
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
