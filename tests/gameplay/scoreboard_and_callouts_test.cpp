/*
 * Tests the scoreboard digits and the callout signs by what is on screen: lit pictures,
 * visibility, position, scale and opacity. A test changes the score fields or calls the callouts
 * controller, lets a number of frames pass, and then reads the presenters. The waits are placed
 * between the phases of an animation, so a change to the timing of a callout can mean changing
 * them as well. Reset on the controller is what clears the signs between the cases of a loop.
 */
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/callout_view_presenters.h"
#include "gameplay/callouts_controller.h"
#include "gameplay/game_scene.h"
#include "gameplay/hud_presenters.h"
#include "gameplay/score_manager.h"
#include "gameplay/scoreboard.h"
#include "gameplay/scoreboard_view_presenter.h"
#include "support/engine_fixture.h"

namespace {

using rolvex::CalloutsController;
using rolvex::Scoreboard;
using rolvex::ScoreManager;

// The shipped scoreboard and callout panels in a scene of their own.
class Displays : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ScoreManager::ResetAll();
    rolvex::RegisterHudPresenters();
    LoadScene("Displays", [](engine::Scene&) {
      rolvex::BuildScoreboard(nlohmann::json::object());
      rolvex::BuildCallouts(nlohmann::json::object());
    });
    // The callouts hide themselves when they start, so a frame has to pass before a test looks at
    // them. A failed ASSERT in SetUp also keeps the test body from running, and so from following
    // a null pointer.
    Frames(1);
    board = engine::FindComponent<Scoreboard>("Scoreboard");
    callouts = CalloutsController::Find();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->presenter(), nullptr) << "the scoreboard panel did not bind";
    ASSERT_NE(callouts, nullptr);
  }
  // Turns seconds into frames at 60 a second. Adding 0.5 before the cast rounds to the nearest
  // frame, so a product a hair under a whole number does not lose one: 0.6 s gives 36 frames.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  Scoreboard* board = nullptr;
  CalloutsController* callouts = nullptr;
};

TEST(ScoreboardDigits, NthDigitCountsFromTheOnesAndSaturatesPastTheTable) {
  struct Case {
    // Position 0 is the ones digit: 1230 gives 0, 3, 2, 1 for positions 0 to 3, and 0 for position
    // 4, past its length. The rows with positions 6 and 9 expect a 9 whatever the number is, even
    // for 0, so such a position does not read as a leading zero.
    int x, n, digit;
  } cases[] = {{1230, 0, 0}, {1230, 1, 3}, {1230, 2, 2}, {1230, 3, 1}, {1230, 4, 0},
               {98760, 4, 9}, {123456, 5, 1}, {7, 1, 0}, {12, 0, 2}, {12, 6, 9}, {0, 9, 9}};
  for (const Case& c : cases) EXPECT_EQ(Scoreboard::GetNthDigit(c.x, c.n), c.digit) << c.x << " digit " << c.n;
}

TEST_F(Displays, ScoreReadsFiveDigitsWithLeadingZerosAndTheMultiplier) {
  struct Case {
    // The board has five places, so the shown value is the score's last five digits: 100120
    // appears as 00120 and reads back as 120.
    int score, multiplier, shown;
  } cases[] = {{0, 1, 0}, {1230, 3, 1230}, {120, 9, 120}, {99990, 2, 99990}, {100120, 1, 120}};
  for (const Case& c : cases) {
    ScoreManager::myScore = c.score;
    ScoreManager::myMultiplier = c.multiplier;
    // SetScore takes no argument. It picks up the score and multiplier from ScoreManager, so both
    // fields must be written before the call.
    board->SetScore();
    EXPECT_EQ(board->presenter()->ShownScore(), c.shown) << c.score;
    EXPECT_EQ(board->presenter()->DigitMultiplier->ShownDigit(), c.multiplier) << c.score;
  }
  // One picture per digit: a changed digit leaves no earlier picture lit.
  ScoreManager::myScore = 80;
  board->SetScore();
  ScoreManager::myScore = 30;
  board->SetScore();
  auto* tens = board->presenter()->DigitScoreTens.get();
  // From 80 to 30 the tens place alone changes, from 8 to 3, so these are the two pictures that
  // could be lit together.
  EXPECT_FALSE(tens->Image_8->IsVisible());
  EXPECT_TRUE(tens->Image_3->IsVisible());
}

TEST_F(Displays, BallsLeftShowsTwoDigits) {
  for (auto [left, shown] : {std::pair{7, 7}, {12, 12}, {0, 0}, {99, 99}}) {
    board->ShowNumBallsLeft(left);
    EXPECT_EQ(board->presenter()->ShownBallsLeft(), shown);
  }
}

