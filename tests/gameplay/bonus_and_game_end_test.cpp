/*
 * Checks the bonus icons, the streak callouts and everything that happens when a game ends:
 * tickets, reward or game-over state, saving, perfect games and slow motion. Most tests skip the
 * ball's flight: they launch a ball and hand its collider straight to a hole's trigger, which
 * registers the hit as if the ball had dropped in. Frames then run only to let timed steps pass,
 * such as placing the icons or the delay before the game ends. Results are read from the managers'
 * state, the callouts shown and the log of played sounds.
 */
#include <algorithm>

#include <limits>

#include <gtest/gtest.h>

#include "engine/physics.h"
#include "engine/random.h"
#include "flow/game_assets.h"
#include "gameplay/callouts_controller.h"
#include "gameplay/score_manager.h"
#include "persistence/save_load_manager.h"
#include "support/hub_screens.h"
#include "support/playfield_fixture.h"

namespace {

using rolvex::Ball;
using rolvex::CalloutsController;
using rolvex::GAME_STATE;
using rolvex::GameStateManager;
using rolvex::Hole;
using rolvex::ScoreManager;

class Bonuses : public testing_support::PlayfieldFixture {
 protected:
  Hole* HoleAt(int index) {
    for (Hole* h : engine::GameObject::Find("Table")->GetComponentsInChildren<Hole>())
      if (h->index == index) return h;
    return nullptr;
  }
  Hole& HoleWorth(int points) {
    for (Hole* h : engine::GameObject::Find("Table")->GetComponentsInChildren<Hole>())
      if (h->points == points) return *h;
    throw std::runtime_error("no such hole");
  }
  // Launches from the centre line at 0.2, the weakest strength that is not clamped, and returns
  // the first ball that is both active and still launchable. It throws when there is none, so
  // callers need no null check.
  Ball& Launch() {
    balls().SetBallStartPosition(0.0f);
    balls().LaunchNextBall(0.0f, 0.2f);
    for (auto& ref : balls().allBalls())
      if (ref && ref->IsActive() && ref->CanBeLaunched()) return *ref;
    throw std::runtime_error("no ball in flight");
  }
  // No frame runs here, so nine calls in a row use up a game's nine balls without any game time
  // passing.
  void Count(Hole& hole) { hole.OnTriggerEnter(*Launch().GetComponent<engine::Collider>()); }
  // Waits for a multiplier or tickets icon only; the extra-ball icon may be absent, and a negative
  // slot means not in play.
  bool IconsPlaced() { return RunUntil([&] { return bonus().multiplierSlot() >= 0 || bonus().ticketsSlot() >= 0; }, 400); }
  const std::vector<CalloutsController::Callout>& Callouts() { return CalloutsController::Find()->shown(); }
  int Played(const std::string& clip) {
    return static_cast<int>(std::count_if(audio().played().begin(), audio().played().end(),
                                          [&](const auto& p) { return p.clip == clip; }));
  }
};

TEST_F(Bonuses, IconsComeAfterASecondNeverShareASlotAndTheExtraBallYields) {
  EXPECT_EQ(bonus().multiplierSlot(), rolvex::BonusManager::kNotInPlay);
  ASSERT_TRUE(IconsPlaced());
  const int m = bonus().multiplierSlot(), t = bonus().ticketsSlot(), b = bonus().ballsSlot();
  for (int slot : {m, t, b}) {
    if (slot < 0) continue;
    EXPECT_LT(slot, 7);
    // Counts how many icons sit in this slot. With slots 2, 5 and none, slot 2 gives 1 + 0 + 0 =
    // 1; were the second icon also in 2, the sum would be 2. Icons out of play are skipped above,
    // since they share one marker value.
    EXPECT_EQ((slot == m) + (slot == t) + (slot == b), 1) << "two icons share slot " << slot;
  }
}

TEST_F(Bonuses, WithOneSlotTheBallsIconAlwaysYieldsAndTheDrawKeepsOneOther) {
  // Leaves slot 0 as the only place, so the three icons must compete for it. The seeds then try
  // several different draws.
  bonus().pos.resize(1);
  for (int seed = 0; seed < 6; ++seed) {
    engine::Random::InitState(seed);
    bonus().LaunchComplete();  // places anew after a second
    Frames(70);
    EXPECT_EQ(bonus().ballsSlot(), rolvex::BonusManager::kNotInPlay);
    EXPECT_EQ((bonus().multiplierSlot() == 0) + (bonus().ticketsSlot() == 0), 1);
  }
}

TEST_F(Bonuses, StreakCalloutsShowOnceAtTheThirdAndSixthHitAndAHoleWithoutIconChangesNothing) {
  EXPECT_FALSE(bonus().BonusEarned(6));  // no icon placed yet
  EXPECT_EQ(bonus().GetBonusCount(), 0);
  for (int hit = 1; hit <= 7; ++hit) {
    ASSERT_TRUE(IconsPlaced()) << hit;
    // Either icon extends the streak, so the test hits whichever one was placed.
    const int slot = bonus().multiplierSlot() >= 0 ? bonus().multiplierSlot() : bonus().ticketsSlot();
    ASSERT_TRUE(bonus().BonusEarned(slot));
    // Until the launched icon has flown off and the icons are placed again, nothing can be won.
    EXPECT_FALSE(bonus().BonusEarned(slot));
    // Hits 3 to 5 are on fire and hits 6 and 7 are burning up, so the two states do not overlap.
    // The seventh hit also shows that the second callout is not repeated.
    EXPECT_EQ(bonus().IsOnFire(), hit >= 3 && hit <= 5);
    EXPECT_EQ(bonus().IsBurningUp(), hit >= 6);
  }
  const auto& shown = Callouts();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), CalloutsController::Callout::OnFire), 1);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), CalloutsController::Callout::BurningUp), 1);
  EXPECT_LE(ScoreManager::GetMultiplier(), 9);
}

