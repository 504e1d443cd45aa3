// Scene changes in a real window on a virtual display: what the first frame of a game needs from
// the GL driver is ready before Play is pressed, the menu's pictures leave the GPU as the game
// shows, the loading overlay is not decoded again, and the main menu's pictures decoded during the
// way back are not dropped before it shows.
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "support/program_run.h"
#include "support/temp_dir.h"
#include "support/window_picture.h"

namespace {

using testing_support::HaveVirtualDisplay;
using testing_support::kVirtualDisplay;
using testing_support::Occurrences;

// One game after a look at the main menu, then back to the menu through the game-over screen; the
// game lasts well over the ten seconds after which an undrawn picture leaves the GPU.
TEST(PreparedDrawStates, TheWayIntoAGameAndBackFindsItsDrawStatesAndPicturesReady) {
  if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  testing_support::TempDir dir;
  const auto run = testing_support::RunProgram(
      kVirtualDisplay + std::string(ROLVEX_BINARY) +
      " --msaa 0 --window 320x480 --autoplay 1 --autoplay-then-menu --autoplay-menu-seconds 3 --seed 7"
      " --log-level debug --data-dir " + (dir.path() / "data").string() + " 2>&1");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string& log = run.output;

  const auto prepared = log.find("draw states prepared ahead");
  const auto play = log.find("Game state FE -> LOAD");
  ASSERT_NE(prepared, std::string::npos) << log;
  ASSERT_NE(play, std::string::npos) << log;
  EXPECT_LT(prepared, play) << "the menu did not finish preparing before Play was pressed";
  // A state first met in play is one the game's list of draw states lacks.
  const std::regex firstMet("Draw state met for the first time: ([^\\n]*)");
  for (auto it = std::sregex_iterator(log.begin() + static_cast<long>(play), log.end(), firstMet);
       it != std::sregex_iterator(); ++it)
    ADD_FAILURE() << "not prepared ahead: " << (*it)[1];

  // The menu's pictures leave the GPU as the game shows, not seconds later (the game's hidden
  // screens still hold some of the same files, so they are not unloaded).
  const auto inGame = log.find("Game state LOAD -> GAME", play);
  ASSERT_NE(inGame, std::string::npos) << log;
  const auto held = log.find("Pictures on the GPU:", inGame);
  ASSERT_NE(held, std::string::npos) << log;
  const std::string heldList = log.substr(held, log.find("\n[", held) - held);
  EXPECT_EQ(heldList.find("UI/Common/Sprites/MenuBackground"), std::string::npos) << heldList;
  EXPECT_NE(heldList.find("UI/Common/Sprites/LoadingBackgroundAnniversary"), std::string::npos)
      << "the loading overlay's picture is kept on the GPU\n" << heldList;

  const auto back = log.rfind("Game state GAME -> LOAD");
  ASSERT_NE(back, std::string::npos) << log;
  ASSERT_GT(back, play);
  EXPECT_NE(log.find("First frame after the change to FE", back), std::string::npos)
      << "the run did not return to the menu";
  EXPECT_EQ(log.find("Texture UI/Common/Sprites/MenuBackground is decoded while it is drawn", back), std::string::npos)
      << "the menu's background was decoded again on the way back";
  EXPECT_EQ(Occurrences(log, "Texture UI/Common/Sprites/LoadingBackgroundAnniversary uploaded"), 1u)
      << "the loading overlay's picture was uploaded again";
}

}  // namespace