TEST_F(Displays, DigitShowAndShowDigitIgnoreDigitsOutsideTheRange) {
  auto* digit = board->presenter()->DigitBallsLeftOnes.get();
  // Starts with no picture lit, which ShownDigit reports as -1. If 10 or -1 lit a picture after
  // all, that answer would change.
  digit->Show(false);
  digit->ShowDigit(10, true);
  digit->ShowDigit(-1, true);
  EXPECT_EQ(digit->ShownDigit(), -1);
  digit->Show(true);
  EXPECT_TRUE(digit->Image_0->IsVisible());
  EXPECT_TRUE(digit->Image_9->IsVisible());
}

TEST_F(Displays, ABonusCalloutRisesThenVanishesAndARepeatRestartsIt) {
  rolvex::BonusHudController* extra = callouts->extraBall.get();
  ASSERT_NE(extra, nullptr);
  EXPECT_FALSE(extra->presenter()->IsVisible()) << "callouts hide themselves when they start";
  callouts->ShowExtraBall();
  // Both the point the rise begins from and the one the callout is put back to once it has
  // vanished.
  const glm::vec3 start = extra->startPosition();
  Seconds(0.6f);
  EXPECT_TRUE(extra->presenter()->IsVisible());
  EXPECT_GT(extra->transform().localPosition().y, start.y + 10.0f);

  callouts->ShowExtraBall();  // while the first still rises
  EXPECT_EQ(extra->transform().localPosition(), start) << "a repeat keeps its lane and starts over";
  // Now 1.3 s after the first call but 0.7 s after the repeat. An end action left over from the
  // first move would have hidden the sign in between.
  Seconds(0.7f);  // past the end of the first move
  EXPECT_TRUE(extra->presenter()->IsVisible()) << "the first move's end hid the restarted callout";
  // 1.3 s after the repeat, the restarted callout has run its full course too.
  Seconds(0.6f);
  EXPECT_FALSE(extra->presenter()->IsVisible()) << "a bonus callout is a short sign";
  EXPECT_EQ(extra->transform().localPosition(), start);
}

TEST_F(Displays, ABonusCalloutStaysInItsLaneOverTheAlley) {
  rolvex::BonusHudController* tickets = callouts->extraTickets.get();
  callouts->ShowExtraTickets();
  // Close to the top of the rise. Lanes are fractions of the height from the bottom while
  // positions count from the middle, hence the 0.5 taken off below: a fraction of 0.45 lies at 960
  // * -0.05, or 48 units under the middle.
  Seconds(1.05f);
  // The callouts' canvas spans the 960-unit reference height; the callout is anchored at the middle.
  EXPECT_NEAR(tickets->transform().localPosition().y, 960.0f * (callouts->lane1 + callouts->bonusRise - 0.5f), 6.0f);
  EXPECT_LT(callouts->lane1 + callouts->bonusRise, 0.45f) << "the lane reaches the target board";
}

TEST_F(Displays, StreakCalloutsPopInThenFadeAfterTheirAnimation) {
  rolvex::CalloutOnFireController* fire = callouts->onFire.get();
  ASSERT_NE(fire, nullptr);
  callouts->ShowOnFire();
  // Read before a frame has passed, so this is the size the pop-in starts from.
  EXPECT_EQ(fire->transform().localScale(), glm::vec3(0.1f));
  EXPECT_TRUE(fire->presenter()->IsVisible());
  Seconds(0.6f);  // grown, and waiting before the fade
  EXPECT_GT(fire->transform().localScale().x, 1.0f);
  EXPECT_TRUE(fire->presenter()->IsVisible());
  EXPECT_FLOAT_EQ(fire->presenter()->LogoImage->GetAlpha(), 1.0f);
  Seconds(0.35f);
  // 0.95 s after the call the fade is under way. Its exact value does not matter here, but the
  // logo and the text must share it, or one would outlast the other.
  const float fading = fire->presenter()->LogoImage->GetAlpha();
  EXPECT_LT(fading, 1.0f);
  EXPECT_FLOAT_EQ(fire->presenter()->TextImage->GetAlpha(), fading);
  Seconds(1.0f);
  EXPECT_FALSE(fire->presenter()->IsVisible());
}

// The rectangle a shown callout covers on the callouts' canvas, found by its element name.
struct Shown {
  std::string name;
  glm::vec2 min, max;
};
Shown ShownRect(const char* name) {
  engine::GameObject* object = engine::GameObject::Find(name);
  EXPECT_NE(object, nullptr) << name;
  // EXPECT_NE records the failure and carries on, and an ASSERT cannot be used in a function that
  // returns a value. The early return keeps a missing object from being followed through a null
  // pointer.
  if (!object) return {name, {}, {}};
  const auto* rect = object->GetComponent<engine::ui::RectTransform>();
  // The pop-in works through the scale, so the covered area is the element's size times its scale.
  // An element of 200 x 100 at scale 1.2 reaches 120 and 60 units from its centre.
  const glm::vec2 half = rect->sizeDelta * glm::vec2(object->transform().localScale()) * 0.5f;
  const glm::vec2 at(object->transform().localPosition());
  return {name, at - half, at + half};
}

