#include "platform/desktop/window_environment.h"

#include <cstdlib>
#include <cstring>

extern char** environ;

namespace platform {

namespace {

constexpr const char* kComposeFile = "XCOMPOSEFILE";

// The names PrepareWindowEnvironment set, written before any thread starts and only read after.
std::vector<std::string>& SetForTheGame() {
  static std::vector<std::string> names;
  return names;
}

void SetUnlessPresent(const char* name, const char* value, bool forChildren) {
  if (std::getenv(name)) return;
  setenv(name, value, 0);
  if (!forChildren) SetForTheGame().push_back(name);
}

}  // namespace

void PrepareWindowEnvironment(const std::string& appId) {
  if (!appId.empty()) {
    // As before: a program the game starts may see the game's window class; it names no window.
    SetUnlessPresent("SDL_VIDEO_X11_WMCLASS", appId.c_str(), true);
    SetUnlessPresent("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), true);
  }
  SetUnlessPresent(kComposeFile, "/dev/null", false);
}

std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> out;
  for (char** entry = environ; entry && *entry; ++entry) {
    const char* text = *entry;
    bool ours = false;
    for (const std::string& name : SetForTheGame())
      ours = ours || (std::strncmp(text, name.c_str(), name.size()) == 0 && text[name.size()] == '=');
    if (!ours) out.emplace_back(text);
  }
  return out;
}

}  // namespace platform
