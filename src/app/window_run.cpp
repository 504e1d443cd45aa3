#include "app/window_run.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>
#include <stb_image_write.h>

#include "app/menu_idle_rate.h"
#include "engine/engine.h"
#include "engine/frame_pacer.h"
#include "engine/backends/gl/gl_renderer.h"
#include "engine/input.h"
#include "engine/json_text.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "flow/load_manager.h"
#include "platform/desktop/sdl_window.h"
#include "state/game_state_manager.h"

namespace app {

namespace {

bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int w, int h) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  return stbi_write_png(file.string().c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The draw states listed in the game's data ("states": one line of text each, see gl::DrawState).
std::vector<std::string> GameDrawStates() {
  std::vector<std::string> out;
  const auto file = engine::Resources::Load<engine::TextAsset>("GameData/draw_states");
  if (!file) return out;
  const nlohmann::json data = engine::ParseJson(file->text);
  if (data.is_discarded() || !data.contains("states") || !data["states"].is_array()) {
    spdlog::warn("GameData/draw_states has no list of states; nothing is prepared ahead");
    return out;
  }
  for (const auto& line : data["states"])
    if (line.is_string()) out.push_back(line.get<std::string>());
  return out;
}

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

}  // namespace

int WindowRun::Run() {
  using Clock = std::chrono::steady_clock;
  constexpr float kFrameSeconds = 1.0f / 60.0f;
  // The first second is loading and warming up; the figures are about play after it.
  constexpr long long kWarmUpFrames = 60;
  int exitCode = 0;
  bool screenshotDue = false;
  double firstFrameSeconds = -1.0;
  long long measuredFrames = 0, drawCalls = 0;
  double measureStartCpu = 0.0;
  Clock::time_point measureStart;

  engine.SetRenderer([&] {
    const glm::ivec2 drawable = window.drawableSize();
    const glm::ivec4 area = platform::SdlWindow::Letterbox(drawable, static_cast<float>(screenSize.x) / screenSize.y);
    // GL counts rows from the bottom; the pointer mapping wants window coordinates from the top.
    renderer.Render(area.x, drawable.y - area.y - area.w, area.z, area.w);
    const glm::vec2 toWindow = glm::vec2(window.size()) / glm::max(glm::vec2(drawable), glm::vec2(1.0f));
    window.SetGameArea(glm::vec4(area.x * toWindow.x, area.y * toWindow.y, area.z * toWindow.x, area.w * toWindow.y));
    if (!screenshotDue && !window.TakeScreenshotRequest()) return;
    std::filesystem::path file = screenshotPath;
    if (!screenshotDue) {
      const auto stamp = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
      char name[64];
      std::strftime(name, sizeof name, "rolvex-%Y%m%d-%H%M%S.png", std::localtime(&stamp));
      file = screenshotsFolder / name;
    }
    if (WritePng(file, renderer.ReadPixels(), renderer.areaWidth(), renderer.areaHeight())) {
      spdlog::info("Screenshot written to {} ({} draw calls, {} triangles, {} particles)", file.string(),
                   renderer.stats().drawCalls, renderer.stats().triangles, renderer.stats().particles);
    } else {
      spdlog::error("The screenshot cannot be written to {}", file.string());
      exitCode = 1;
    }
  });

  // A screenshot run steps fixed frames as fast as it can; otherwise a display without vsync
  // would let a menu or a paused game spin a core (and more, on a CPU renderer).
  engine::FramePacer pacer = engine::FramePacer::System();
  if (screenshotPath.empty()) {
    if (fpsCap >= 0) {
      pacer.SetRate(fpsCap);
    } else if (!window.hasVsync()) {
      const int refresh = window.refreshRate();
      pacer.SetRate(refresh > 0 ? refresh : 60);
    }
  }
  if (pacer.capped()) spdlog::info("Frame rate held at {} per second", pacer.rate());

  // While a scene change runs, its frames show only the loading overlay and each does a step of the
  // change: they run unpaced, so the change lasts as long as its work rather than its count of
  // frames. A change that does not end in time (a scene that never finishes loading) is paced again
  // after a while, so the overlay cannot spin a core for ever.
  constexpr auto kUnpacedChangeLimit = std::chrono::seconds(2);
  MenuIdleRate menuRate(pacer.rate(), 3.0);
  // The draw states the game's scenes meet are prepared on the main menu once it has been left
  // alone for a moment, one a frame, so the first frame of a game does not wait for the GL driver
  // to compile them (a software renderer spends about a second on them).
  constexpr double kPrepareAfterIdleSeconds = 0.5;
  renderer.PrepareAhead(GameDrawStates());
  glm::vec2 lastPointer = engine::Input::state().mousePosition();
  bool changing = false;
  auto last = Clock::now();
  for (long long frame = 0; (frames < 0 || frame < frames) && !engine.quitRequested() && !*interrupted; ++frame) {
    if (!window.PumpEvents(engine::Input::state(), screenSize)) break;
    const auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    // A screenshot run steps fixed frames, so frame N always shows the same moment of play.
    if (!screenshotPath.empty()) dt = kFrameSeconds;
    screenshotDue = !screenshotPath.empty() && frame + 1 == screenshotFrame;
    engine.RunFrame(std::clamp(dt, 0.0f, 0.1f));
    if (renderer.failed()) {
      spdlog::critical("The game cannot be drawn: its shaders do not build (see above)");
      exitCode = 1;
      break;
    }
    window.Swap();
    if (frame == 0) window.StartControllers();
    const rolvex::LoadManager* loader = rolvex::LoadManager::instance();
    const bool loading = loader && loader->isLoading;
    if (changing && !loading) {
      // The benchmarks time every scene change by this line: from its start to its first frame shown.
      spdlog::info("First frame after the change to {} drawn {:.1f} ms after the change began",
                   rolvex::ToString(rolvex::GameStateManager::GetGameState()),
                   std::chrono::duration<double, std::milli>(Clock::now() - loader->lastChangeStartedAt()).count());
    }
    changing = loading;
    const engine::InputState& input = engine::Input::state();
    const double rate = menuRate.Next(std::chrono::duration<double>(Clock::now().time_since_epoch()).count(),
                                      !loading && rolvex::GameStateManager::GetGameState() == rolvex::GAME_STATE::FE,
                                      input.anyActivity() || input.mousePosition() != lastPointer);
    lastPointer = input.mousePosition();
    renderer.prepareAhead =
        menuRate.IdleSeconds(std::chrono::duration<double>(Clock::now().time_since_epoch()).count()) >
        kPrepareAfterIdleSeconds;
    if (pacer.capped() && pacer.rate() != rate) pacer.SetRate(rate);
    if (!loading || Clock::now() - loader->lastChangeStartedAt() > kUnpacedChangeLimit) pacer.EndFrame();
    if (firstFrameSeconds < 0) firstFrameSeconds = std::chrono::duration<double>(Clock::now() - processStart).count();
    if (frame + 1 == kWarmUpFrames) {
      measureStart = Clock::now();
      measureStartCpu = CpuSeconds();
    } else if (frame + 1 > kWarmUpFrames) {
      ++measuredFrames;
      drawCalls += renderer.stats().drawCalls;
    }
    if (screenshotDue) break;
  }
  engine.SetRenderer(nullptr);
  if (!screenshotPath.empty() && !screenshotDue) {
    spdlog::error("The run ended before frame {}; no screenshot was written", screenshotFrame);
    exitCode = 1;
  }

  if (printStats) {
    const double wall = measuredFrames ? std::chrono::duration<double>(Clock::now() - measureStart).count() : 0.0;
    const double cpu = measuredFrames ? CpuSeconds() - measureStartCpu : 0.0;
    const double n = std::max<long long>(1, measuredFrames);
    std::printf(
        "stats: {\"frames\": %lld, \"fps\": %.1f, \"cpuMsPerFrame\": %.2f, \"cpuMsPerSecond\": %.1f, "
        "\"drawCallsPerFrame\": %.1f, \"firstFrameSeconds\": %.3f, \"peakRssMB\": %.1f}\n",
        measuredFrames, wall > 0 ? measuredFrames / wall : 0.0, cpu * 1000.0 / n, wall > 0 ? cpu * 1000.0 / wall : 0.0,
        drawCalls / n, firstFrameSeconds, PeakResidentMegabytes());
    std::fflush(stdout);
  }
  return exitCode;
}

}  // namespace app