TEST_F(Displays, CalloutsOnScreenTogetherNeverOverlap) {
  struct Case {
    const char* what;
    std::vector<void (*)(CalloutsController&)> show;
    std::vector<const char*> names;
  };
  const Case cases[] = {
      {"the third bonus hit: its bonus and the streak",
       {[](CalloutsController& c) { c.ShowScoreBonus(); }, [](CalloutsController& c) { c.ShowOnFire(); }},
       {"ScoreBonus", "OnFire"}},
      {"two bonuses a ball apart",
       {[](CalloutsController& c) { c.ShowExtraBall(); }, [](CalloutsController& c) { c.ShowExtraTickets(); }},
       {"ExtraBall", "ExtraTickets"}},
      {"every perfect at the end of a game, over the last bonus",
       {[](CalloutsController& c) { c.ShowExtraBall(); }, [](CalloutsController& c) { c.ShowPerfectBonus(); },
        [](CalloutsController& c) { c.ShowPerfect50(); }, [](CalloutsController& c) { c.ShowPerfect100(); }},
       {"ExtraBall", "PerfectBonus", "Perfect50", "Perfect100"}},
  };
  for (const Case& c : cases) {
    for (auto show : c.show) {
      show(*callouts);
      // Each callout gets a head start of 0.1 s on the next. With the wait after the loop, four
      // callouts are measured when the first is 0.9 s old and the last 0.6 s.
      Seconds(0.1f);
    }
    Seconds(0.5f);  // popped in, risen, not yet gone
    std::vector<Shown> shown;
    for (const char* name : c.names) shown.push_back(ShownRect(name));
    for (std::size_t i = 0; i < shown.size(); ++i) {
      // Starting at i + 1 compares each pair once and no callout with itself.
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        const Shown& a = shown[i];
        const Shown& b = shown[j];
        // Two rectangles are apart when one ends before the other begins on either axis. Edges
        // that just touch count as apart.
        const bool apart = a.max.y <= b.min.y || b.max.y <= a.min.y || a.max.x <= b.min.x || b.max.x <= a.min.x;
        EXPECT_TRUE(apart) << c.what << ": " << a.name << " (" << a.min.y << ".." << a.max.y << ") and " << b.name
                           << " (" << b.min.y << ".." << b.max.y << ")";
      }
    }
    // Clears the lanes, so the next case does not stack its callouts on top of these.
    callouts->Reset();
  }
}

TEST_F(Displays, BurningUpSpinsAndAResetStopsItAtOnce) {
  rolvex::CalloutBurningUpController* burning = callouts->burningUp.get();
  ASSERT_NE(burning, nullptr);
  callouts->ShowBurningUp();
  Seconds(0.25f);
  // glm takes w first, so this is the identity, the pose of a sign that has not turned.
  EXPECT_NE(burning->transform().localRotation(), glm::quat(1, 0, 0, 0));
  callouts->Reset();
  EXPECT_FALSE(burning->presenter()->IsVisible());
  const glm::quat stopped = burning->transform().localRotation();
  // Time for a leftover spin or fade to show itself. An unchanged rotation after 120 frames means
  // that the spin was stopped and not merely hidden.
  Seconds(2.0f);
  EXPECT_EQ(burning->transform().localRotation(), stopped);
  EXPECT_FALSE(burning->presenter()->IsVisible()) << "a fade or animation outlived the reset";
  EXPECT_TRUE(callouts->shown().empty());
}

TEST_F(Displays, PerfectCalloutsRiseIntoTheirLaneAndStayUntilReset) {
  struct Case {
    void (*show)(CalloutsController&);
    rolvex::CalloutPerfectController* (*callout)(CalloutsController&);
  };
  const Case cases[] = {
      {[](CalloutsController& c) { c.ShowPerfect50(); }, [](CalloutsController& c) { return c.perfect50.get(); }},
      {[](CalloutsController& c) { c.ShowPerfect100(); }, [](CalloutsController& c) { return c.perfect100.get(); }},
      {[](CalloutsController& c) { c.ShowPerfectBonus(); }, [](CalloutsController& c) { return c.perfectBonus.get(); }}};
  for (const Case& c : cases) {
    rolvex::CalloutPerfectController* perfect = c.callout(*callouts);
    ASSERT_NE(perfect, nullptr);
    c.show(*callouts);
    // More than twice the time in which a bonus callout has come and gone, yet this sign must
    // still be up. It rests at lane1 itself, without the bonusRise added for bonus callouts.
    Seconds(3.0f);
    EXPECT_TRUE(perfect->presenter()->IsVisible());
    EXPECT_NEAR(perfect->transform().localPosition().y, 960.0f * (callouts->lane1 - 0.5f), 0.5f);
    // Apart from being checked itself, the reset frees the lane, so the next sign is again
    // expected in lane1.
    callouts->Reset();
    EXPECT_FALSE(perfect->presenter()->IsVisible());
    EXPECT_EQ(perfect->transform().localPosition(), perfect->startPosition());
  }
}

}  // namespace
