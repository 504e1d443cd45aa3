/*
 * Plays a queue of swipes or aimed launches as a state machine advanced once per frame, and
 * gathers what became of the balls. A swipe goes from Ready through Pressing to Watching, while an
 * aimed launch skips the touch and goes straight to Watching; Finish then stores the outcome and
 * Resting spaces the next one. The hole event and the per-frame polling both write to current_,
 * the outcome being built. The model functions supply the random swipes, and SwipeReport turns the
 * stored outcomes into shares, means and text.
 */
#include "flow/swipe_simulator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include <glm/gtc/constants.hpp>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/ui/event_system.h"
#include "state/game_state_manager.h"
#include "flow/load_manager.h"
#include "gameplay/ball.h"
#include "gameplay/ball_manager.h"
#include "gameplay/hole.h"
#include "gameplay/main_game.h"
#include "platform/platform.h"

namespace rolvex {

namespace {
constexpr int kFinger = 0;
constexpr float kFrameSeconds = 1.0f / 60.0f;

BallManager* FindBallManager() { return engine::FindComponent<BallManager>("BallManager"); }

const Ball* BallInFlight(const BallManager& balls) {
  for (const auto& ref : balls.allBalls()) {
    if (const Ball* b = ref.get(); b && b->IsActive()) return b;
  }
  return nullptr;
}

// How far a point lies outside the volumes that give a ball back.
float DistanceToReturnVolumes(const glm::vec3& p) {
  // Negative stands for no volume found yet, since 0 is a valid distance for a point inside a box.
  // It becomes 0 on return, so a table without such volumes adds no movement.
  float nearest = -1.0f;
  engine::GameObject* table = engine::GameObject::Find("Table");
  if (!table) return 0.0f;
  for (const Hole* hole : table->GetComponentsInChildren<Hole>()) {
    const auto* box = hole->points <= -2 ? hole->GetComponent<engine::BoxCollider>() : nullptr;
    if (!box) continue;
    const glm::vec3 half = box->size * 0.5f, centre = hole->transform().position();
    // Per axis, the part of the offset beyond the half size counts and the rest is cut to 0. With
    // half sizes of 1, a point 3 to the side of the centre and level with it is 2 away.
    const float d = glm::length(glm::max(glm::abs(p - centre) - half, glm::vec3(0.0f)));
    nearest = nearest < 0.0f ? d : std::min(nearest, d);
  }
  return std::max(nearest, 0.0f);
}

bool AnyBallInFlight(const BallManager& balls) {
  for (const auto& ref : balls.allBalls()) {
    if (const Ball* b = ref.get(); b && b->IsActive()) return true;
  }
  return false;
}
}  // namespace

HumanSwipe HumanSwipe::Mirrored() const {
  HumanSwipe m = *this;
  m.start.x = 1.0f - start.x;
  m.drift = -drift;
  return m;
}

// The distribution is built afresh for each draw, so no spare value is carried over and rng_ is
// the only state between calls.
float HumanSwipeModel::Normal(float mean, float sd) { return std::normal_distribution<float>(mean, sd)(rng_); }
float HumanSwipeModel::Uniform(float from, float to) { return std::uniform_real_distribution<float>(from, to)(rng_); }

// The order of the draws is part of the result: adding or moving one changes the swipes that
// follow from the same seed. Length is drawn after start because its upper bound depends on
// start.y. A length of 0.30 gives 0.10 + 0.105 = 0.205 seconds before the random factor.
HumanSwipe HumanSwipeModel::Natural() {
  HumanSwipe s;
  s.start = {std::clamp(Normal(0.5f, 0.12f), 0.15f, 0.85f), Uniform(0.19f, 0.30f)};
  s.length = std::clamp(Normal(0.30f, 0.11f), 0.05f, 0.95f - s.start.y);
  s.seconds = std::clamp((0.10f + 0.35f * s.length) * std::exp(Normal(0.0f, 0.35f)), 0.06f, 0.70f);
  s.drift = s.length * std::tan(glm::radians(Normal(0.0f, 7.0f)));
  return s;
}

HumanSwipe HumanSwipeModel::Skilled() {
  HumanSwipe s;
  s.length = Uniform(0.30f, 0.38f);
  s.seconds = Uniform(0.19f, 0.24f);
  s.drift = s.length * std::tan(glm::radians(Normal(0.0f, 0.5f)));
  s.start = {Normal(0.5f, 0.01f), Uniform(0.20f, 0.28f)};
  return s;
}

AimedLaunch HumanSwipeModel::Steady(const AimedLaunch& aim) {
  AimedLaunch a;
  a.start = aim.start + Uniform(-0.01f, 0.01f);
  a.xDelta = aim.xDelta + Uniform(-0.004f, 0.004f);
  a.force = aim.force + Uniform(-0.02f, 0.02f);
  return a;
}

// Swipes without a launch are only tallied. The other outcomes count as launched, so balls given
// back or lost pull the mean down: 50 points, 100 points and one given back average 150 / 3 = 50.
SwipeReport SwipeReport::Of(const std::vector<SwipeOutcome>& outcomes) {
  SwipeReport r;
  long long points = 0;
  int left100 = 0, right100 = 0;
  for (const SwipeOutcome& o : outcomes) {
    ++r.swipes;
    if (o.kind == SwipeOutcome::Kind::NoLaunch) {
      ++r.noLaunch;
      continue;
    }
    ++r.launched;
    r.fastestMove = std::max(r.fastestMove, o.fastestMove);
    if (o.force >= 1.0f) ++r.atClamp;
    // A force of 0.75 falls in bin 7. Forces below 0.2 are put in bin 2, and those of 1.0 and more
    // share bin 10.
    ++r.forceBins[std::clamp(static_cast<int>(std::floor(std::max(o.force, 0.2f) * 10.0f)), 2, 10)];
    if (o.kind == SwipeOutcome::Kind::GivenBack) ++r.givenBack;
    if (o.kind == SwipeOutcome::Kind::Lost) ++r.lost;
    if (o.kind != SwipeOutcome::Kind::Counted) continue;
    points += o.points;
    std::string hole = std::to_string(o.points);
    if (o.points == 100) {
      hole += o.leftSide ? "L" : "R";
      ++(o.leftSide ? left100 : right100);
    }
    ++r.holes[hole];
  }
  r.meanScore = r.launched > 0 ? static_cast<double>(points) / r.launched : 0.0;
  const int larger = std::max(left100, right100);
  // With 30 balls in the left pocket and 24 in the right this gives 6 / 30 = 0.2.
  r.mirrorDifference = larger > 0 ? static_cast<double>(std::abs(left100 - right100)) / larger : 0.0;
  return r;
}

// The share is taken over launched balls, not over swipes, and is 0 for a hole that was not
// reached or when nothing was launched.
double SwipeReport::Share(const std::string& hole) const {
  auto it = holes.find(hole);
  return launched > 0 && it != holes.end() ? static_cast<double>(it->second) / launched : 0.0;
}

std::string SwipeReport::Format(const std::string& title) const {
  std::ostringstream out;
  char line[160];
  out << title << ": " << swipes << " swipes, " << launched << " launched, " << noLaunch << " too short\n";
  std::snprintf(line, sizeof line, "  strength at the clamp %.1f %%, mean score per ball %.1f\n",
                launched ? 100.0 * atClamp / launched : 0.0, meanScore);
  out << line << "  strength";
  for (int bin = 2; bin <= 10; ++bin) {
    auto it = forceBins.find(bin);
    std::snprintf(line, sizeof line, " %s%.1f:%d", bin == 10 ? ">=" : "", bin / 10.0, it == forceBins.end() ? 0 : it->second);
    out << line;
  }
  out << "\n  holes";
  for (const char* hole : {"10", "20", "30", "40", "50", "100L", "100R", "0"}) {
    std::snprintf(line, sizeof line, " %s:%.1f%%", hole, 100.0 * Share(hole));
    out << line;
  }
  std::snprintf(line, sizeof line, " back:%.1f%% lost:%d\n  100L/100R difference %.0f %%, fastest move between two frames %.1f m/s",
                launched ? 100.0 * givenBack / launched : 0.0, lost, 100.0 * mirrorDifference, fastestMove);
  out << line;
  return out.str();
}

// The catch-all hole "0" and lost balls are not printed, so the shares in this line can add up to
// less than 100 %.
std::string SwipeReport::FormatShares(const std::string& title) const {
  std::ostringstream out;
  char line[64];
  std::snprintf(line, sizeof line, "  %-34s mean %5.1f ", title.c_str(), meanScore);
  out << line;
  for (const char* hole : {"10", "20", "30", "40", "50", "100L", "100R"}) {
    std::snprintf(line, sizeof line, " %s:%3.0f%%", hole, 100.0 * Share(hole));
    out << line;
  }
  std::snprintf(line, sizeof line, " back:%3.0f%%", launched ? 100.0 * givenBack / launched : 0.0);
  out << line;
  return out.str();
}

namespace {
// For a mirrored swipe the side is swapped back: a ball in the left 100 pocket is filed under
// "100R", next to the original swipes it should be compared with. Swipes that launched nothing and
// lost balls share "-".
std::string MirrorHole(const SwipeOutcome& o, bool mirrored) {
  if (o.kind == SwipeOutcome::Kind::GivenBack) return "back";
  if (o.kind != SwipeOutcome::Kind::Counted) return "-";
  if (o.points != 100) return std::to_string(o.points);
  return (o.leftSide != mirrored) ? "100L" : "100R";
}
}  // namespace

std::map<std::string, std::pair<int, int>> SwipeReport::MirrorTable(const std::vector<SwipeOutcome>& original,
                                                                    const std::vector<SwipeOutcome>& mirrored) {
  std::map<std::string, std::pair<int, int>> table;
  for (const SwipeOutcome& o : original) ++table[MirrorHole(o, false)].first;
  for (const SwipeOutcome& o : mirrored) ++table[MirrorHole(o, true)].second;
  return table;
}

std::string SwipeReport::FormatMirror(const std::map<std::string, std::pair<int, int>>& table) {
  std::ostringstream out;
  out << "  mirror table (swipes : their mirror images)";
  for (const auto& [hole, counts] : table) out << " " << hole << " " << counts.first << ":" << counts.second;
  return out.str();
}

void SwipeSimulator::Awake() {
  // Takes the first count while a ball is being watched and ignores later ones, so one swipe
  // yields one score. The side is read here, while the ball is still active and its position tells
  // where it went in; Update picks up the result through the Counted kind.
  countedHandler_ = Hole::BallCounted.Add([this](int points) {
    if (phase_ != Phase::Watching || current_.kind == SwipeOutcome::Kind::Counted) return;
    current_.kind = SwipeOutcome::Kind::Counted;
    current_.points = points;
    if (BallManager* balls = FindBallManager()) {
      for (const auto& ref : balls->allBalls()) {
        if (const Ball* b = ref.get(); b && b->IsActive()) current_.leftSide = b->GetPosition().x < 0.0f;
      }
    }
  });
}

// The handler captures this, so it must not outlive the component.
void SwipeSimulator::OnDestroy() { Hole::BallCounted.Remove(countedHandler_); }

std::vector<SwipeOutcome> SwipeSimulator::OutcomesOf(int set) const {
  std::vector<SwipeOutcome> out;
  for (std::size_t i = 0; i < outcomes_.size(); ++i) {
    if (sets_[i] == set) out.push_back(outcomes_[i]);
  }
  return out;
}

// Drift is scaled by the height, like length, so the angle of the swipe does not depend on the
// screen's shape. On a 1000 x 2000 screen, start (0.5, 0.2), length 0.3 and drift 0.05 give (550,
// 700) at half progress.
glm::vec2 SwipeSimulator::PointAt(const HumanSwipe& swipe, float progress) const {
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  return {swipe.start.x * w + swipe.drift * h * progress, (swipe.start.y + swipe.length * progress) * h};
}

void SwipeSimulator::Press(const glm::vec2& p, bool began) {
  auto& input = engine::Input::state();
  if (platform::Platform::IsMobile()) {
    engine::Touch touch;
    touch.fingerId = kFinger;
    touch.position = p;
    // The first touch has no movement, because lastPoint_ still holds the end of the previous
    // gesture.
    touch.deltaPosition = began ? glm::vec2(0.0f) : p - lastPoint_;
    touch.phase = began ? engine::TouchPhase::Began : engine::TouchPhase::Moved;
    input.SetTouches({touch});
    // A phone reports its latest touch as the pointer too.
    input.MouseMove(p);
  } else {
    input.MouseMove(p);
    if (began) input.MouseButtonEvent(0, true);
  }
  lastPoint_ = p;
}

void SwipeSimulator::Release(const glm::vec2& p) {
  auto& input = engine::Input::state();
  if (platform::Platform::IsMobile()) {
    engine::Touch touch;
    touch.fingerId = kFinger;
    touch.position = p;
    touch.deltaPosition = p - lastPoint_;
    touch.phase = engine::TouchPhase::Ended;
    input.SetTouches({touch});
    input.MouseMove(p);
  } else {
    input.MouseMove(p);
    input.MouseButtonEvent(0, false);
  }
  lastPoint_ = p;
}

// Turns the step between two frames into a speed: 0.05 m in 1/60 s is 3 m/s. It must run once per
// watched frame, and frames without elapsed time are left out to avoid dividing by zero.
void SwipeSimulator::FollowBall(const BallManager& balls) {
  const float dt = engine::Time::deltaTime();
  if (const Ball* ball = BallInFlight(balls)) {
    const glm::vec3 at = ball->GetPosition();
    if (seen_ && dt > 0.0f) current_.fastestMove = std::max(current_.fastestMove, glm::length(at - seenAt_) / dt);
    seen_ = true;
    seenAt_ = at;
  } else if (seen_ && launched_ && current_.kind != SwipeOutcome::Kind::Counted && dt > 0.0f) {
    // Given back since the last frame: it must have reached a return volume from where it was.
    current_.fastestMove = std::max(current_.fastestMove, DistanceToReturnVolumes(seenAt_) / dt);
    // Cleared so that the final step is measured only once, and a later ball does not start from
    // this one's position.
    seen_ = false;
  }
}

// outcomes_ and sets_ grow together, and OutcomesOf relies on equal indices. The set is read
// before next_ moves on, while it still points at the swipe just played.
void SwipeSimulator::Finish(SwipeOutcome outcome) {
  outcomes_.push_back(outcome);
  sets_.push_back(queue[next_].set);
  ++next_;
  phase_ = Phase::Resting;
  phaseStart_ = engine::Time::time();
}

void SwipeSimulator::Update() {
  if (finished_) return;
  LoadManager* loader = LoadManager::instance();
  // No phase advances outside a running game, so the queue waits through scene loads and resumes
  // with the same entry.
  if (!loader || loader->isLoading || GameStateManager::GetGameState() != GAME_STATE::GAME) return;
  BallManager* balls = FindBallManager();
  if (!balls) return;
  const double now = engine::Time::time();
  switch (phase_) {
    case Phase::Resting:
      if (now - phaseStart_ < secondsBetweenSwipes || AnyBallInFlight(*balls)) return;
      phase_ = Phase::Ready;
      [[fallthrough]];
    case Phase::Ready: {
      if (next_ >= queue.size()) {
        finished_ = true;
        if (onFinished) {
          onFinished();
        } else {
          engine::Application::Quit();
        }
        return;
      }
      // The last ball of a game would fly in slow motion and end the game: start a fresh one.
      if (balls->GetNumBallsLeft() <= 1) {
        // next_ and the phase stay as they are, so this entry is played in the fresh game.
        loader->ReloadGame2();
        return;
      }
      const HumanSwipe& swipe = queue[next_].swipe;
      // A player waits a moment while something covers the table (an ad, a screen), then taps it
      // away; neither counts as a swipe.
      const glm::vec2 start = PointAt(swipe, 0.0f);
      // The pointer is moved to the start point first, so that the test below asks about the place
      // where the finger would go down.
      engine::Input::state().MouseMove(start);
      if (engine::ui::EventSystem::Get().IsPointerOverGameObject()) {
        if (coveredSince_ < 0.0) coveredSince_ = now;
        // A cover has to stay for more than 1.5 seconds of game time before it is tapped. The tap
        // is released in the next frame, and the rest afterwards gives the cover time to go before
        // the table is tested again.
        if (now - coveredSince_ > 1.5) {
          Press(start, true);
          phase_ = Phase::Tapping;
          coveredSince_ = -1.0;
        }
        return;
      }
      coveredSince_ = -1.0;
      current_ = SwipeOutcome{};
      seen_ = false;
      launched_ = false;
      // The ball count is the reference for the whole watch: a drop below it means a launch, and a
      // return to it means the ball was given back. It must be taken before the press or the
      // preset launch.
      ballsBefore_ = balls->GetNumBallsLeft();
      if (const std::optional<AimedLaunch>& line = queue[next_].line) {
        MainGame* game = engine::FindComponent<MainGame>("Game");
        if (game) game->PresetLaunch(line->start, line->xDelta, line->force);
        framesPressed_ = 0;
        phase_ = Phase::Watching;
        phaseStart_ = now;
        return;
      }
      // The duration becomes a number of frames at 60 per second: 0.2 seconds gives 12. At least
      // one frame is kept, so the release comes in a later frame than the touch-down.
      pressFrames_ = std::max(1, static_cast<int>(std::lround(swipe.seconds / kFrameSeconds)));
      framesPressed_ = 0;
      Press(PointAt(swipe, 0.0f), true);
      phase_ = Phase::Pressing;
      return;
    }
    case Phase::Tapping:
      Release(lastPoint_);
      phase_ = Phase::Resting;
      phaseStart_ = now;
      return;
    case Phase::Pressing: {
      const HumanSwipe& swipe = queue[next_].swipe;
      ++framesPressed_;
      // With 12 frames, the touch-down is at progress 0, updates 1 to 11 move to 1/12 up to 11/12,
      // and update 12 lifts the finger at the full length.
      if (framesPressed_ < pressFrames_) {
        Press(PointAt(swipe, static_cast<float>(framesPressed_) / pressFrames_), false);
        return;
      }
      Release(PointAt(swipe, 1.0f));
      phase_ = Phase::Watching;
      phaseStart_ = now;
      // From here on the counter measures frames since the release.
      framesPressed_ = 0;
      return;
    }
    case Phase::Watching: {
      ++framesPressed_;
      // Runs before the outcome is decided, so that the last step into a return volume is still
      // part of the recorded outcome.
      FollowBall(*balls);
      if (!launched_ && balls->GetNumBallsLeft() < ballsBefore_) {
        launched_ = true;
        // Read in the frame the launch is noticed, before another launch can replace the value.
        current_.force = balls->LastRequestedForce();
      }
      if (current_.kind == SwipeOutcome::Kind::Counted) {
        Finish(current_);
      } else if (!launched_) {
        // The game gets a few frames to react to the release. On the fourth watched frame without
        // a launch, the swipe is recorded as having launched nothing.
        if (framesPressed_ > 3) Finish(SwipeOutcome{});
      } else if (balls->GetNumBallsLeft() >= ballsBefore_ && !balls->GetBallOnRamp() && !AnyBallInFlight(*balls)) {
        current_.kind = SwipeOutcome::Kind::GivenBack;
        Finish(current_);
      } else if (now - phaseStart_ > ballTimeout) {
        current_.kind = SwipeOutcome::Kind::Lost;
        Finish(current_);
      }
      return;
    }
  }
}

}  // namespace rolvex
