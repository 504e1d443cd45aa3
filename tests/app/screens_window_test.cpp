// Every screen of the menus and of the in-game hub in a real window on a virtual display, reached by tapping its way
// there by element name: each must be a picture, and no two may look alike.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

Picture Load(const std::filesystem::path& file) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
  if (data) {
    p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
  }
  return p;
}

double Spread(const Picture& p) {
  double sum = 0, sq = 0;
  for (unsigned char c : p.rgb) sum += c, sq += static_cast<double>(c) * c;
  const double n = static_cast<double>(p.rgb.size());
  return std::sqrt(std::max(0.0, sq / n - (sum / n) * (sum / n)));
}

double MeanDifference(const Picture& a, const Picture& b) {
  if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 0.0;
  double sum = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
  return sum / static_cast<double>(a.rgb.size());
}

bool HaveVirtualDisplay() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

const std::string kVirtualDisplay = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 800x1000x24' ";

TEST(WindowScreens, EveryMenuScreenIsAPictureOfItsOwn) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  struct Screen {
    const char* name;
    const char* taps;  // how a player gets there
  } screens[] = {
      {"main-menu", ""},
      {"info-overlay", "RateButton,RateItButton,InfoToggle"},
      {"rate-prompt", "RateButton"},
      {"confirmation", "message:FE.PreviewAreYouSureOverlay"},
      {"currency-bar-over-prizes", "PrizesButton"},
      {"quit-question", "key:Escape"},
      {"pause", "PlayButton,PauseButton"},
      {"games-played-menu", "PlayButton,GPButton"},
  };
  testing_support::TempDir dir;
  std::vector<Picture> pictures;
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    const auto shot = dir.path() / (std::string(s.name) + ".png");
    std::string args = " --msaa 0 --window 320x480 --screenshot " + shot.string() + " --screenshot-frame 240 --data-dir " +
                       (dir.path() / s.name).string();
    if (*s.taps) args += std::string(" --tap ") + s.taps;
    const auto run = testing_support::RunProgram(kVirtualDisplay + std::string(ROLVEX_BINARY) + args + " 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("could not be done"), std::string::npos) << "a step was not reachable\n" << run.output;
    pictures.push_back(Load(shot));
    EXPECT_EQ(pictures.back().width, 320);
    EXPECT_GT(Spread(pictures.back()), 20.0) << "a flat picture";
  }
  for (std::size_t i = 0; i < pictures.size(); ++i)
    for (std::size_t j = i + 1; j < pictures.size(); ++j)
      EXPECT_GT(MeanDifference(pictures[i], pictures[j]), 3.0) << screens[i].name << " looks like " << screens[j].name;
}

}  // namespace
