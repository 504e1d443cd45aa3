// The game in a real window on a virtual display: what a player would see must be a picture.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "support/program_run.h"
#include "support/temp_dir.h"
#include "support/window_picture.h"

namespace {

using testing_support::HaveVirtualDisplay;
using testing_support::LoadPicture;
using testing_support::kVirtualDisplay;
using testing_support::MeanDifference;
using testing_support::Picture;
using testing_support::Spread;

std::size_t DistinctColours(const Picture& p) {
  std::set<unsigned> colours;
  for (std::size_t i = 0; i + 2 < p.rgb.size(); i += 3 * 7)
    colours.insert((p.rgb[i] >> 3) << 10 | (p.rgb[i + 1] >> 3) << 5 | (p.rgb[i + 2] >> 3));
  return colours.size();
}


// A game played by the preset keys, photographed while balls are on the table.
Picture Shoot(const testing_support::TempDir& dir, const std::string& theme) {
  const auto data = dir.path() / theme;
  const auto shot = dir.path() / (theme + ".png");
  const auto run = testing_support::RunProgram(
      kVirtualDisplay + std::string(ROLVEX_BINARY) +
      " --autoplay 1 --seed 4 --msaa 0 --window 320x480 --theme " + theme + " --screenshot " + shot.string() +
      " --screenshot-frame 200 --data-dir " + data.string() + " 2>&1");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(std::filesystem::exists(shot)) << run.output;
  return LoadPicture(shot);
}

TEST(WindowSmoke, AGameInPlayIsAPictureAndThemesLookDifferent) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  testing_support::TempDir dir;
  const Picture space = Shoot(dir, "Space");
  const Picture zombie = Shoot(dir, "Zombie");
  for (const Picture* p : {&space, &zombie}) {
    ASSERT_EQ(p->width, 320);
    ASSERT_EQ(p->height, 480);
    EXPECT_GT(Spread(*p), 20.0) << "the picture is nearly uniform";
    EXPECT_GT(DistinctColours(*p), 200u) << "the picture has hardly any colours";
  }
  EXPECT_GT(MeanDifference(space, zombie), 8.0) << "two themes give the same picture";
}

// Pixels in a horizontal band (fractions of the height from the top), between `left` and `right`
// (fractions of the width), that satisfy `match`.
template <class Match>
int CountInBand(const Picture& p, double top, double bottom, Match match, double left = 0.0, double right = 1.0) {
  int n = 0;
  for (int y = static_cast<int>(top * p.height); y < static_cast<int>(bottom * p.height); ++y) {
    for (int x = static_cast<int>(left * p.width); x < static_cast<int>(right * p.width); ++x) {
      const unsigned char* c = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
      n += match(c[0], c[1], c[2]) ? 1 : 0;
    }
  }
  return n;
}

double BandDifference(const Picture& a, const Picture& b, double top, double bottom) {
  if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 0.0;
  const std::size_t row = static_cast<std::size_t>(a.width) * 3;
  const std::size_t from = static_cast<std::size_t>(top * a.height) * row, to = static_cast<std::size_t>(bottom * a.height) * row;
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
  return sum / static_cast<double>(to - from);
}

// The HUD over the table, the scoreboard beside the targets and the first callout of a seeded game.
TEST(WindowSmoke, AGameInPlayShowsTheHudTheScoreboardAndACallout) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  testing_support::TempDir dir;
  // A seed whose game hits a bonus icon early (the table's tuning decides which seeds do).
  const std::string game = " --autoplay 1 --seed 5 --data-dir ";
  // A headless run of the same seed replays the windowed one frame for frame: it tells when the
  // first callout comes.
  const auto probe = testing_support::RunProgram(std::string(ROLVEX_BINARY) + " --headless --log-level debug" + game +
                                                 (dir.path() / "probe").string() + " 2>&1");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(probe.output, m, std::regex("Callout [a-z 0-9]+ in frame ([0-9]+)"))) << probe.output;
  const int frame = std::stoi(m[1]);
  auto shoot = [&](int at, const std::string& name) {
    const auto shot = dir.path() / (name + ".png");
    const auto run = testing_support::RunProgram(
        kVirtualDisplay + std::string(ROLVEX_BINARY) + " --msaa 0 --window 320x480" + game +
        (dir.path() / name).string() + " --screenshot " + shot.string() + " --screenshot-frame " + std::to_string(at) + " 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return LoadPicture(shot);
  };
  const Picture before = shoot(frame - 2, "before");
  const Picture during = shoot(frame + 20, "during");
  ASSERT_EQ(during.width, 320);
  ASSERT_EQ(during.height, 480);
  EXPECT_GT(Spread(during), 20.0) << "the picture is nearly uniform";
  EXPECT_GT(DistinctColours(during), 200u) << "the picture has hardly any colours";
  // The score label in the default theme's green, at the top.
  EXPECT_GT(CountInBand(during, 0.0, 0.12, [](int r, int g, int b) { return g > 180 && r < 110 && b < 110; }), 40)
      << "no score label";
  // Lit amber scoreboard digits beside the backboard, on the left of the tower (how many pixels
  // depends on the digits the game has reached by then).
  EXPECT_GT(CountInBand(
                during, 0.15, 0.32, [](int r, int g, int b) { return r > 200 && g > 100 && g < 215 && b < 110; }, 0.0, 0.3),
            25)
      << "no lit scoreboard digits";
  // The callout over the alley, below the target board.
  EXPECT_GT(BandDifference(before, during, 0.55, 0.75), 12.0) << "no callout over the alley";
}

