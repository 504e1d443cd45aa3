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
#include "support/window_picture.h"

namespace {

using testing_support::ChangedShare;
using testing_support::HaveVirtualDisplay;
using testing_support::LoadPicture;
using testing_support::kVirtualDisplay;
using testing_support::MeanDifference;
using testing_support::Picture;
using testing_support::Spread;

TEST(WindowScreens, EveryMenuScreenIsAPictureOfItsOwn) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  struct Screen {
    const char* name;
    const char* taps;  // how a player gets there
    int frame = 240;   // the frame pictured: a whole game needs about 800
    const char* reached = "";  // a state the log must show on the way
    const char* before = "";   // a headless run in the same data folder first
  } screens[] = {
      {"main-menu", ""},
      {"info-overlay", "RateButton,RateItButton,InfoToggle"},
      {"rate-prompt", "RateButton"},
      {"confirmation", "message:FE.PreviewAreYouSureOverlay"},
      {"currency-bar-over-prizes", "PrizesButton"},
      {"quit-question", "key:Escape"},
      {"pause-with-currency-bar", "PlayButton,PauseButton"},
      {"games-played-menu", "PlayButton,GPButton"},
      // The first game played to its end reaches the first milestone.
      {"reward-view", "PlayButton,finish:W", 1400, "-> GAME_OVER_REWARD"},
      {"game-over", "PlayButton,finish:W,ResumeButton", 1400, "GAME -> GAME_OVER\n"},
      // The tenth game asks for a rating over its game-over screen.
      {"rate-prompt-in-game", "PlayButton,finish:W,ResumeButton", 1400, "The rate prompt opens", "--autoplay 9"},
  };
  testing_support::TempDir dir;
  std::vector<Picture> pictures;
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    const auto shot = dir.path() / (std::string(s.name) + ".png");
    const std::string data = (dir.path() / s.name).string();
    std::string args = " --msaa 0 --window 320x480 --screenshot " + shot.string() + " --screenshot-frame " +
                       std::to_string(s.frame) + " --data-dir " + data;
    if (*s.taps) args += std::string(" --tap ") + s.taps;
    if (*s.before)
      ASSERT_EQ(testing_support::RunProgram(std::string(ROLVEX_BINARY) + " --headless " + s.before + " --data-dir " + data + " 2>&1").exitCode, 0);
    const auto run = testing_support::RunProgram(kVirtualDisplay + std::string(ROLVEX_BINARY) + args + " 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("could not be done"), std::string::npos) << "a step was not reachable\n" << run.output;
    EXPECT_NE(run.output.find(s.reached), std::string::npos) << "never reached " << s.reached << "\n" << run.output;
    pictures.push_back(LoadPicture(shot));
    EXPECT_EQ(pictures.back().width, 320);
    EXPECT_GT(Spread(pictures.back()), 20.0) << "a flat picture";
  }
  for (std::size_t i = 0; i < pictures.size(); ++i)
    for (std::size_t j = i + 1; j < pictures.size(); ++j)
      EXPECT_TRUE(MeanDifference(pictures[i], pictures[j]) > 3.0 || ChangedShare(pictures[i], pictures[j]) > 0.005)
          << screens[i].name << " looks like " << screens[j].name;
}

}  // namespace
