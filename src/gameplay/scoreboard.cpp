/*
 * Drives the digit pictures from the score ledger and the ball count. Score and multiplier are
 * redrawn when SetScore is called, while the balls left are polled by a routine that Start
 * launches. Both paths split a number with GetNthDigit, darken the old digits and then light the
 * new ones through the presenter found in Awake.
 */
#include "gameplay/scoreboard.h"

#include <cmath>

#include "engine/game_object.h"
#include "state/game_state_manager.h"
#include "gameplay/ball_manager.h"
#include "gameplay/score_manager.h"
#include "gameplay/scoreboard_view_presenter.h"

namespace rolvex {

void Scoreboard::Awake() {
  ballManager_ = engine::Ref<BallManager>(engine::FindComponent<BallManager>("BallManager"));
  presenter_ = engine::Ref<ScoreboardViewPresenter>(gameObject().GetComponentInChildren<ScoreboardViewPresenter>(true));
}

void Scoreboard::Start() {
  SetScore();
  BallManager* balls = ballManager_.get();
  // Remembered so that the routine redraws only when the count differs.
  ballsLeft_ = balls ? balls->GetNumBallsLeft() : 0;
  ShowNumBallsLeft(ballsLeft_);
  StartRoutine(RefreshBallsLeft());
}

// Moves the wanted digit to the ones place and cuts off the rest: for x = 1240 and n = 2, 0.01 *
// 1240 = 12.4, fmod leaves 2.4 and the result is 2. A negative n gives 0. A negative x gives a
// digit of zero or below, and ShowDigit ignores those below zero.
int Scoreboard::GetNthDigit(int x, int n) {
  if (n < 0) return 0;
  if (n >= static_cast<int>(powersof10.size())) return 9;
  const float scaled = powersof10[static_cast<std::size_t>(n)] * static_cast<float>(x);
  return static_cast<int>(std::fmod(scaled, 10.0f));
}

void Scoreboard::SetScore() {
  ScoreboardViewPresenter* view = presenter_.get();
  if (!view) return;
  // Ordered so that the index is the power of ten: digits[n] shows GetNthDigit(score, n).
  ScoreboardDigitViewPresenter* digits[] = {view->DigitScoreOnes.get(), view->DigitScoreTens.get(),
                                            view->DigitScoreHundreds.get(), view->DigitScoreThousands.get(),
                                            view->DigitScoreTenThousands.get()};
  // ShowDigit only lights a picture, so the old ones must go dark first or two digits would
  // overlap.
  for (ScoreboardDigitViewPresenter* digit : digits) {
    if (digit) digit->Show(false);
  }
  // Every score is a multiple of ten, so the ones digit never changes.
  if (digits[0]) digits[0]->ShowDigit(0, true);
  const int score = ScoreManager::GetScore();
  for (int n = 1; n <= 4; ++n) {
    if (digits[n]) digits[n]->ShowDigit(GetNthDigit(score, n), true);
  }
  if (ScoreboardDigitViewPresenter* multiplier = view->DigitMultiplier.get()) {
    multiplier->Show(false);
    multiplier->ShowDigit(ScoreManager::GetMultiplier(), true);
  }
}

// Two digits with a leading zero: 9 reads "09". It only lights the pictures; ballsLeft_ is left to
// the caller.
void Scoreboard::ShowNumBallsLeft(int number) {
  ScoreboardViewPresenter* view = presenter_.get();
  if (!view) return;
  ScoreboardDigitViewPresenter* tens = view->DigitBallsLeftTens.get();
  ScoreboardDigitViewPresenter* ones = view->DigitBallsLeftOnes.get();
  if (tens) tens->Show(false);
  if (ones) ones->Show(false);
  if (tens) tens->ShowDigit(GetNthDigit(number, 1), true);
  if (ones) ones->ShowDigit(GetNthDigit(number, 0), true);
}

engine::Routine Scoreboard::RefreshBallsLeft() {
  for (;;) {
    co_await engine::WaitForSeconds(waitDelay);
    const GAME_STATE state = GameStateManager::GetGameState();
    // Game over ends the routine for good, as only Start launches it; other states outside play
    // just wait for the next round.
    if (state == GAME_STATE::GAME_OVER || state == GAME_STATE::GAME_OVER_REWARD) co_return;
    if (state != GAME_STATE::GAME) continue;
    BallManager* balls = ballManager_.get();
    if (!balls) continue;
    const int left = balls->GetNumBallsLeft();
    if (left != ballsLeft_) {
      ShowNumBallsLeft(left);
      ballsLeft_ = left;
    }
  }
}

}  // namespace rolvex
