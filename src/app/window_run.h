#pragma once

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

#include <glm/glm.hpp>

namespace engine {
class Engine;
class GLRenderer;
}  // namespace engine
namespace platform {
class SdlWindow;
class SandboxAndroidPlugin;
}  // namespace platform

namespace app {

// The main loop in the game window: events in, a frame of the engine, the picture out; screenshots
// on request, and on `--stats` a line of figures about the run for the benchmarks.
struct WindowRun {
  engine::Engine& engine;
  platform::SdlWindow& window;
  engine::GLRenderer& renderer;
  glm::ivec2 screenSize;                  // the game screen the window shows, letterboxed
  std::filesystem::path screenshotsFolder;  // where F12 writes
  std::string screenshotPath;             // non-empty: write frame `screenshotFrame` there and stop
  long long screenshotFrame = 60;
  long long frames = -1;                  // stop after this many frames; -1 runs until closed
  bool printStats = false;
  // Frames per second the loop holds by sleeping: -1 follows the display (its refresh rate when the
  // swap does not wait for it, 60 when it does not say), 0 runs uncapped.
  int fpsCap = -1;
  std::chrono::steady_clock::time_point processStart;
  const volatile std::sig_atomic_t* interrupted = nullptr;
  // The emulated phone's plugin, whose dialogs the window shows as message boxes; null: none.
  platform::SandboxAndroidPlugin* plugin = nullptr;

  // The process exit code.
  int Run();

 private:
  void ShowPluginDialogs();
};

}  // namespace app
