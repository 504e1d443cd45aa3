// Composition root: reads the command line, picks the backends for the device profile,
// registers the scenes and runs the main loop.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <optional>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/picture_decoder.h"
#include "engine/game_object.h"
#include "app/resource_folder.h"
#include "app/test_ad_presenter.h"
#include "app/window_run.h"
#include "engine/backends/gl/gl_renderer.h"
#include "engine/ui/draw_list_source.h"
#include "engine/backends/openal/openal_audio_backend.h"
#include "engine/wav_file.h"
#include "flow/autoplay.h"
#include "flow/load_manager.h"
#include "flow/swipe_simulator.h"
#include "engine/application.h"
#include "flow/quick_play.h"
#include "flow/scripted_input.h"
#include "flow/game_flow.h"
#include "flow/scenes.h"
#include "gameplay/main_game.h"
#include "engine/input.h"
#include "persistence/player_prefs_manager.h"
#include "persistence/pref_keys.h"
#include "online/server_file.h"
#include "platform/desktop/curl_web_client.h"
#include "platform/desktop/desktop_links.h"
#include "platform/desktop/driver_preload.h"
#include "platform/desktop/sdl_window.h"
#include "platform/desktop/sqlite_preference_store.h"
#include "platform/desktop/window_placement.h"
#include "platform/desktop/window_environment.h"
#include "platform/platform.h"
#include "platform/sandbox/sandbox_analytics_service.h"
#include "platform/sandbox/sandbox_ads_sdk.h"
#include "platform/sandbox/sandbox_android_plugin.h"
#include "platform/sandbox/sandbox_game_services.h"
#include "platform/sandbox/sandbox_in_app_review.h"
#include "ui/screens/dialog_controller.h"
#include "ui/screens/debug_controller.h"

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

// "640x960" -> (640, 960); nullopt when malformed or not sensible.
std::optional<glm::ivec2> ParseSize(const std::string& text) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return std::nullopt;
  if (w < 64 || h < 64 || w > 8192 || h > 8192) return std::nullopt;
  return glm::ivec2(w, h);
}

// Plays modelled human swipes (each natural one with its mirror image, then a smaller skilled set)
// and prints where the balls went, a set per block.
void StartSwipeSimulation(int count, std::uint32_t seed) {
  engine::GameObject::Create("QuickPlay")->AddComponent<rolvex::QuickPlay>();
  auto* sim = engine::GameObject::Create("SwipeSimulator")->AddComponent<rolvex::SwipeSimulator>();
  rolvex::HumanSwipeModel model(seed);
  for (int i = 0; i < count; ++i) {
    const rolvex::HumanSwipe swipe = model.Natural();
    sim->queue.push_back({swipe, 0});
    sim->queue.push_back({swipe.Mirrored(), 1});
  }
  for (int i = 0; i < std::max(1, count / 3); ++i) sim->queue.push_back({model.Skilled(), 2});
  // Lines a steady hand aims at: straight ones from weak to hard, and the aim help's diagonals.
  struct Line {
    std::string name;
    rolvex::AimedLaunch aim;
  };
  static const std::vector<Line> lines = {
      {"straight 0.45", {0.0f, 0.0f, 0.45f}},          {"straight 0.58", {0.0f, 0.0f, 0.58f}},
      {"straight 0.65", {0.0f, 0.0f, 0.65f}},          {"straight 0.72", {0.0f, 0.0f, 0.72f}},
      {"straight 0.80", {0.0f, 0.0f, 0.80f}},          {"straight 0.90", {0.0f, 0.0f, 0.90f}},
      {"straight 0.99", {0.0f, 0.0f, 0.99f}},          {"left start, to the right", {-0.09f, 0.067f, 0.72f}},
      {"right start, to the left", {0.09f, -0.067f, 0.72f}}, {"centre start, to the right", {0.0f, 0.05f, 0.72f}},
      {"centre start, to the left", {0.0f, -0.05f, 0.72f}}};
  const int perLine = std::max(4, count / 4);
  for (int l = 0; l < static_cast<int>(lines.size()); ++l) {
    for (int i = 0; i < perLine; ++i) {
      rolvex::SwipeSimulator::Entry entry{{}, 3 + l};
      entry.line = model.Steady(lines[l].aim);
      sim->queue.push_back(entry);
    }
  }
  sim->onFinished = [sim] {
    const std::vector<rolvex::SwipeOutcome> natural = sim->OutcomesOf(0), mirrored = sim->OutcomesOf(1);
    std::vector<rolvex::SwipeOutcome> both = natural;
    both.insert(both.end(), mirrored.begin(), mirrored.end());
    std::printf("%s\n%s\n%s\n", rolvex::SwipeReport::Of(both).Format("natural swipes and their mirror images").c_str(),
                rolvex::SwipeReport::FormatMirror(rolvex::SwipeReport::MirrorTable(natural, mirrored)).c_str(),
                rolvex::SwipeReport::Of(sim->OutcomesOf(2)).Format("skilled swipes").c_str());
    std::printf("steady lines (launch line within 0.01, sideways within 0.004, strength within 0.02):\n");
    for (int l = 0; l < static_cast<int>(lines.size()); ++l)
      std::printf("%s\n", rolvex::SwipeReport::Of(sim->OutcomesOf(3 + l)).FormatShares(lines[l].name).c_str());
    std::fflush(stdout);
    engine::Application::Quit();
  };
}

}  // namespace