TEST_F(Bonuses, ABallsIconGivesTheBallBackAndTheGameOneMoreBall) {
  // Placement is random and this icon yields to the others, so it may take several rounds. Each
  // round runs 70 frames, just over the second that placement takes.
  for (int tries = 0; tries < 40 && bonus().ballsSlot() < 0; ++tries) {
    bonus().LaunchComplete();  // places the icons anew after a second
    Frames(70);
  }
  ASSERT_GE(bonus().ballsSlot(), 0) << "no extra-ball icon placed";
  Hole* hole = HoleAt(bonus().ballsSlot());
  ASSERT_NE(hole, nullptr);
  const int left = balls().GetNumBallsLeft();
  Count(*hole);
  // Nine balls at the start plus the one won. The count of balls left was taken before the launch,
  // so it matches again once the ball is returned.
  EXPECT_EQ(balls().totalBallCount(), 10);
  EXPECT_EQ(balls().GetNumBallsLeft(), left);  // the ball went straight back to the pool
  EXPECT_EQ(Played("Audio/bonus_ball"), 1);
}

class GameEnd : public Bonuses {};

TEST_F(GameEnd, TheLastRegistrationEndsTheGameAfterTwoSecondsWithTicketsRewardAndSave) {
  ScoreManager::SetTickets(100);
  for (int i = 0; i < 9; ++i) Count(HoleWorth(i < 8 ? 40 : 50));  // 370 points: 4 score tickets
  bool gameOver = false;
  // Subscribing after the ninth hit is still in time, because the event comes only after the
  // delay.
  balls().GameOver.Add([&](const engine::EventArgs&) { gameOver = true; });
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::GAME);
  // At 60 frames a second this is about 1.7 seconds, short of the two-second delay; the wait below
  // allows up to 3.3 seconds in all.
  Frames(100);
  EXPECT_FALSE(gameOver);
  ASSERT_TRUE(RunUntil([&] { return gameOver; }, 100));
  // The first game played reaches the first milestone: a reward item, no reward tickets.
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::GAME_OVER_REWARD);
  EXPECT_EQ(ScoreManager::GetGamesPlayed(), 1);
  EXPECT_EQ(ScoreManager::GetFinalGameTickets(), 4);
  EXPECT_EQ(ScoreManager::GetTickets(), 104);
  EXPECT_EQ(Played("Audio/cheer"), 1);
  EXPECT_EQ(Played("Audio/game_end"), 1);
  EXPECT_EQ(rolvex::SaveLoadManager::instance().gameData().stats.tickets, 104);
  EXPECT_TRUE(std::filesystem::exists(dataDir() / "data.txt"));
}

