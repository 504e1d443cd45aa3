// Composition root: reads the command line, picks the backends for the device profile,
// registers the scenes and runs the main loop.

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <CLI/CLI.hpp>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "flow/autoplay.h"
#include "flow/game_flow.h"
#include "flow/scenes.h"
#include "platform/desktop/desktop_links.h"
#include "platform/desktop/sqlite_preference_store.h"
#include "platform/platform.h"
#include "platform/sandbox/sandbox_ads_sdk.h"
#include "platform/sandbox/sandbox_android_plugin.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;
void OnInterrupt(int) { interrupted = 1; }

std::filesystem::path DefaultDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "rolvex";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "rolvex";
  return std::filesystem::current_path() / "rolvex-data";
}

std::vector<std::string> ResourceRoots() {
  // Generated assets first, so a generated file can stand in for a hand-made one of the same path.
  return {ROLVEX_GENERATED_RESOURCE_DIR, ROLVEX_RESOURCE_DIR};
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Rolvex Anniversary: a portrait arcade alley-roll game", "rolvex"};
  std::string dataDir;
  std::string device = "desktop";
  bool headless = false;
  long long frames = -1;
  std::uint32_t seed = 0;
  bool seedGiven = false;
  std::string logLevel = "info";
  int autoplayGames = 0;
  app.add_option("--data-dir", dataDir, "Folder of the save, preferences and sandbox state");
  app.add_option("--device", device, "Device profile to run as")->check(CLI::IsMember({"desktop", "android", "iphone"}));
  app.add_flag("--headless", headless, "Run without a window or sound device");
  app.add_option("--frames", frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
  app.add_option_function<std::uint32_t>(
         "--seed", [&](std::uint32_t s) { seed = s, seedGiven = true; }, "Seed of the random generator");
  app.add_option("--log-level", logLevel, "Log level")
      ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));
  app.add_option("--autoplay", autoplayGames, "Play this many games with the preset launch keys, then exit")
      ->check(CLI::PositiveNumber);
  CLI11_PARSE(app, argc, argv);
  // The autoplayer's lines are the output; the log only speaks up for problems unless asked.
  if (autoplayGames > 0 && app.count("--log-level") == 0) logLevel = "warn";

  auto logger = spdlog::stdout_color_mt("rolvex");
  spdlog::set_default_logger(logger);
  spdlog::set_level(spdlog::level::from_str(logLevel));

  std::filesystem::path dataDirectory = dataDir.empty() ? DefaultDataDirectory() : std::filesystem::path(dataDir);
  std::error_code ec;
  std::filesystem::create_directories(dataDirectory, ec);
  if (ec) {
    spdlog::critical("Cannot create the data directory {}: {}", dataDirectory.string(), ec.message());
    return 1;
  }
  if (!seedGiven) seed = std::random_device{}();

  if (!headless) {
    spdlog::warn("This build has no game window yet; running headless");
    headless = true;
  }

  auto profile = platform::ProfileByName(device);
  engine::EngineConfig config;
  config.seed = seed;
  config.resourceRoots = ResourceRoots();
  engine::Engine engine(config);
  engine.screen() = engine::ScreenState{profile->screenWidth, profile->screenHeight,
                                        engine::Rect{profile->safeArea.x, profile->safeArea.y,
                                                     profile->safeArea.width, profile->safeArea.height},
                                        profile->dpi};

  platform::Platform::Backends backends;
  backends.device = *profile;
  backends.dataDirectory = dataDirectory;
  backends.prefs = std::make_shared<platform::SqlitePreferenceStore>(dataDirectory / "preferences.db");
  if (profile->platform == platform::RuntimePlatform::Android) {
    backends.androidPlugin = std::make_shared<platform::SandboxAndroidPlugin>(
        dataDirectory, [&engine](const std::string& object, const std::string& method, const std::string& arg) {
          engine.PostMessage(object, method, arg);
        });
  }
  if (profile->platform == platform::RuntimePlatform::Android ||
      profile->platform == platform::RuntimePlatform::IPhonePlayer) {
    backends.ads = platform::SandboxAdsSdk::FromDataDirectory(dataDirectory);
  }
  if (!headless) backends.openUrl = platform::OpenWithDesktopHandler;
  platform::Platform::Install(std::move(backends));
  engine::AudioListener::SetBackend(std::make_shared<engine::RecordingAudioBackend>());

  spdlog::info("Rolvex Anniversary {} on the {} profile ({}x{}), data in {}, seed {}", rolvex::GameFlow::appVersion,
               profile->name, profile->screenWidth, profile->screenHeight, dataDirectory.string(), seed);

  rolvex::RegisterScenes(engine.scenes());
  engine.scenes().LoadScene(rolvex::kStartScene);
  if (autoplayGames > 0) {
    auto* autoplay = engine::GameObject::Create("Autoplay")->AddComponent<rolvex::Autoplay>();
    autoplay->gamesToPlay = autoplayGames;
    autoplay->seed = seed;
  }

  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  const float frameSeconds = 1.0f / 60.0f;
  for (long long frame = 0; (frames < 0 || frame < frames) && !engine.quitRequested() && !interrupted; ++frame) {
    engine.RunFrame(frameSeconds);
  }
  spdlog::info("Stopped after {} frames", engine::Time::frameCount());
  engine.scenes().UnloadAll();
  platform::Platform::Reset();
  return 0;
}
