#include "platform/desktop/desktop_links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include <spdlog/spdlog.h>

extern char** environ;

namespace platform {

void OpenWithDesktopHandler(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    spdlog::warn("Not opening link with unsupported scheme: {}", url);
    return;
  }
  pid_t pid = 0;
  char program[] = "xdg-open";
  std::string arg = url;
  char* argv[] = {program, arg.data(), nullptr};
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
    spdlog::warn("Could not start the desktop link handler for {}", url);
    return;
  }
  spdlog::info("Opened link {}", url);
  // The handler hands the link over and exits; reap it off the main thread.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}

}  // namespace platform
