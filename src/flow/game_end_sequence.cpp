/*
 * Settles a finished game. Awake hooks the ball manager's LastBallRegistered event, which starts
 * Run; after a pause, Run turns the score into tickets, counts the game, decides on a reward and
 * opens the closing view, then saves and publishes. Tickets and games count must be final before
 * the save, which copies them from the ledger.
 */
#include "flow/game_end_sequence.h"

#include <optional>

#include "ads/ad_interstitial.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "flow/game_assets.h"
#include "flow/game_flow.h"
#include "gameplay/ball_manager.h"
#include "gameplay/maths.h"
#include "gameplay/running_game.h"
#include "gameplay/score_manager.h"
#include "gameplay/table.h"
#include "prizes/prizes_manager.h"
#include "services/achievements.h"
#include "services/leaderboards.h"
#include "state/edition.h"

namespace rolvex {

void GameEndSequence::Awake() {
  ballManager = GetComponent<BallManager>();
  scoreManager = engine::FindComponent<ScoreManager>("GameEngine");
  gameFlow = engine::FindComponent<GameFlow>("GameEngine");
  table = engine::FindComponent<Table>("Table");
  if (BallManager* balls = ballManager.get())
    lastBallId = balls->LastBallRegistered.Add([this](const engine::EventArgs&) { StartRoutine(Run()); });
}

void GameEndSequence::OnDestroy() {
  // The handler captures this component, so it must not stay registered after it has gone.
  if (BallManager* balls = ballManager.get()) balls->LastBallRegistered.Remove(lastBallId);
}

engine::Routine GameEndSequence::Run() {
  co_await engine::WaitForSeconds(kPauseSeconds);
  RunningGame& game = RunningGame::current;
  if (Table* t = table.get()) {
    if (game.AnyPerfect()) {
      t->PlayPerfectTune();
    } else {
      t->PlayGameEndSfx();
    }
  }

  ScoreManager::AddCurrentGameTickets(ScoreManager::ScoreTickets(ScoreManager::GetScore()));
  // The reward is asked for with the games count from before this game.
  std::optional<PrizeInfo> reward;
  if (PrizesManager* prizes = PrizesManager::instance()) reward = prizes->GetNextReward(ScoreManager::GetGamesPlayed());
  if (ScoreManager* ledger = scoreManager.get()) {
    ledger->AddGamesPlayed();
  } else {
    ScoreManager::SetGamesPlayed(MathS::SaturatingAdd(ScoreManager::GetGamesPlayed(), 1));
  }
  // Compared after the count went up: with 9 games before this one, a reward set at 10 is now due,
  // and one set at 15 is not.
  game.rewardDue = reward && reward->gamesPlayed == ScoreManager::GetGamesPlayed();
  if (game.rewardDue) ScoreManager::AddCurrentGameTickets(reward->numTickets);
  // Read only once any reward tickets have joined the game's tally, so the credited total and the
  // final figure both include them.
  ScoreManager::AddTickets(ScoreManager::GetCurrentGameTickets());
  ScoreManager::SetFinalTickets(ScoreManager::GetCurrentGameTickets());

  GameAssets* assets = GameAssets::Find();
  if (game.rewardDue) {
    if (Table* t = table.get()) t->PlayCheerSfx();
    // No wait follows in this routine, so stopping time here cannot hold up the save and the
    // postings below.
    engine::Time::SetTimeScale(0.0f);
    if (assets) assets->ShowRewardMenu();
  } else if (assets) {
    assets->GameOver();
  }
  if (GameFlow* flow = gameFlow.get()) flow->SaveGameData();
  if (Edition::GetAdsEnabled()) {
    if (AdInterstitial* ads = AdInterstitial::instance()) ads->ShowAd(AdInterstitial::LOCATION::GameOver);
  }
  Leaderboards::SubmitGameCenter();
  Leaderboards::SubmitGooglePlay();
  BallManager* balls = ballManager.get();
  Achievements::CheckGameEnd(balls ? balls->GetBonusCount() : 0);
  if (balls) balls->GameOver.Invoke(engine::EventArgs::Empty);
}

}  // namespace rolvex
