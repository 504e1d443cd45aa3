#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/input.h"

namespace rolvex {

// Plays whole games as a player would: presses the preset launch keys at a human pace, leaves the
// reward view and restarts from the game-over screen by tapping those screens' buttons, and reports
// one line per game. A phone reads no launch keys, so on a phone profile it fires the keys'
// preset launches itself.
class Autoplay : public engine::Component {
 public:
  struct GameResult {
    int score = 0;
    int finalTickets = 0;
    int ballsCounted = 0;
    int bonusCount = 0;
    std::map<int, int> hitsByPoints;  // hole value -> balls counted there
  };

  int gamesToPlay = 1;
  // After the last game, leave through the game-over screen's main-menu button and quit once the
  // main menu is up, rather than quitting at the game-over screen (the benchmarks time that change).
  bool endAtMainMenu = false;
  // Seconds (real time) the main menu shows before Play is pressed, as a player looks at it first;
  // 0 presses it as soon as it can be reached.
  double menuSeconds = 0.0;
  std::uint32_t seed = 0;
  float secondsBetweenLaunches = 0.8f;  // game time, after the ramp is clear
  float stuckAfterSeconds = 120.0f;     // game time without a counted ball
  // Receives each finished line; stdout when not set.
  std::function<void(const std::string&)> output;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  const std::vector<GameResult>& results() const { return results_; }
  bool finished() const { return finished_; }
  bool stuck() const { return stuck_; }

  static std::string FormatResult(int gameNumber, const GameResult& result);
  static std::string FormatSummary(const std::vector<GameResult>& results);

 private:
  void Emit(const std::string& line);
  void PressKey(engine::KeyCode key);
  void PlayTurn();
  void OnGameOver();

  std::mt19937 rng_;
  std::vector<GameResult> results_;
  GameResult current_;
  engine::KeyCode heldKey_ = engine::KeyCode::None;
  double nextLaunchAt_ = 0.0;
  double lastProgressAt_ = 0.0;
  double menuShownAt_ = -1.0;
  bool requestedGame_ = false;
  bool gameOverSeen_ = false;
  bool finished_ = false;
  bool leavingToMenu_ = false;
  bool stuck_ = false;
  std::uint64_t closeLookedFor_ = ~std::uint64_t{0};  // the names revision "Close" was last looked up at
  bool closeExists_ = false;
  engine::Event<int>::HandlerId countedHandler_ = 0;
  engine::Ref<engine::Component> subscribedManager_;
};

}  // namespace rolvex
