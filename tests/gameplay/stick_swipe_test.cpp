/*
 * Tests how a series of stick positions, one per frame, becomes a launch. A launch comes when the
 * stick falls back after a push, so the paths that should launch end near the centre. The farthest
 * reach sets the force and the sideways lean sets the aim.
 */
#include "gameplay/stick_swipe.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace {

using rolvex::StickSwipe;

// Feeds the stick's path frame by frame; the launches it made.
std::vector<StickSwipe::Launch> Flick(StickSwipe& swipe, const std::vector<glm::vec2>& path) {
  std::vector<StickSwipe::Launch> launches;
  for (glm::vec2 p : path)
    if (auto launch = swipe.Update(p)) launches.push_back(*launch);
  return launches;
}

TEST(StickSwipe, HowFarAndWhichWayTheStickWasFlickedSetTheLaunch) {
  StickSwipe swipe;
  struct Case {
    const char* what;
    std::vector<glm::vec2> path;
    // Force grows evenly from minForce at a reach of 0.35 to maxForce at 1. A reach of 0.36 is
    // 0.01 of that 0.65 span, and 0.675 is exactly half of it. The corner push is about 1.41 long
    // and counts as 1, which leaves a sideways part of 0.7071.
    float xDelta, force;
  } cases[] = {
      {"a full flick straight up", {{0, 0.1f}, {0, 0.5f}, {0, 1.0f}, {0, 0.6f}, {0, 0.1f}}, 0.0f, swipe.maxForce},
      {"the shortest flick", {{0, 0.36f}, {0, 0.1f}}, 0.0f, swipe.minForce + 0.01f / 0.65f * (swipe.maxForce - swipe.minForce)},
      {"halfway between", {{0, 0.5f}, {0, 0.675f}, {0, 0.3f}, {0, 0.0f}}, 0.0f, (swipe.minForce + swipe.maxForce) / 2},
      // The player looks up the alley toward -z: a lean to the screen's right is the world's -x.
      {"leaning right aims right", {{0.6f, 0.8f}, {0.0f, 0.0f}}, -0.6f * swipe.aim, swipe.maxForce},
      {"a corner push is a full one, no more", {{1.0f, 1.0f}, {0.0f, 0.0f}}, -0.7071f * swipe.aim, swipe.maxForce},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto launches = Flick(swipe, c.path);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_NEAR(launches[0].xDelta, c.xDelta, 1e-3f);
    EXPECT_NEAR(launches[0].force, c.force, 1e-3f);
    // One swipe object serves all the cases, so a flick left open here would run on into the next
    // path.
    EXPECT_FALSE(swipe.flicking());
  }
}

TEST(StickSwipe, ARestingWobblingOrDownwardStickLaunchesNothing) {
  struct Case {
    const char* what;
    std::vector<glm::vec2> path;
    // The wobble starts a flick at 0.5 and then stays at 0.25 to 0.3: too low to start one, but
    // not low enough to end it.
    bool stillFlicking;
  } cases[] = {
      {"under the start reach", {{0, 0.1f}, {0.2f, 0.1f}, {0, 0.3f}, {0, 0}}, false},
      {"wobbling between the two reaches", {{0, 0.5f}, {0, 0.25f}, {0, 0.3f}, {0, 0.25f}}, true},
      {"flicked down", {{0, -0.9f}, {0, 0}}, false},
      {"flicked sideways", {{0.9f, 0.1f}, {0, 0}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new object for each case, because the wobbling one is left in the middle of a flick.
    StickSwipe swipe;
    EXPECT_TRUE(Flick(swipe, c.path).empty());
    EXPECT_EQ(swipe.flicking(), c.stillFlicking);
  }
}

}  // namespace