TEST_F(GameEnd, ALifetimeAtTheTopStaysThereInsteadOfWrappingAndIsSavedSo) {
  constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
  ScoreManager::SetGamesPlayed(kTop);
  // Five tickets on top of this would pass the 32-bit maximum by 3, so the total must stop at the
  // maximum instead of turning negative.
  ScoreManager::SetTickets(kTop - 2);
  ScoreManager::SetHighScore(kTop);
  for (int i = 0; i < 9; ++i) Count(HoleWorth(50));  // 450 points: 5 score tickets
  ASSERT_TRUE(RunUntil([] { return GameStateManager::GetGameState() == GAME_STATE::GAME_OVER; }, 300));
  EXPECT_EQ(ScoreManager::GetGamesPlayed(), kTop);
  EXPECT_EQ(ScoreManager::GetTickets(), kTop);
  EXPECT_EQ(ScoreManager::GetHighScore(), kTop);
  const auto& saved = rolvex::SaveLoadManager::instance().gameData().stats;
  EXPECT_EQ(saved.gamesplayed, kTop);
  EXPECT_EQ(saved.tickets, kTop);
}

TEST_F(GameEnd, WithoutAMilestoneTheGameOverScreenComes) {
  // The fifth game reaches no milestone, so the state goes to GAME_OVER and not to
  // GAME_OVER_REWARD.
  ScoreManager::SetGamesPlayed(4);
  for (int i = 0; i < 9; ++i) Count(HoleWorth(10));
  ASSERT_TRUE(RunUntil([] { return GameStateManager::GetGameState() == GAME_STATE::GAME_OVER; }, 300));
  EXPECT_EQ(ScoreManager::GetGamesPlayed(), 5);
  EXPECT_EQ(ScoreManager::GetFinalGameTickets(), 1);  // 90 points
  EXPECT_TRUE(testing_support::HubScreens::Reachable("Panel_GameOver", "RestartButton"));
}

TEST_F(GameEnd, EveryBallInAFiftyIsAPerfectGameWithOneTune) {
  ScoreManager::SetGamesPlayed(4);
  for (int i = 0; i < 9; ++i) Count(HoleWorth(50));
  ASSERT_TRUE(RunUntil([] { return GameStateManager::GetGameState() == GAME_STATE::GAME_OVER; }, 300));
  EXPECT_EQ(prefs().GetInt("Perfect50"), 1);
  EXPECT_EQ(prefs().GetInt("Perfect100"), 0);
  EXPECT_EQ(prefs().GetInt("PerfectBonus"), 0);
  const auto& shown = Callouts();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), CalloutsController::Callout::Perfect50), 1);
  EXPECT_EQ(Played("Audio/perfect_tune"), 1);
  EXPECT_EQ(Played("Audio/game_end"), 0);
}

