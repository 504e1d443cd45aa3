#pragma once

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// Most of the time to the first frame is the GL driver loading while the window is made: dozens of
// shared libraries (the driver, its compiler, their own dependencies) mapped and relocated. The
// libraries the window's opening loaded are noted in a file, and at the next start they are loaded
// on a thread of its own while the main thread builds the start scene and connects to the display;
// the window's creation then finds them loaded. The loader serialises loading itself, so the two
// threads never load the same library twice; a listed file that is gone or no longer loads is
// skipped, and the list is written again whenever the window's opening loaded a different set.
class DriverPreload {
 public:
  // Notes the libraries the program started with, then starts loading those listed in `list` (one
  // absolute path a line); none when it is missing or unreadable. Made first thing, so the loading
  // has the most time to run.
  explicit DriverPreload(std::filesystem::path list);
  ~DriverPreload();  // waits for the loading thread
  DriverPreload(const DriverPreload&) = delete;
  DriverPreload& operator=(const DriverPreload&) = delete;

  // Once the window is open: what was loaded since the start becomes the list for the next start
  // (written only when it changed).
  void WindowOpened();

  // The file paths of the shared libraries loaded in this process, in load order.
  static std::vector<std::string> LoadedLibraries();
  // The list as it is stored, less every path that is not `Trusted`; empty when absent,
  // unreadable or itself not trusted.
  static std::vector<std::string> ReadList(const std::filesystem::path& list);
  // A regular file that it and every folder above it are owned by root or the player and
  // writable by no one else (a sticky shared folder such as /tmp counts as safe).
  static bool Trusted(const std::filesystem::path& file);
  // What `after` holds and `before` does not, in the order of `after`.
  static std::vector<std::string> NewlyLoaded(const std::vector<std::string>& before,
                                              const std::vector<std::string>& after);

  // Where the list is kept: the user's cache folder (XDG_CACHE_HOME, else ~/.cache), as the
  // driver's own shader cache is; empty when neither is known.
  static std::filesystem::path DefaultList();

 private:
  std::filesystem::path list_;
  std::vector<std::string> listed_;
  std::vector<std::string> atStart_;
  std::thread loader_;
};

}  // namespace platform
