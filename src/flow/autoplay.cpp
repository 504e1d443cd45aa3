/*
 * Plays the game unattended through the same buttons and keys a player uses, and reports a result
 * per game and a summary. Update acts on the current game state once a frame: it presses Play in
 * the menu, launches balls through PlayTurn and hands finished games to OnGameOver, which records
 * them and restarts or ends the run. Hits arrive separately through the Hole::BallCounted event,
 * which also feeds the check for a stuck game. Taps may fail while a button is out of reach, so
 * the flags advance on success and the tap is tried again in a later frame.
 */
#include "flow/autoplay.h"
#include "engine/ui/element_finder.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <sstream>

#include <spdlog/spdlog.h>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/element_finder.h"
#include "flow/game_flow.h"
#include "state/game_state_manager.h"
#include "flow/load_manager.h"
#include "gameplay/ball.h"
#include "gameplay/ball_manager.h"
#include "gameplay/bonus_manager.h"
#include "gameplay/hole.h"
#include "gameplay/main_game.h"
#include "gameplay/score_manager.h"
#include "online/analytics.h"
#include "persistence/player_prefs_manager.h"
#include "persistence/pref_keys.h"
#include "platform/platform.h"

namespace rolvex {

namespace {
constexpr engine::KeyCode kPresetKeys[] = {engine::KeyCode::W,      engine::KeyCode::Q,      engine::KeyCode::E,
                                           engine::KeyCode::S,      engine::KeyCode::X,      engine::KeyCode::Alpha1,
                                           engine::KeyCode::Alpha2, engine::KeyCode::Alpha3};
// The order in which hole counts are printed. Hits with a value not listed here are collected but
// do not appear in the output.
constexpr int kHoleValues[] = {10, 20, 30, 40, 50, 100, 0};

BallManager* FindBallManager() {
  engine::GameObject* o = engine::GameObject::Find("BallManager");
  return o ? o->GetComponent<BallManager>() : nullptr;
}
}  // namespace

// The same seed gives the same sequence of launch keys, as long as the standard library is the
// same: how uniform_int_distribution maps its numbers is left to the implementation.
void Autoplay::Start() { rng_.seed(seed); }

void Autoplay::Awake() {
  // The handler captures `this`, so OnDestroy has to remove it before the object goes.
  countedHandler_ = Hole::BallCounted.Add([this](int points) {
    ++current_.hitsByPoints[points];
    lastProgressAt_ = engine::Time::time();
  });
}

void Autoplay::OnDestroy() { Hole::BallCounted.Remove(countedHandler_); }

void Autoplay::Emit(const std::string& line) {
  if (output) {
    output(line);
  } else {
    std::printf("%s\n", line.c_str());
    // Flushed line by line, so that output read through a pipe arrives at once and is not lost if
    // the process dies.
    std::fflush(stdout);
  }
}

void Autoplay::PressKey(engine::KeyCode key) {
  // A phone reads no launch keys: there the autoplayer fires the key's preset launch itself.
  if (platform::Platform::IsMobile()) {
    if (MainGame* game = engine::FindComponent<MainGame>("Game")) game->FirePresetKey(key);
    return;
  }
  // Only the press is sent here. Update sends the release at its next run, so the game sees the
  // key held for a frame.
  engine::Input::state().KeyEvent(key, true);
  heldKey_ = key;
}

std::string Autoplay::FormatResult(int gameNumber, const GameResult& r) {
  std::ostringstream out;
  out << "game " << gameNumber << ": score " << r.score << ", tickets " << r.finalTickets << ", balls "
      << r.ballsCounted << ", holes";
  for (int value : kHoleValues) {
    auto it = r.hitsByPoints.find(value);
    // Looks the value up with find because r is const, and prints 0 for holes that were not hit.
    out << " " << value << ":" << (it == r.hitsByPoints.end() ? 0 : it->second);
  }
  out << ", bonuses " << r.bonusCount;
  return out.str();
}

std::string Autoplay::FormatSummary(const std::vector<GameResult>& results) {
  std::ostringstream out;
  long long score = 0, tickets = 0, balls = 0, bonuses = 0;
  int best = 0;
  std::map<int, long long> holes;
  for (const auto& r : results) {
    score += r.score;
    tickets += r.finalTickets;
    balls += r.ballsCounted;
    bonuses += r.bonusCount;
    best = std::max(best, r.score);
    for (auto [value, n] : r.hitsByPoints) holes[value] += n;
  }
  // One stands in for an empty list to avoid dividing by zero, which gives a mean of 0.0. Scores
  // of 100, 200 and 250 give 183.3.
  const double n = results.empty() ? 1.0 : static_cast<double>(results.size());
  char mean[32];
  std::snprintf(mean, sizeof mean, "%.1f", static_cast<double>(score) / n);
  out << "summary: " << results.size() << " games, mean score " << mean << ", best " << best << ", tickets "
      << tickets << ", balls " << balls << ", holes";
  for (int value : kHoleValues) out << " " << value << ":" << holes[value];
  out << ", bonuses " << bonuses;
  return out.str();
}

void Autoplay::Update() {
  if (finished_) return;
  // Comes before the loading check and the early returns below, so a key pressed just before a
  // scene change is not left held down.
  if (heldKey_ != engine::KeyCode::None) {
    engine::Input::state().KeyEvent(heldKey_, false);
    heldKey_ = engine::KeyCode::None;
  }
  LoadManager* loader = LoadManager::instance();
  if (!loader || loader->isLoading) return;
  // An ad over the screen is closed first, as a player closes it to get on. Most frames no object
  // of that name exists, and none can come until an object is made or renamed.
  if (closeLookedFor_ != engine::Scene::namesRevision()) {
    // The revision is stored before the search, and the search is repeated only when it differs
    // from the current one. Until then closeExists_ holds the last answer.
    closeLookedFor_ = engine::Scene::namesRevision();
    closeExists_ = !engine::ui::FindAllNamed("Close").empty();
  }
  // A successful tap uses up the frame; the game state is looked at again in the next one.
  if (closeExists_ && engine::ui::Tap("Close")) return;
  switch (GameStateManager::GetGameState()) {
    case GAME_STATE::FE:
      // Back in the menu after the last game: the run is complete.
      if (leavingToMenu_) {
        finished_ = true;
        engine::Application::Quit();
        break;
      }
      // The main menu's own Play button, pressed as a player would once it can be reached; a house
      // ad over the menu is closed first, as a player would close it.
      if (!requestedGame_) {
        const double now = engine::Time::realtimeSinceStartup();
        // A negative value means the menu has not been seen yet. The wait uses real time, unlike
        // the launch timing, which follows the game's clock.
        if (menuShownAt_ < 0.0) menuShownAt_ = now;
        if (now - menuShownAt_ < menuSeconds) break;
        if (engine::ui::Tap("PlayButton")) requestedGame_ = true;
        else engine::ui::Tap("Close");
      }
      break;
    case GAME_STATE::GAME: PlayTurn(); break;
    case GAME_STATE::GAME_OVER_REWARD:
      // The reward view's own button leads on to the game-over screen.
      engine::ui::Tap("ResumeButton");
      break;
    case GAME_STATE::GAME_OVER: OnGameOver(); break;
    default: break;
  }
}

void Autoplay::PlayTurn() {
  // The manager of the game in play until that game's scene goes; only then look for the next one.
  BallManager* balls = static_cast<BallManager*>(subscribedManager_.get());
  if (!balls) balls = FindBallManager();
  if (!balls) return;
  // A manager other than the remembered one means a new game: counters, the stuck timer and the
  // launch timer start afresh. OnGameOver clears the reference after a restart, which leads here
  // too.
  if (!subscribedManager_ || subscribedManager_.get() != balls) {
    subscribedManager_ = balls;
    current_ = GameResult{};
    gameOverSeen_ = false;
    lastProgressAt_ = engine::Time::time();
    nextLaunchAt_ = engine::Time::time() + secondsBetweenLaunches;
  }
  const double now = engine::Time::time();
  // Progress means a counted ball or the start of a game; launching alone does not reset the
  // timer.
  if (now - lastProgressAt_ > stuckAfterSeconds) {
    stuck_ = true;
    finished_ = true;
    // Logs the position of each ball still in play, so that the place where it got stuck can be
    // found.
    for (const auto& ref : balls->allBalls()) {
      if (const Ball* b = ref.get(); b && b->IsActive()) {
        const glm::vec3 p = b->GetPosition();
        spdlog::error("Autoplay: ball {} still in play at ({:.3f}, {:.3f}, {:.3f})", b->index(), p.x, p.y, p.z);
      }
    }
    spdlog::error("Autoplay: {} of {} balls registered, {} left", balls->numBallsRegisteredCount(),
                  balls->totalBallCount(), balls->GetNumBallsLeft());
    if (const Ball* onRamp = balls->GetBallOnRamp()) {
      const glm::vec3 p = onRamp->GetPosition();
      spdlog::error("Autoplay: ball {} waits on the ramp at ({:.3f}, {:.3f}, {:.3f})", onRamp->index(), p.x, p.y, p.z);
    }
    // The game in progress is not in results_ yet, hence the + 1.
    Emit("stuck: no ball counted for " + std::to_string(static_cast<int>(stuckAfterSeconds)) + " s in game " +
         std::to_string(results_.size() + 1));
    engine::Application::Quit();
    return;
  }
  if (balls->GetNumBallsLeft() == 0 || balls->GetBallOnRamp()) {
    // Pushed on in every frame of waiting, so the pause runs from the moment the ramp clears. With
    // a pause of 2 s and a ramp that clears at 12 s, the next launch comes at about 14 s.
    nextLaunchAt_ = std::max(nextLaunchAt_, now + secondsBetweenLaunches);
    return;
  }
  if (now < nextLaunchAt_) return;
  // Both bounds are inclusive, so the upper one is the last index.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(kPresetKeys)) - 1);
  PressKey(kPresetKeys[pick(rng_)]);
  nextLaunchAt_ = now + secondsBetweenLaunches;
}

void Autoplay::OnGameOver() {
  // The rate prompt over the game-over screen is declined, as most players do, before going on.
  if (engine::ui::Tap("NotNowButton")) return;
  // Tested before gameOverSeen_, which is already true by now, so that the menu button is retried
  // here and no further game is started.
  if (leavingToMenu_) {
    engine::ui::Tap("MainMenuButton");
    return;
  }
  if (gameOverSeen_) {
    // The game-over screen's restart button, pressed once it can be reached.
    if (engine::ui::Tap("RestartButton")) subscribedManager_.reset();
    return;
  }
  // Set before the result is recorded, because this state lasts for many frames and the game must
  // be counted once.
  gameOverSeen_ = true;
  BallManager* balls = FindBallManager();
  current_.score = ScoreManager::GetScore();
  current_.finalTickets = ScoreManager::GetFinalGameTickets();
  current_.ballsCounted = balls ? balls->numBallsRegisteredCount() : 0;
  if (engine::GameObject* b = engine::GameObject::Find("BonusManager")) {
    if (auto* bonus = b->GetComponent<BonusManager>()) current_.bonusCount = bonus->GetBonusCount();
  }
  // Hits were added to current_ as they happened; score, tickets, balls and bonuses were filled in
  // just above. The size after this push is the game's number, starting at 1.
  results_.push_back(current_);
  Emit(FormatResult(static_cast<int>(results_.size()), current_));
  // Checked after a game is recorded, so at least one game is played even if gamesToPlay is 0.
  if (static_cast<int>(results_.size()) >= gamesToPlay) {
    Emit(FormatSummary(results_));
    if (endAtMainMenu) {
      // The run is not finished yet: Update goes on tapping until the menu state appears and quits
      // from there.
      leavingToMenu_ = true;
      engine::ui::Tap("MainMenuButton");
      return;
    }
    finished_ = true;
    engine::Application::Quit();
    return;
  }
  // If the button cannot be reached yet, the gameOverSeen_ branch above tries again in the
  // following frames.
  if (engine::ui::Tap("RestartButton")) subscribedManager_.reset();
}

}  // namespace rolvex