// The game's resource folder with its own table data: every file is the built one (linked), but
// the game scene's tuning is `tuning`.
std::filesystem::path ResourcesWithTuning(const std::filesystem::path& at, const nlohmann::json& tuning) {
  const std::filesystem::path built = std::filesystem::path(ROLVEX_BINARY).parent_path() / "resources";
  std::filesystem::create_directories(at / "Scenes");
  for (const auto& entry : std::filesystem::directory_iterator(built))
    if (entry.path().filename() != "Scenes") std::filesystem::create_symlink(entry.path(), at / entry.path().filename());
  for (const auto& entry : std::filesystem::directory_iterator(built / "Scenes"))
    if (entry.path().filename() != "Game.json")
      std::filesystem::create_symlink(entry.path(), at / "Scenes" / entry.path().filename());
  std::ofstream(at / "Scenes" / "Game.json") << tuning.dump();
  return at;
}

TEST(WindowSmoke, TheBoardSeenCloseShowsEachHolesValueInItsPlace) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  testing_support::TempDir dir;
  const auto source = std::filesystem::path(ROLVEX_BINARY).parent_path() / "resources" / "Scenes" / "Game.json";
  nlohmann::json table = nlohmann::json::parse(std::ifstream(source));
  // A camera just over the end of the alley, looking down onto the board, which fills the picture
  // below the HUD.
  for (auto& [shape, placement] : table["camera"]["placements"].items())
    placement = {{"position", {0, 1.6, -1.3}}, {"rotation", {27, 180, 0}}, {"fov", 44}};
  const int values[] = {10, 20, 30, 40, 50, 100};
  auto pointsOf = [&](const std::string& hole) {
    for (const auto& h : table["holes"])
      if (h["name"] == hole) return h["points"].get<int>();
    return 0;
  };
  // The whole board, and the board without the marks of one value at a time.
  std::vector<std::future<Picture>> shots;
  auto shoot = [&](const std::string& name, const nlohmann::json& tuning) {
    const auto folder = ResourcesWithTuning(dir.path() / name, tuning);
    return std::async(std::launch::async, [folder, shot = dir.path() / (name + ".png"), data = dir.path() / (name + "-data")] {
      // Early in the game, before the bonus icons come over the holes.
      const auto run = testing_support::RunProgram(kVirtualDisplay + std::string(ROLVEX_BINARY) +
                                                   " --play --seed 3 --msaa 0 --window 480x640 --resources " + folder.string() +
                                                   " --data-dir " + data.string() + " --screenshot " + shot.string() +
                                                   " --screenshot-frame 30 2>&1");
      EXPECT_EQ(run.exitCode, 0) << run.output;
      return LoadPicture(shot);
    });
  };
  shots.push_back(shoot("all", table));
  for (int value : values) {
    nlohmann::json without = table;
    auto& labels = without["holeMarks"]["labels"];
    labels = nlohmann::json::array();
    for (const auto& mark : table["holeMarks"]["labels"])
      if (pointsOf(mark["hole"]) != value) labels.push_back(mark);
    shots.push_back(shoot("without" + std::to_string(value), without));
  }
  std::vector<Picture> pictures;
  for (auto& shot : shots) pictures.push_back(shot.get());
  const Picture& all = pictures[0];
  ASSERT_EQ(all.width, 480);
  // Where each value's marks are: the pixels that change when they are left out.
  std::map<int, double> rowOf;
  for (std::size_t v = 0; v < std::size(values); ++v) {
    const Picture& without = pictures[v + 1];
    ASSERT_EQ(without.rgb.size(), all.rgb.size());
    int changed = 0;
    double rows = 0;
    for (std::size_t i = 0; i + 2 < all.rgb.size(); i += 3) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d += std::abs(static_cast<int>(all.rgb[i + c]) - static_cast<int>(without.rgb[i + c]));
      if (d > 90) {
        ++changed;
        rows += static_cast<double>(i / 3 / all.width);
      }
    }
    EXPECT_GT(changed, 60) << "the value " << values[v] << " does not show on the board";
    rowOf[values[v]] = changed ? rows / changed : 0.0;
  }
  // Up the board, away from the player: each value higher in the picture than the one before,
  // the back row's 50 and 100 above them all.
  EXPECT_GT(rowOf[10], rowOf[20]);
  EXPECT_GT(rowOf[20], rowOf[30]);
  EXPECT_GT(rowOf[30], rowOf[40]);
  EXPECT_GT(rowOf[40], rowOf[50]);
  EXPECT_GT(rowOf[40], rowOf[100]);
}