int main(int argc, char** argv) {
  const auto processStart = std::chrono::steady_clock::now();
  CLI::App app{"Rolvex Anniversary: a portrait arcade alley-roll game", "rolvex"};
  std::string dataDir;
  std::string device = "desktop";
  bool headless = false;
  long long frames = -1;
  std::uint32_t seed = 0;
  bool seedGiven = false;
  std::string logLevel = "info";
  int autoplayGames = 0;
  int swipeSimulations = 0;
  std::string windowSize;
  std::string screenshotPath;
  long long screenshotFrame = 60;
  bool play = false;
  std::string theme, ball;
  int multisamples = 4;
  bool printStats = false;
  int fpsCap = -1;
  std::string settingsUrl;
  std::string audioOut;
  std::vector<std::string> taps;
  std::string resourcesDir;
  std::string shaderDir;
  double lockWait = 0;
  app.set_version_flag("--version", std::string("Rolvex Anniversary ") + rolvex::GameFlow::appVersion);
  app.add_option("--data-dir", dataDir, "Folder of the save, preferences and sandbox state");
  app.add_option("--device", device, "Device profile to run as")->check(CLI::IsMember({"desktop", "android", "iphone"}));
  app.add_flag("--headless", headless, "Run without a window or sound device");
  // Numbers are bounded so that a slip of the keyboard cannot ask for a run without end.
  constexpr long long kMaxFrames = 60LL * 60 * 60 * 24 * 7;  // a week at 60 frames a second
  app.add_option("--frames", frames, "Run this many frames, then exit")->check(CLI::Range(0LL, kMaxFrames));
  app.add_option_function<std::uint32_t>(
         "--seed", [&](std::uint32_t s) { seed = s, seedGiven = true; }, "Seed of the random generator");
  app.add_option("--log-level", logLevel, "Log level")
      ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));
  app.add_option("--autoplay", autoplayGames, "Play this many games with the preset launch keys, then exit")
      ->check(CLI::Range(1, 1000000));
  bool autoplayThenMenu = false;
  app.add_flag("--autoplay-then-menu", autoplayThenMenu,
               "After the last autoplayed game, go to the main menu by its button, then exit");
  double autoplayMenuSeconds = 0.0;
  app.add_option("--autoplay-menu-seconds", autoplayMenuSeconds,
                 "Seconds the autoplayer looks at the main menu before it presses Play (default 0)")
      ->check(CLI::Range(0.0, 600.0));
  app.add_option("--swipe-sim", swipeSimulations,
                 "Play this many modelled human swipes and their mirror images, then print where the balls went")
      ->check(CLI::Range(1, 100000));
  app.add_option("--window", windowSize, "Window size, e.g. 640x960");
  app.add_option("--screenshot", screenshotPath, "Write a frame as a PNG to this file, then exit");
  app.add_option("--screenshot-frame", screenshotFrame, "Which frame --screenshot writes (default 60)")
      ->check(CLI::Range(1LL, kMaxFrames));
  app.add_flag("--play", play,
               "Skip the main menu (its Play button is pressed at once), and after a game start the next one on a click");
  app.add_option("--tap", taps,
                 "Steps to do on the screens, in order: an element name to tap, key:Escape, key:Return, wait:FRAMES, "
                 "message:Object.Method, finish:W (the game played to its end with that launch key)")
      ->delimiter(',');
  app.add_option("--msaa", multisamples, "Anti-aliasing samples per pixel (0 turns it off)")->check(CLI::Range(0, 16));
  app.add_option("--fps", fpsCap,
                 "Frames per second the window holds (0: as fast as it can; default: the display's rate)")
      ->check(CLI::Range(0, 1000));
  app.add_flag("--stats", printStats, "In the window, print frame rate, CPU time, draw calls and memory at the end");
  app.add_option("--theme", theme, "Table theme to play on (a theme key such as Space)");
  app.add_option("--ball", ball, "Ball design to play with (a ball key such as Zebra)");
  app.add_option("--settings-url", settingsUrl, "Base address of the settings server for this run");
  app.add_option("--audio-out", audioOut, "Render the sound mix of every frame into this WAV file, not the speakers");
  app.add_option("--resources", resourcesDir, "Folder of the game's data, in place of the one beside the program");
  app.add_option("--shader-dir", shaderDir,
                 "Folder of .glsl files that replace the built-in shaders of the same name (to try shader changes)");
  app.add_option("--wait-for-data-dir", lockWait,
                 "When another game uses the data folder, wait up to this many seconds for it to end (default 0)")
      ->check(CLI::Range(0.0, 3600.0));
  CLI11_PARSE(app, argc, argv);
  if (app.count("--data-dir") > 0 && dataDir.empty()) {
    std::fprintf(stderr, "--data-dir: the folder must not be empty\n");
    return 2;
  }
  std::optional<glm::ivec2> requestedWindow;
  if (!windowSize.empty() && !(requestedWindow = ParseSize(windowSize))) {
    std::fprintf(stderr, "--window: expected WIDTHxHEIGHT, e.g. 640x960\n");
    return 2;
  }
  if (headless && !screenshotPath.empty()) {
    std::fprintf(stderr, "--screenshot needs the window; leave out --headless\n");
    return 2;
  }
  // The autoplayer's lines are the output; the log only speaks up for problems unless asked.
  if ((autoplayGames > 0 || swipeSimulations > 0) && app.count("--log-level") == 0) logLevel = "warn";

  // Before any thread starts: the window's libraries read these from the environment.
  if (!headless) platform::PrepareWindowEnvironment(ROLVEX_APP_ID);
  auto logger = spdlog::stdout_color_mt("rolvex");
  spdlog::set_default_logger(logger);
  spdlog::set_level(spdlog::level::from_str(logLevel));

  // Start-up is ordered around the GL driver, whose loading and start inside the window's creation
  // is most of the time to the first frame: its libraries start loading first thing, on a thread of
  // their own, the sound device opens on another (probing a machine without a sound card takes a
  // while), and the start scene is built before the window, so its pictures decode on the workers
  // while the driver starts.
  const bool wantWindow = !headless;
  std::future<std::shared_ptr<engine::AudioBackend>> speakers;
  if (wantWindow && audioOut.empty())
    speakers = std::async(std::launch::async, [] { return engine::CreateSpeakerAudioBackend(); });
  // Pictures decode on workers from their load on, while the main thread goes on; only a run that
  // draws decodes pictures at all. Made before the engine, so it outlives the scenes.
  std::optional<engine::PictureDecoder> pictureDecoder;
  if (wantWindow) {
#ifdef __GLIBC__
    // Pixel buffers made on the workers and freed on the main thread would otherwise stay in the
    // workers' heaps (glibc raises its threshold for handing large blocks back to the system as soon
    // as one is freed); with a fixed threshold every picture-sized block goes back when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    pictureDecoder.emplace();
  }
  // Its worker thread is made now, before the driver's libraries start loading.
  auto webClient = std::make_shared<platform::CurlWebClient>();
  // The GL driver's libraries, beside everything up to the window. Every other thread of the start is
  // made before: a new thread waits for a library being loaded to finish.
  std::optional<platform::DriverPreload> driverPreload;
  if (wantWindow) driverPreload.emplace(platform::DriverPreload::DefaultList());

  // Before any window opens: without its data the game would show nothing but a black window.
  const auto resources = app::FindResourceFolder(
      resourcesDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(resourcesDir), app::ExecutablePath(argv[0]));
  if (!resources.error.empty()) {
    spdlog::critical("{}", resources.error);
    if (!headless && screenshotPath.empty()) platform::SdlWindow::ShowError("Rolvex Anniversary cannot start", resources.error);
    return 1;
  }

  std::filesystem::path dataDirectory = dataDir.empty() ? DefaultDataDirectory() : std::filesystem::path(dataDir);
  std::error_code ec;
  std::filesystem::create_directories(dataDirectory, ec);
  if (ec) {
    spdlog::critical("Cannot create the data directory {}: {}", dataDirectory.string(), ec.message());
    return 1;
  }
  // One game per data folder: two writing one save would each overwrite the other's progress. The lock
  // goes with the process, however it ends.
  engine::files::FileLock::Outcome lockOutcome{};
  int lockError = 0;
  const engine::files::FileLock dataLock =
      engine::files::FileLock::Acquire(dataDirectory / "rolvex.lock", lockWait, lockOutcome, lockError);
  if (lockOutcome != engine::files::FileLock::Outcome::Locked) {
    const std::string why =
        lockOutcome == engine::files::FileLock::Outcome::Busy
            ? "The data folder " + dataDirectory.string() +
                  " is in use by another running Rolvex Anniversary. Close that game first, or give this one "
                  "another --data-dir."
            : "The data folder " + dataDirectory.string() + " cannot be locked: " +
                  std::error_code(lockError, std::generic_category()).message();
    spdlog::critical("{}", why);
    if (!headless && screenshotPath.empty()) platform::SdlWindow::ShowError("Rolvex Anniversary cannot start", why);
    return 1;
  }
  if (!seedGiven) seed = std::random_device{}();

  auto profile = platform::ProfileByName(device);
  // The window shows the device's screen: a desktop window is the screen; a phone's tall screen
  // is shown scaled down to fit the window's height.
  glm::ivec2 screenSize(profile->screenWidth, profile->screenHeight);
  const bool phone = profile->platform == platform::RuntimePlatform::Android ||
                     profile->platform == platform::RuntimePlatform::IPhonePlayer;
  // The window opens as the player left it, unless told otherwise; a screenshot leaves that alone.
  const platform::WindowPlacementFile placementFile(dataDirectory / "window.json");
  const bool rememberWindow = screenshotPath.empty();
  std::optional<platform::WindowPlacement> placement;
  if (rememberWindow && !requestedWindow && !headless) placement = placementFile.Load(profile->name);
  if (placement) requestedWindow = glm::ivec2(placement->width, placement->height);
  glm::ivec2 windowPixels = requestedWindow.value_or(glm::ivec2(640, 960));
  if (phone && !requestedWindow)
    windowPixels = glm::ivec2(static_cast<int>(std::lround(960.0 * screenSize.x / screenSize.y)), 960);
  if (!phone) {
    screenSize = windowPixels;
    profile->screenWidth = screenSize.x;
    profile->screenHeight = screenSize.y;
    profile->safeArea = {0, 0, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y)};
  }
  engine::EngineConfig config;
  config.seed = seed;
  config.resourceRoots = {resources.folder.string()};
  engine::Engine engine(config);
  engine.screen() = engine::ScreenState{profile->screenWidth, profile->screenHeight,
                                        engine::Rect{profile->safeArea.x, profile->safeArea.y,
                                                     profile->safeArea.width, profile->safeArea.height},
                                        profile->dpi};

  // Chosen keys are kept for later runs, so one that names nothing is refused rather than stored.
  const auto refuseUnknownKey = [](const char* option, const std::string& key, const std::vector<std::string>& valid) {
    if (key.empty() || std::find(valid.begin(), valid.end(), key) != valid.end()) return false;
    std::string list;
    for (const auto& k : valid) list += (list.empty() ? "" : ", ") + k;
    std::fprintf(stderr, "%s: no such key '%s'; valid keys: %s\n", option, key.c_str(), list.c_str());
    return true;
  };
  if (refuseUnknownKey("--theme", theme, rolvex::MainGame::ThemeKeys()) ||
      refuseUnknownKey("--ball", ball, rolvex::MainGame::BallDesignKeys()))
    return 2;

  // Whether the game window is showing; it turns false when the window cannot be opened after all.
  auto windowShown = std::make_shared<bool>(wantWindow);
  platform::Platform::Backends backends;
  backends.device = *profile;
  backends.dataDirectory = dataDirectory;
  const auto prefsFile = std::make_shared<platform::SqlitePreferenceStore>(dataDirectory / "preferences.db");
  backends.prefs = prefsFile;
  std::shared_ptr<platform::SandboxAndroidPlugin> sandboxPlugin;
  if (profile->platform == platform::RuntimePlatform::Android) {
    backends.androidPlugin = sandboxPlugin = std::make_shared<platform::SandboxAndroidPlugin>(
        dataDirectory, [&engine](const std::string& object, const std::string& method, const std::string& arg) {
          engine.PostMessage(object, method, arg);
        });
  }
  std::shared_ptr<platform::SandboxAdsSdk> sandboxAds;
  if (profile->platform == platform::RuntimePlatform::Android ||
      profile->platform == platform::RuntimePlatform::IPhonePlayer) {
    auto analytics = std::make_shared<platform::SandboxAnalyticsService>(dataDirectory);
    engine.AddFrameHook([analytics] { analytics->Poll(engine::Time::realtimeSinceStartup()); });
    backends.analytics = analytics;
    backends.gameServices = std::make_shared<platform::SandboxGameServices>(
        dataDirectory / "game-services.db", [&engine](std::function<void()> result) {
          engine.QueueCompletion([] { return true; }, std::move(result));
        });
    sandboxAds = platform::SandboxAdsSdk::FromDataDirectory(dataDirectory);
    // In the window the test ads are shown and closed by the player; headless they close by themselves.
    if (wantWindow) sandboxAds->SetPresenter(std::make_shared<app::TestAdPresenter>(rolvex::kStartScene));
    backends.ads = sandboxAds;
    backends.review = std::make_shared<platform::SandboxInAppReview>(
        dataDirectory / "in-app-review.log", [&engine](std::function<void()> done) {
          engine.QueueCompletion([] { return true; }, std::move(done));
        });
  }
  // Every profile shows its dialogs drawn by the game, over the window.
  backends.dialogs = std::make_shared<rolvex::GameDialogs>(rolvex::kStartScene);
  if (wantWindow) {
    backends.openUrl = [windowShown](const std::string& url) {
      if (*windowShown) {
        platform::OpenWithDesktopHandler(url);
      } else {
        spdlog::info("Open link: {}", url);
      }
    };
  }
  backends.web = std::move(webClient);
  if (app.count("--settings-url") > 0) rolvex::OverrideSettingsServerUrl(settingsUrl);
  platform::Platform::Install(std::move(backends));
  // Rendering to a file uses OpenAL's loopback device, which needs no sound card, so it works headless.
  std::unique_ptr<engine::WavFileWriter> audioFile;
  std::shared_ptr<engine::AudioBackend> audio;
  if (!audioOut.empty()) {
    audioFile = std::make_unique<engine::WavFileWriter>(audioOut, 1, engine::OpenALAudioBackend::kLoopbackRate);
    if (!audioFile->ok()) {
      spdlog::critical("Cannot write the sound file {}", audioOut);
      return 1;
    }
    audio = engine::OpenALAudioBackend::OpenLoopback(
        [file = audioFile.get()](const std::int16_t* samples, std::size_t count) { file->Append(samples, count); });
    if (!audio) {
      spdlog::critical("This OpenAL cannot render into memory (no ALC_SOFT_loopback); no sound file is written");
      return 1;
    }
  } else if (!wantWindow) {
    audio = std::make_shared<engine::RecordingAudioBackend>();
  }
  // The speakers' backend comes once the window is open; nothing plays before the first frame.
  if (audio) engine::AudioListener::SetBackend(audio);

  spdlog::info("Rolvex Anniversary {} on the {} profile ({}x{}), data in {}, seed {}", rolvex::GameFlow::appVersion,
               profile->name, profile->screenWidth, profile->screenHeight, dataDirectory.string(), seed);
  spdlog::info("Resources from {}", resources.folder.string());

  // Chosen on the command line for this and later runs, as the prize room would choose them.
  if (!theme.empty()) rolvex::PlayerPrefsManager::SetSafeString(rolvex::prefkeys::kTableTexture, theme);
  if (!ball.empty()) rolvex::PlayerPrefsManager::SetSafeString(rolvex::prefkeys::kBallTexture, ball);

  rolvex::RegisterScenes(engine.scenes());
  engine.scenes().LoadScene(rolvex::kStartScene);

  std::unique_ptr<platform::SdlWindow> window;
  std::unique_ptr<engine::GLRenderer> renderer;
  if (wantWindow) {
    platform::SdlWindow::Options options;
    options.width = windowPixels.x;
    options.height = windowPixels.y;
    options.touchMode = phone;
    options.fullscreen = placement && placement->fullscreen;
    options.iconFile = (resources.folder / "AppIcon" / "rolvex-64.png").string();
    options.appId = ROLVEX_APP_ID;
    window = std::make_unique<platform::SdlWindow>();
    renderer = std::make_unique<engine::GLRenderer>();
    renderer->uiSource = engine::ui::CollectDrawList;
    bool opened = window->Open(options);
    if (opened && app.count("--msaa") == 0 && window->isSoftwareRenderer()) {
      // Anti-aliasing on a CPU renderer costs several times the frame; without a GPU, go without.
      spdlog::info("Software renderer: anti-aliasing off (--msaa 4 turns it on)");
      multisamples = 0;
    }
    renderer->multisamples = multisamples;
    renderer->shaderFolder = shaderDir;
    if (!opened || !renderer->Init(window->isGles())) {
      if (!screenshotPath.empty()) {
        spdlog::critical("No game window, so no screenshot");
        return 1;
      }
      spdlog::warn("No game window; running headless");
      renderer.reset();
      window.reset();
      headless = true;
      *windowShown = false;
      // As a run without a window from the start: no picture is decoded, test ads close by themselves.
      pictureDecoder.reset();
      if (sandboxAds) sandboxAds->SetPresenter(nullptr);
    }
  }
  if (window) driverPreload->WindowOpened();
  if (!audio) {
    audio = window ? speakers.get() : std::make_shared<engine::RecordingAudioBackend>();
    if (!window && speakers.valid()) speakers.get();  // no window after all: the sound device closes again
    engine::AudioListener::SetBackend(audio);
  }
  if (window) rolvex::CreateDebugOverlay();
  if (autoplayGames > 0) {
    auto* autoplay = engine::GameObject::Create("Autoplay")->AddComponent<rolvex::Autoplay>();
    autoplay->gamesToPlay = autoplayGames;
    autoplay->seed = seed;
    autoplay->endAtMainMenu = autoplayThenMenu;
    autoplay->menuSeconds = autoplayMenuSeconds;
  }

  if (swipeSimulations > 0) StartSwipeSimulation(swipeSimulations, seed);
  if (play && autoplayGames == 0 && swipeSimulations == 0) engine::GameObject::Create("QuickPlay")->AddComponent<rolvex::QuickPlay>();
  if (!taps.empty()) engine::GameObject::Create("ScriptedInput")->AddComponent<rolvex::ScriptedInput>()->steps = taps;

  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  const float frameSeconds = 1.0f / 60.0f;
  // The sound backend follows the volumes and pitches the game set during the frame.
  engine.AddFrameHook([] { engine::AudioListener::backend().Update(engine::Time::unscaledDeltaTime()); });
  // Frames of a scene change do not count against decoded pictures: the new scene's pictures are
  // loaded during the change but drawn only once it shows, and they should not be decoded again then.
  if (pictureDecoder)
    engine.AddFrameHook([&pictureDecoder] {
      const rolvex::LoadManager* loader = rolvex::LoadManager::instance();
      if (!loader || !loader->isLoading) pictureDecoder->EndFrame();
    });
  // The defaults a start writes go to disk together once nothing is loading: on a first start, every
  // default of the start scene and the front end in one transaction.
  engine.AddFrameHook([prefsFile] {
    const rolvex::LoadManager* loader = rolvex::LoadManager::instance();
    if (!loader || !loader->isLoading) prefsFile->WriteKeptDefaults();
  });
  int exitCode = 0;
  if (!window) {
    for (long long frame = 0; (frames < 0 || frame < frames) && !engine.quitRequested() && !interrupted; ++frame) {
      engine.RunFrame(frameSeconds);
    }
  } else {
    app::WindowRun run{engine, *window, *renderer, screenSize, dataDirectory / "screenshots"};
    run.screenshotPath = screenshotPath;
    run.screenshotFrame = screenshotFrame;
    run.frames = frames;
    run.printStats = printStats;
    run.fpsCap = fpsCap;
    run.processStart = processStart;
    run.interrupted = &interrupted;
    exitCode = run.Run();
  }
  spdlog::info("Stopped after {} frames", engine::Time::frameCount());
  if (window && rememberWindow)
    placementFile.Save(profile->name, {window->windowedSize().x, window->windowedSize().y, window->isFullscreen()});
  engine.scenes().UnloadAll();
  platform::Platform::Reset();
  // Closes the sound device, so that the file below receives its last samples first.
  engine::AudioListener::SetBackend(nullptr);
  audio.reset();
  if (audioFile) {
    const double seconds = static_cast<double>(audioFile->samplesWritten()) / engine::OpenALAudioBackend::kLoopbackRate;
    if (!audioFile->Close()) {
      spdlog::critical("Writing the sound file {} failed", audioOut);
      return 1;
    }
    spdlog::info("Wrote {:.1f} s of sound to {}", seconds, audioOut);
  }
  return exitCode;
}
