#include <gtest/gtest.h>

#include <vector>

#include "engine/input.h"
#include "engine/physics.h"
#include "engine/rendering.h"
#include "gameplay/swipe_cue.h"
#include "support/playfield_fixture.h"

namespace {

using rolvex::Ball;

// From touch-down the next ball waits in sight at the foot of the lane, and a mark in front of it
// grows with the strength of the swipe so far.
class WaitingBall : public testing_support::PlayfieldFixture {
 protected:
  Ball* Waiting() {
    for (auto& ref : balls().allBalls())
      if (ref && ref->IsWaiting()) return ref.get();
    return nullptr;
  }
  rolvex::SwipeCue& cue() { return *On<rolvex::SwipeCue>("SwipeCue"); }
  float cueLength() { return cue().transform().localScale().z; }
  void MoveTo(glm::vec2 p) {
    engine::Input::state().MouseMove(p);
    Frames(1);
  }
};

TEST_F(WaitingBall, WaitsAtTheFootOfTheLaneFromTouchDownWithAMarkThatGrowsWithTheSwipe) {
  ASSERT_EQ(Waiting(), nullptr);
  engine::Input::state().MouseMove({250.0f, 250.0f});
  engine::Input::state().MouseButtonEvent(0, true);
  Frames(1);
  Ball* ball = Waiting();
  ASSERT_NE(ball, nullptr);
  EXPECT_NEAR(ball->GetPosition().z, 0.0f, 0.01f);
  EXPECT_NEAR(ball->GetPosition().y, 0.38f, 0.01f);
  // The camera looks up the alley toward -z, so the screen's left half is the world's +x.
  EXPECT_GT(ball->GetPosition().x, 0.0f) << "left of the middle, under the finger";
  EXPECT_TRUE(ball->ballRenderer()->enabled());
  Frames(20);
  EXPECT_NEAR(ball->GetPosition().z, 0.0f, 0.01f) << "it stays put while it waits";
  EXPECT_FALSE(cue().shown()) << "no mark before the finger moves up";

  MoveTo({252.0f, 330.0f});
  ASSERT_TRUE(cue().shown());
  const float shortSwipe = cueLength();
  const float shortForce = cue().shownForce();
  MoveTo({256.0f, 520.0f});
  EXPECT_GT(cueLength(), shortSwipe);
  EXPECT_GT(cue().shownForce(), shortForce);

  engine::Input::state().MouseButtonEvent(0, false);
  Frames(2);
  EXPECT_TRUE(ball->IsActive()) << "the waiting ball is the one launched";
  EXPECT_FALSE(ball->IsWaiting());
  EXPECT_FALSE(cue().shown());
}

// The balls still to play rest in the rack beside the alley. Once they have come to rest they
// sleep, and when the front one leaves for the launch line the others wake and roll up after it.
TEST_F(WaitingBall, TheRackSleepsOnceAtRestAndRollsUpWhenItsFrontBallLeaves) {
  auto rack = [&] {
    std::vector<Ball*> out;
    for (auto& ref : balls().allBalls())
      if (ref && ref->IsInRack()) out.push_back(ref.get());
    return out;
  };
  auto asleep = [&] {
    for (Ball* b : rack())
      if (!b->body()->IsSleeping()) return false;
    return !rack().empty();
  };
  ASSERT_TRUE(RunUntil(asleep, 300)) << "the rack settles within a few seconds";
  const std::vector<Ball*> before = rack();
  ASSERT_GE(before.size(), 3u);
  const float frontZ = before[0]->GetPosition().z;
  const float secondZ = before[1]->GetPosition().z;

  engine::Input::state().MouseMove({250.0f, 250.0f});
  engine::Input::state().MouseButtonEvent(0, true);
  Frames(2);
  ASSERT_EQ(Waiting(), before[0]) << "the front ball waits on the launch line";
  for (Ball* b : rack()) EXPECT_FALSE(b->body()->IsSleeping()) << "the rest wake to fill the gap";
  ASSERT_TRUE(RunUntil(asleep, 300)) << "and settle again";
  EXPECT_NEAR(before[1]->GetPosition().z, frontZ, 0.01f) << "the second ball rolled up to the front";
  EXPECT_GT(before[1]->GetPosition().z, secondZ + 0.05f);
}

}  // namespace
