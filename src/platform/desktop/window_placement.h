#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The size and full-screen state the player left the game window in, kept per device profile in
// the data folder, so the next start opens the window as it was.
struct WindowPlacement {
  int width = 0, height = 0;  // the window's size when not full screen, in screen coordinates
  bool fullscreen = false;
};

class WindowPlacementFile {
 public:
  explicit WindowPlacementFile(std::filesystem::path file) : file_(std::move(file)) {}

  // What was saved for `profile`; nullopt when nothing was, or the file is unreadable or holds
  // an unusable size.
  std::optional<WindowPlacement> Load(const std::string& profile) const;
  // Replaces the entry of `profile`, keeping the others; the file is replaced whole (a temporary
  // file renamed over it), so a crash leaves the old one. False (and logged) when it cannot be.
  bool Save(const std::string& profile, const WindowPlacement& placement) const;

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

}  // namespace platform
