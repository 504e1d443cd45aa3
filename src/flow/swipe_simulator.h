#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/event.h"

namespace rolvex {

class BallManager;

// One swipe as a person makes it, in fractions of the screen so that it means the same on every
// screen: where the finger goes down, how far it travels up and sideways, and for how long.
struct HumanSwipe {
  glm::vec2 start{0.5f, 0.15f};  // x from the left, y up from the bottom
  float length = 0.3f;           // upward travel, fraction of the screen height
  float drift = 0.0f;            // sideways travel, fraction of the screen height, + to the right
  float seconds = 0.2f;          // touch-down to lift

  HumanSwipe Mirrored() const;
};

// A launch along a chosen line, as the preset keys fire it: the launch-line x, the sideways part and
// the strength, past the swipe measure and the aim help.
struct AimedLaunch {
  float start = 0.0f, xDelta = 0.0f, force = 0.7f;
};

// Draws swipes from stated distributions, reproducibly by seed.
//
// Natural swipes, as new players make them:
//   start   x ~ normal(0.5, 0.12) kept within 0.15 .. 0.85, y ~ uniform(0.19, 0.30): above the
//           bottom strip where a phone shows its banner;
//   length  ~ normal(0.30, 0.11) of the screen height, kept within 0.05 and the top of the screen;
//   seconds ~ (0.10 + 0.35 x length) x lognormal(0, 0.35), kept within 0.06 .. 0.70, so longer
//             swipes take longer and the same length is made at many speeds;
//   drift   = length x tan(angle), angle ~ normal(0, 7 degrees) off the vertical.
// Skilled swipes, a player who has learned the table: straight (angle ~ normal(0, 0.5 degrees)),
//   from the middle (x ~ normal(0.5, 0.01), y ~ uniform(0.20, 0.28)), of middle strength (length ~ uniform(0.30, 0.38),
//   seconds ~ uniform(0.19, 0.24)).
class HumanSwipeModel {
 public:
  explicit HumanSwipeModel(std::uint32_t seed) : rng_(seed) {}
  HumanSwipe Natural();
  HumanSwipe Skilled();
  // A steady hand aiming at a line: start within 0.01, sideways part within 0.004 and strength
  // within 0.02 of the aim, uniformly.
  AimedLaunch Steady(const AimedLaunch& aim);

 private:
  float Normal(float mean, float sd);
  float Uniform(float from, float to);
  std::mt19937 rng_;
};

// Where one simulated swipe's ball went.
struct SwipeOutcome {
  enum class Kind { NoLaunch, Counted, GivenBack, Lost } kind = Kind::NoLaunch;
  int points = 0;         // hole value when counted
  bool leftSide = false;  // counted left of the centre line (tells the two 100 pockets apart)
  float force = 0.0f;     // launch strength the input measured, before the launch clamp
  // The largest distance the ball covered between two frames in flight, over that frame's game time
  // (m/s), the last step into a return volume included: above the fastest launch only when something
  // moved the ball other than its flight.
  float fastestMove = 0.0f;
};

// Statistics over a set of simulated swipes.
struct SwipeReport {
  int swipes = 0, launched = 0, atClamp = 0, givenBack = 0, lost = 0, noLaunch = 0;
  std::map<std::string, int> holes;  // "10" .. "50", "100L", "100R", "0" (the catch-all volume)
  std::map<int, int> forceBins;      // force x 10, rounded down: 2 .. 10
  double meanScore = 0.0;            // points per swipe that launched a ball
  // Of the two mirror pockets, |left - right| / the larger (0 when neither was reached).
  double mirrorDifference = 0.0;
  float fastestMove = 0.0f;          // the largest of the outcomes' fastestMove

  static SwipeReport Of(const std::vector<SwipeOutcome>& outcomes);
  // Where a set of swipes and the set of their mirror images went, hole by hole, with the mirror
  // set's two 100 pockets swapped: for a table that plays alike on both sides the two counts match.
  static std::map<std::string, std::pair<int, int>> MirrorTable(const std::vector<SwipeOutcome>& original,
                                                                const std::vector<SwipeOutcome>& mirrored);
  static std::string FormatMirror(const std::map<std::string, std::pair<int, int>>& table);
  double Share(const std::string& hole) const;
  std::string Format(const std::string& title) const;
  // One line: the mean score and the share per hole.
  std::string FormatShares(const std::string& title) const;
};

// Plays queued swipes through the input the game reads (the mouse on the desktop, a finger on a
// phone), one ball at a time, and records where each ball went. A fresh game is loaded before the
// last ball of a game, so that the last ball's slow motion and the game's end never slow the run.
class SwipeSimulator : public engine::Component {
 public:
  struct Entry {
    HumanSwipe swipe;
    int set = 0;  // the caller's grouping (natural, mirrored, skilled, ...)
    // Launched along this line instead of swiped, when set.
    std::optional<AimedLaunch> line;
  };
  std::vector<Entry> queue;
  float secondsBetweenSwipes = 0.3f;  // game time between a ball's outcome and the next touch-down
  float ballTimeout = 12.0f;
  // Called once when every queued swipe has been played; quits the application when not set.
  std::function<void()> onFinished;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  bool finished() const { return finished_; }
  const std::vector<SwipeOutcome>& outcomes() const { return outcomes_; }
  // The outcomes of one set, in the order they were played.
  std::vector<SwipeOutcome> OutcomesOf(int set) const;

 private:
  enum class Phase { Ready, Tapping, Pressing, Watching, Resting };
  void Press(const glm::vec2& screenPoint, bool began);
  void Release(const glm::vec2& screenPoint);
  glm::vec2 PointAt(const HumanSwipe& swipe, float progress) const;
  void Finish(SwipeOutcome outcome);
  void FollowBall(const BallManager& balls);

  Phase phase_ = Phase::Ready;
  std::size_t next_ = 0;
  int pressFrames_ = 0, framesPressed_ = 0;
  glm::vec2 lastPoint_{0.0f};
  double phaseStart_ = 0.0;
  double coveredSince_ = -1.0;
  int ballsBefore_ = 0;
  bool launched_ = false;
  SwipeOutcome current_;
  bool seen_ = false;      // the ball in flight was seen in an earlier frame, at seenAt_
  glm::vec3 seenAt_{0.0f};
  std::vector<SwipeOutcome> outcomes_;
  std::vector<int> sets_;
  bool finished_ = false;
  engine::Event<int>::HandlerId countedHandler_ = 0;
};

}  // namespace rolvex