TEST(WindowSmoke, AScreenshotNeedsTheWindow) {
  testing_support::TempDir dir;
  const auto run = testing_support::RunGame("--headless --screenshot " + (dir.path() / "x.png").string());
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("--screenshot needs the window"), std::string::npos) << run.output;
}

// The player's window size and full-screen state carry over to the next start; a screenshot run
// neither uses nor changes them.
TEST(WindowSmoke, TheWindowOpensAsThePlayerLeftIt) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  testing_support::TempDir dir;
  const std::string game = std::string(ROLVEX_BINARY) + " --msaa 0 --frames 5 --data-dir " + dir.path().string();
  auto start = [&](const std::string& args) {
    const auto run = testing_support::RunProgram(kVirtualDisplay + game + " " + args + " 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return run.output;
  };
  start("--window 400x600");
  EXPECT_NE(start("").find("profile (400x600)"), std::string::npos) << "the window did not keep its size";
  const auto shot = dir.path() / "shot.png";
  start("--screenshot " + shot.string() + " --screenshot-frame 2");
  EXPECT_EQ(LoadPicture(shot).width, 640) << "a screenshot opens at the default size";
  EXPECT_NE(start("").find("profile (400x600)"), std::string::npos) << "a screenshot changed the remembered size";

  // Full screen on the virtual display, and back at the windowed size when it is left.
  {
    std::ofstream state(dir.path() / "window.json");
    state << R"({"desktop": {"width": 360, "height": 540, "fullscreen": true}})";
  }
  const std::string fullscreen = start("");
  EXPECT_NE(fullscreen.find("profile (360x540)"), std::string::npos) << fullscreen;
  std::ifstream kept(dir.path() / "window.json");
  const std::string saved((std::istreambuf_iterator<char>(kept)), {});
  EXPECT_NE(saved.find("\"fullscreen\": true"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"width\": 360"), std::string::npos) << "full screen replaced the windowed size: " << saved;
}

// What the desktop shows for the window (title, the icon in its task bar, the menu entry it
// belongs to), read from the window as the desktop reads it.
TEST(WindowSmoke, TheWindowCarriesTheGamesTitleIconAndMenuEntry) {
  if (!HaveVirtualDisplay() || std::system("command -v xprop > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run or xprop is not installed";
  testing_support::TempDir dir;
  const auto script = dir.path() / "look.sh";
  {
    std::ofstream out(script);
    out << std::string(ROLVEX_BINARY) << " --msaa 0 --frames 600 --data-dir " << (dir.path() / "data").string()
        << " --log-level error & game=$!\n"
        << "for i in $(seq 100); do xwininfo -name 'Rolvex Anniversary' > /dev/null 2>&1 && break; sleep 0.1; done\n"
        << "id=$(xwininfo -name 'Rolvex Anniversary' | sed -n 's/.*Window id: \\(0x[0-9a-f]*\\).*/\\1/p')\n"
        << "xprop -id \"$id\" WM_CLASS _NET_WM_NAME\n"
        << "xprop -id \"$id\" _NET_WM_ICON | head -1\n"
        << "kill $game; wait\n";
  }
  const auto run = testing_support::RunProgram(kVirtualDisplay + "sh " + script.string() + " 2>&1");
  EXPECT_NE(run.output.find(std::string("WM_CLASS(STRING) = \"") + ROLVEX_APP_ID + "\""), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("_NET_WM_NAME(UTF8_STRING) = \"Rolvex Anniversary\""), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Icon (64 x 64)"), std::string::npos) << run.output;
}

}  // namespace
