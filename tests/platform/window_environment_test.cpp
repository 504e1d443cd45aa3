/*
 * Checks that the game's own compose setting stays out of the environment for the programs it
 * starts, while a value the player has set is kept for both. The test prepares the process's
 * environment, reads it back, and compares it with the list made for a child.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/desktop/window_environment.h"

namespace {

bool Has(const std::vector<std::string>& environment, const std::string& entry) {
  for (const auto& e : environment)
    if (e == entry) return true;
  return false;
}

bool Names(const std::vector<std::string>& environment, const std::string& name) {
  for (const auto& e : environment)
    if (e.rfind(name + "=", 0) == 0) return true;
  return false;
}

// The process's environment is shared by every test: what this one sets is put back.
TEST(WindowEnvironment, TheGameAloneGetsAnEmptyComposeTableAndThePlayersValuesStay) {
  unsetenv("XCOMPOSEFILE");
  setenv("SDL_VIDEO_X11_WMCLASS", "players.choice", 1);
  platform::PrepareWindowEnvironment("com.example.game");

  const char* compose = std::getenv("XCOMPOSEFILE");
  ASSERT_NE(compose, nullptr);
  EXPECT_STREQ(compose, "/dev/null");
  EXPECT_STREQ(std::getenv("SDL_VIDEO_X11_WMCLASS"), "players.choice");

  const auto child = platform::ChildEnvironment();
  EXPECT_FALSE(Names(child, "XCOMPOSEFILE")) << "a started program would have no compose table";
  EXPECT_TRUE(Has(child, "SDL_VIDEO_X11_WMCLASS=players.choice"));
  // One entry fewer than the live environment means that nothing besides the compose setting was
  // dropped.
  EXPECT_EQ(child.size() + 1, [] {
    std::size_t n = 0;
    for (char** e = environ; *e; ++e) ++n;
    return n;
  }()) << "only the game's own compose setting is left out";

  unsetenv("XCOMPOSEFILE");
  unsetenv("SDL_VIDEO_X11_WMCLASS");
  unsetenv("SDL_VIDEO_WAYLAND_WMCLASS");
}

}  // namespace
