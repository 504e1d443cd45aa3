#include "platform/desktop/desktop_links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/desktop/window_environment.h"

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
  // The handler (and the browser it starts) gets the player's environment, not the game window's.
  std::vector<std::string> environment = ChildEnvironment();
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, envp.data()) != 0) {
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
