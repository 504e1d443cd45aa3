#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics.h"
#include "flow/game_flow.h"
#include "support/playfield_fixture.h"

namespace {

using rolvex::Ball;

class BallSound : public testing_support::PlayfieldFixture {
 protected:
  Ball* ActiveBall() {
    for (auto& ref : balls().allBalls())
      if (ref && ref->IsActive()) return ref.get();
    return nullptr;
  }
};

// The rolling loop's pitch follows the ball's speed, min(speed x 1.25, 1), every frame of a flight:
// full pitch while the ball runs fast, lower as it slows on the way up and in the holes.
TEST_F(BallSound, RollingPitchFollowsTheSpeedThroughAWholeFlight) {
  PressKey(engine::KeyCode::W);
  Ball* ball = ActiveBall();
  ASSERT_NE(ball, nullptr);
  int checked = 0, slowFrames = 0, fastFrames = 0;
  for (int frame = 0; frame < 60 * 10 && ball->IsActive(); ++frame) {
    Frames(1);
    if (!ball->IsActive()) break;
    const float speed = glm::length(ball->body()->velocity());
    const float expected = std::min(speed * 1.25f, 1.0f);
    ASSERT_FLOAT_EQ(ball->loopSource()->pitch, expected) << "frame " << frame << ", speed " << speed;
    ++checked;
    (expected < 1.0f ? slowFrames : fastFrames)++;
  }
  EXPECT_GT(checked, 30);
  EXPECT_GT(slowFrames, 0);
  EXPECT_GT(fastFrames, 0);

  // The flight started the launch sound and the rolling loop on the ball's own sources.
  bool launch = false, roll = false;
  for (const auto& p : audio().played()) {
    launch |= p.clip == "Audio/launch" && p.oneShot;
    roll |= p.clip == "Audio/roll" && p.loop && !p.oneShot;
  }
  EXPECT_TRUE(launch);
  EXPECT_TRUE(roll);
}

}  // namespace
