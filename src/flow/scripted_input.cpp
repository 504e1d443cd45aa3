/*
 * Works through a list of text steps, at most one finished per frame, by feeding key events, named
 * messages and taps into the engine. Update releases the key held from the previous frame, then
 * hands the current step to Run, which picks the action by prefix. A step that reports false is
 * tried again next frame until the patience count runs out, so the steps need no timing of their
 * own.
 */
#include "flow/scripted_input.h"

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/ui/element_finder.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "flow/load_manager.h"
#include "gameplay/ball_manager.h"
#include "state/game_state_manager.h"

namespace rolvex {

namespace {
// Matching is case-sensitive, and the letter arithmetic relies on the KeyCode letters being
// consecutive: "C" gives A + 2.
engine::KeyCode KeyNamed(const std::string& name) {
  if (name == "Escape") return engine::KeyCode::Escape;
  if (name == "Return") return engine::KeyCode::Return;
  if (name == "Space") return engine::KeyCode::Space;
  // A letter: the launch keys of the table are letters.
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
    return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::A) + (name[0] - 'A'));
  return engine::KeyCode::None;
}
}  // namespace

void ScriptedInput::Update() {
  // A key pressed in one update goes up in the next. This comes before the early returns, so the
  // key of the last step is released too, as is one whose press started a scene change.
  if (heldKey_ != engine::KeyCode::None) {
    engine::Input::state().KeyEvent(heldKey_, false);
    heldKey_ = engine::KeyCode::None;
  }
  if (finished()) return;
  // Scene changes finish first: nothing a player could tap shows under the loading overlay.
  if (LoadManager* loader = LoadManager::instance(); loader && loader->isLoading) return;
  if (Run(steps[next_])) {
    ++next_;
    waited_ = 0;
    return;
  }
  // With the default of 900, the step is dropped on its 901st failed try. Frames spent loading
  // return earlier and are not counted.
  if (++waited_ > patienceFrames) {
    spdlog::error("Scripted input: \"{}\" could not be done; skipped", steps[next_]);
    ++next_;
    waited_ = 0;
  }
}

bool ScriptedInput::FinishGame(const std::string& keyName) {
  const GAME_STATE state = GameStateManager::GetGameState();
  if (state == GAME_STATE::GAME_OVER || state == GAME_STATE::GAME_OVER_REWARD) return true;
  const engine::KeyCode key = KeyNamed(keyName);
  if (key == engine::KeyCode::None) {
    spdlog::error("Scripted input: unknown launch key in \"finish:{}\"", keyName);
    return true;
  }
  if (state != GAME_STATE::GAME) return false;
  const BallManager* balls = engine::FindComponent<BallManager>("BallManager");
  const double now = engine::Time::time();
  // The next ball goes once the ramp is clear, at a player's pace; every launch is progress, so a
  // long game does not run out of patience.
  if (!balls || balls->GetNumBallsLeft() == 0 || balls->GetBallOnRamp() || now < nextLaunchAt_) return false;
  engine::Input::state().KeyEvent(key, true);
  heldKey_ = key;
  nextLaunchAt_ = now + secondsBetweenLaunches;
  waited_ = 0;
  return false;
}

bool ScriptedInput::Run(const std::string& step) {
  if (step.rfind("finish:", 0) == 0) return FinishGame(step.substr(7));
  if (step.rfind("wait:", 0) == 0) {
    // Here -1 means no wait is running. "wait:2" returns false twice and finishes on the third
    // call, which restores -1 for the next wait step.
    if (waitLeft_ < 0) waitLeft_ = std::max(0, std::atoi(step.c_str() + 5));
    if (waitLeft_-- > 0) return false;
    waitLeft_ = -1;
    return true;
  }
  if (step.rfind("key:", 0) == 0) {
    const engine::KeyCode key = KeyNamed(step.substr(4));
    if (key == engine::KeyCode::None) {
      spdlog::error("Scripted input: unknown key in \"{}\"", step);
      return true;
    }
    engine::Input::state().KeyEvent(key, true);
    heldKey_ = key;
    return true;
  }
  if (step.rfind("message:", 0) == 0) {
    const std::string target = step.substr(8);
    const auto dot = target.find('.');
    if (dot == std::string::npos) {
      spdlog::error("Scripted input: \"{}\" is not message:Object.Method", step);
      return true;
    }
    return engine::SendMessage(target.substr(0, dot), target.substr(dot + 1), "");
  }
  // A step without a known prefix is an element name; false keeps it current, so the tap is tried
  // again next frame.
  if (!engine::ui::Tap(step)) return false;
  spdlog::debug("Scripted input: tapped {}", step);
  return true;
}

}  // namespace rolvex