TEST_F(GameEnd, LaunchStrengthAndLineAreClampedAndTheLastBallIsMarked) {
  auto speedAfterLaunch = [&](float force) {
    balls().SetBallStartPosition(0.0f);
    // The ball is fetched before the launch, while it is still the next one. After one frame its
    // speed is read, and it is then hidden and deactivated so that it cannot get in the way of the
    // next measurement.
    Ball* ball = balls().allBalls()[balls().GetNextBallIndex()].get();
    balls().LaunchNextBall(0.0f, force);
    Frames(1);
    const float speed = glm::length(ball->body()->velocity());
    ball->HideBall();
    ball->DisableActive();
    return speed;
  };
  // Unclamped, these pairs would differ by a factor of 4 and 1.5.
  EXPECT_NEAR(speedAfterLaunch(0.05f), speedAfterLaunch(0.2f), 0.1);
  EXPECT_NEAR(speedAfterLaunch(1.5f), speedAfterLaunch(1.0f), 0.3);
  // The strengths differ by a factor of 5, so asking for 3 leaves a margin while still proving
  // that strength matters inside the clamped range.
  EXPECT_GT(speedAfterLaunch(1.0f), 3.0f * speedAfterLaunch(0.2f));
  balls().SetBallStartPosition(0.4f);
  EXPECT_FLOAT_EQ(balls().GetBallStartPosition(), 0.17f);
  balls().SetBallStartPosition(-0.4f);
  EXPECT_FLOAT_EQ(balls().GetBallStartPosition(), -0.17f);
  EXPECT_EQ(balls().GetLastBallIndex(), -1);
  // Takes balls out of play until one is left; only then does the last-ball index change from -1.
  for (auto& ref : balls().allBalls()) {
    if (balls().GetNumBallsLeft() == 1) break;
    ref->DisableLaunch();
  }
  balls().SetBallStartPosition(0.0f);
  EXPECT_EQ(balls().GetLastBallIndex(), balls().GetNextBallIndex());
}

TEST_F(GameEnd, SlowMotionEndsOnceWithItsSound) {
  balls().StartSlowMotion();
  EXPECT_FLOAT_EQ(balls().targetTimeScaleValue(), 0.15f);
  balls().StopSlowMotion();
  balls().StopSlowMotion();
  EXPECT_EQ(Played("Audio/slow_start"), 1);
  EXPECT_EQ(Played("Audio/slow_end"), 1);
}

}  // namespace

namespace {

// The last ball's first touch of the backboard or the rubber ends its slow motion with the end
// sound; a ball that is not the last leaves the slow motion of another alone.
TEST_F(GameEnd, OnlyTheLastBallsFirstHitOnTheBackboardOrRubberEndsSlowMotion) {
  struct Row {
    const char* piece;
    bool lastBall;
    bool ends;
  };
  for (const Row& row : {Row{"backboard", true, true}, Row{"target_rubber", true, true},
                         Row{"backboard", false, false}, Row{"target_rubber", false, false}}) {
    SCOPED_TRACE(std::string(row.piece) + (row.lastBall ? ", last ball" : ", another ball"));
    Ball& ball = Launch();
    // Setting the index by hand makes any ball the last one or not, without playing the others
    // first.
    balls().lastBallIndex = row.lastBall ? ball.index() : ball.index() + 1;
    balls().StartSlowMotion();
    // Drops the slow-motion start sound and earlier rows' sounds, so the count below covers only
    // what the contacts cause.
    audio().Clear();
    engine::Collision hit;
    hit.gameObject = engine::GameObject::Find(row.piece);
    ASSERT_NE(hit.gameObject, nullptr);
    ball.OnCollisionEnter(hit);
    ball.OnCollisionEnter(hit);  // a second contact changes nothing more
    EXPECT_EQ(balls().slowMotionStopped(), row.ends);
    EXPECT_EQ(Played("Audio/slow_end"), row.ends ? 1 : 0);
    EXPECT_FLOAT_EQ(balls().targetTimeScaleValue(), row.ends ? 1.0f : 0.15f);
    // In the rows where the hit must not end it, slow motion is still running here and would carry
    // over into the next row.
    balls().StopSlowMotion();
    ball.HideBall();
    ball.DisableActive();
  }
}

}  // namespace
