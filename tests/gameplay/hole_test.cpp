/*
 * Hands a ball's collider straight to a hole's trigger handler, so a result does not depend on
 * where physics would roll the ball. A test that needs a live ball launches one first, because a
 * hole ignores a ball that is not in flight. The effects are then read from the shared score, the
 * ball counts, the recorded sounds and the particle bursts. Setup lets the begin sounds pass and
 * clears the record, so later sound counts hold only what the test itself caused.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/physics.h"
#include "engine/tween.h"
#include "flow/game_flow.h"
#include "gameplay/maths.h"
#include "gameplay/score_manager.h"
#include "support/playfield_fixture.h"

namespace {

using rolvex::Ball;
using rolvex::Hole;
using rolvex::ScoreManager;

class Holes : public testing_support::PlayfieldFixture {
 protected:
  // The default index -100 stands for any index, so the first hole found with these points is
  // returned. Throwing when none matches keeps the returned reference valid.
  Hole& HoleWorth(int points, int index = -100) {
    for (Hole* h : engine::GameObject::Find("Table")->GetComponentsInChildren<Hole>()) {
      if (h->points == points && (index == -100 || h->index == index)) return *h;
    }
    throw std::runtime_error("no such hole");
  }
  // A ball launched gently up the alley, in flight.
  Ball& BallInFlight() {
    balls().SetBallStartPosition(0.0f);
    balls().LaunchNextBall(0.0f, 0.2f);
    // Takes the first active ball, which is the one just launched only while no earlier ball is
    // still active.
    for (auto& ref : balls().allBalls()) {
      if (ref && ref->IsActive()) return *ref;
    }
    throw std::runtime_error("no ball in flight");
  }
  void Enter(Hole& hole, Ball& ball) { hole.OnTriggerEnter(*ball.GetComponent<engine::Collider>()); }
  int Played(const std::string& clip) {
    return static_cast<int>(std::count_if(audio().played().begin(), audio().played().end(),
                                          [&](const auto& p) { return p.clip == clip; }));
  }
  int registered() const { return registered_; }
  void SetUp() override {
    PlayfieldFixture::SetUp();
    Frames(30);  // the begin sounds are done
    // Counts registrations apart from points, so a test can tell a ball that counted for 0 from a
    // ball that was ignored.
    handler_ = balls().RegisteredScore.Add([this](const engine::EventArgs&) { ++registered_; });
    audio().Clear();
  }
  int registered_ = 0;
  engine::Event<const engine::EventArgs&>::HandlerId handler_ = 0;
};

TEST_F(Holes, AScoringHoleCountsOnceScoresSoundsAndSinksTheBall) {
  Ball& ball = BallInFlight();
  // Read after the launch, so the ball in flight is already taken off; counting it must not change
  // this number again.
  const int left = balls().GetNumBallsLeft();
  Hole& twenty = HoleWorth(20);
  ASSERT_NE(twenty.index, bonus().multiplierSlot());  // no icons yet: they come after a second
  Enter(twenty, ball);
  Enter(HoleWorth(30), ball);  // a second hole within the sinking delay
  EXPECT_EQ(ScoreManager::GetScore(), 20);
  EXPECT_EQ(registered(), 1);
  EXPECT_EQ(Played("Audio/score20"), 1);
  EXPECT_EQ(Played("Audio/score30"), 0);
  EXPECT_EQ(Played("Audio/hole"), 1);
  EXPECT_FALSE(ball.CanBeLaunched());
  EXPECT_EQ(balls().GetNumBallsLeft(), left);
  auto* stars = twenty.transform().Find("StarParticles")->gameObject().GetComponent<engine::ParticleSystem>();
  EXPECT_EQ(stars->lastBurst(), 0);  // a 20 bursts no stars
  Frames(3);
  EXPECT_TRUE(ball.IsActive());  // sinks after a tenth of a second
  Frames(6);
  EXPECT_FALSE(ball.IsActive());
  EXPECT_LT(ball.GetPosition().y, -100.0f);
}

TEST_F(Holes, TheCountingVolumeCountsWithoutPointsSoundOrBurst) {
  Ball& ball = BallInFlight();
  Enter(HoleWorth(0), ball);
  EXPECT_EQ(ScoreManager::GetScore(), 0);
  EXPECT_EQ(registered(), 1);
  for (int v : {10, 20, 30, 40, 50, 100}) EXPECT_EQ(Played("Audio/score" + std::to_string(v)), 0);
}

TEST_F(Holes, AReturnVolumeGivesTheBallBackUncounted) {
  Ball& ball = BallInFlight();
  // The launched ball is already taken off here, so giving it back shows as one more: 8 left
  // becomes 9.
  const int left = balls().GetNumBallsLeft();
  Enter(HoleWorth(-2), ball);
  EXPECT_EQ(balls().GetNumBallsLeft(), left + 1);
  EXPECT_TRUE(ball.CanBeLaunched());
  EXPECT_FALSE(ball.IsActive());
  EXPECT_EQ(registered(), 0);
  EXPECT_EQ(Played("Audio/hole"), 0);
}

TEST_F(Holes, BallsNotInFlightAreIgnored) {
  // Nothing has been launched yet, so this ball still waits in the rack and can be launched both
  // before and after the call.
  Ball* rackBall = balls().allBalls()[3].get();
  Enter(HoleWorth(50), *rackBall);
  EXPECT_EQ(registered(), 0);
  EXPECT_TRUE(rackBall->CanBeLaunched());
}

TEST_F(Holes, AMultiplierIconAppliesBeforeTheScoreAndShakesInsteadOfTheScoreSound) {
  // A negative slot means that no multiplier icon is out, so the test waits for one before it
  // looks for the hole with that index.
  ASSERT_TRUE(RunUntil([&] { return bonus().multiplierSlot() >= 0; }, 200));
  Hole* target = nullptr;
  for (Hole* h : engine::GameObject::Find("Table")->GetComponentsInChildren<Hole>())
    if (h->index == bonus().multiplierSlot()) target = h;
  ASSERT_NE(target, nullptr);
  Ball& ball = BallInFlight();
  Enter(*target, ball);
  EXPECT_EQ(ScoreManager::GetMultiplier(), 2);
  // The doubled multiplier must already hold when the points are added: a 30 hole gives 60, where
  // the reverse order would give 30.
  EXPECT_EQ(ScoreManager::GetScore(), target->points * 2);
  EXPECT_EQ(Played("Audio/bonus_multiplier"), 1);
  EXPECT_EQ(Played("Audio/bonus_explosion"), 1);
  EXPECT_EQ(Played("Audio/score" + std::to_string(target->points)), 0);
  EXPECT_TRUE(engine::Tween::IsTweening(*engine::GameObject::Find("Shake")));
  auto* stars = target->transform().Find("StarParticles")->gameObject().GetComponent<engine::ParticleSystem>();
  // With the multiplier icon the burst is the full rate, whereas a plain 100 bursts half of it and
  // a plain 20 nothing.
  EXPECT_EQ(stars->lastBurst(), static_cast<int>(stars->rateOverTime));
  auto* hoop = target->transform().Find("HoopParticles_RXAE")->gameObject().GetComponent<engine::ParticleSystem>();
  EXPECT_EQ(hoop->lastBurst(), static_cast<int>(hoop->rateOverTime));
}

TEST_F(Holes, WithSoundOffHolesStillBurstButNothingSounds) {
  rolvex::GameFlow::EnableAudio(false);
  Ball& ball = BallInFlight();
  Hole& hundred = HoleWorth(100);
  Enter(hundred, ball);
  auto* stars = hundred.transform().Find("StarParticles")->gameObject().GetComponent<engine::ParticleSystem>();
  EXPECT_EQ(stars->lastBurst(), rolvex::MathS::RoundToEven(stars->rateOverTime * 0.5f));
  Frames(5);
  EXPECT_TRUE(audio().played().empty());
  EXPECT_FALSE(table().source(3)->isPlaying());
  // The checks above are EXPECTs, which do not leave the test when they fail, so a failed check
  // still reaches this reset.
  rolvex::GameFlow::EnableAudio(true);
}

}  // namespace

namespace {

// Each scoring hole plays its own jingle and no other.
TEST_F(Holes, EveryHoleValuePlaysItsOwnScoreSoundAndNoOther) {
  const int values[] = {10, 20, 30, 40, 50, 100};
  for (int value : values) {
    SCOPED_TRACE(value);
    Hole& hole = HoleWorth(value);
    // An icon on the hole would change the outcome, as a multiplier replaces the score sound, so
    // the hole must be free of all three kinds.
    for (int slot : {bonus().multiplierSlot(), bonus().ballsSlot(), bonus().ticketsSlot()}) ASSERT_NE(hole.index, slot);
    audio().Clear();
    // Picks the ball by its index before the launch. No frames run between rounds, so balls from
    // earlier rounds have not sunk yet and the first active ball could be an old one.
    Ball* next = balls().allBalls()[balls().GetNextBallIndex()].get();
    balls().SetBallStartPosition(0.0f);
    balls().LaunchNextBall(0.0f, 0.2f);
    ASSERT_TRUE(next->IsActive());
    Enter(hole, *next);
    // For a 20 this expects one play of the 20 sound and none of the other five.
    for (int other : values) EXPECT_EQ(Played("Audio/score" + std::to_string(other)), other == value ? 1 : 0) << other;
  }
}

}  // namespace
