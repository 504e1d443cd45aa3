/*
 * Enters the pause, game-over and games-played presenters in the component registry. Each entry
 * ties a type name to its class, and each reference ties a field name to the member that holds it.
 * The shared presenters are registered first through RegisterPresenters, then the three panels in
 * one run. A check on the first panel's name lets a repeated call leave the existing entries
 * alone.
 */
#include "ui/screens/hub_presenters.h"

#include "engine/ui/panel.h"
#include "ui/presenters/presenter_registry.h"
#include "ui/screens/game_over_view_presenter.h"
#include "ui/screens/gp_view_presenter.h"
#include "ui/screens/paused_view_presenter.h"

namespace rolvex {

void RegisterHubPresenters() {
  // Runs on each call, ahead of the check below, so it is reached even when the panels are already
  // registered.
  RegisterPresenters();
  auto& registry = engine::ui::ComponentRegistry::Get();
  // One name stands for all three panels, because they are registered together right after this
  // check. A further panel belongs below it in the same run. Registering PausedViewPresenter
  // somewhere else beforehand would make this function return without the other two.
  if (registry.Find("PausedViewPresenter")) return;
  // The compiler checks the member on the right of each pair but not the text on the left.
  // Renaming a member therefore breaks the build here until it is updated, while a misspelt name
  // still compiles. The two have to be kept in step by hand.
  registry.Register<PausedViewPresenter>("PausedViewPresenter")
      .Reference("BackgroundBlackImage", &PausedViewPresenter::BackgroundBlackImage)
      .Reference("BackgroundImage", &PausedViewPresenter::BackgroundImage)
      .Reference("HorizontalRuleImage", &PausedViewPresenter::HorizontalRuleImage)
      .Reference("TitleImage", &PausedViewPresenter::TitleImage)
      .Reference("ResumeButton", &PausedViewPresenter::ResumeButton)
      .Reference("PrizesButton", &PausedViewPresenter::PrizesButton)
      .Reference("AudioToggle", &PausedViewPresenter::AudioToggle)
      .Reference("TiltToggle", &PausedViewPresenter::TiltToggle)
      .Reference("SensitivitySliderText", &PausedViewPresenter::SensitivitySliderText)
      .Reference("SensitivitySliderBackgroundImage", &PausedViewPresenter::SensitivitySliderBackgroundImage)
      .Reference("SensitivityScrollBar", &PausedViewPresenter::SensitivityScrollBar)
      .Reference("BottomMenuImage", &PausedViewPresenter::BottomMenuImage)
      .Reference("BottomDividerImage", &PausedViewPresenter::BottomDividerImage)
      .Reference("MainMenuButton", &PausedViewPresenter::MainMenuButton)
      .Reference("RestartButton", &PausedViewPresenter::RestartButton);
  // Several labels differ only by "Data" in their names: GameOverController writes the numbers to
  // ScoreDataText, HighScoreDataText, TicketsDataText and TotalTicketsDataText and leaves the
  // plain ones as they are. The members share one type, so a swapped pair would compile and the
  // score would appear in place of its caption.
  registry.Register<GameOverViewPresenter>("GameOverViewPresenter")
      .Reference("BackgroundBlackImage", &GameOverViewPresenter::BackgroundBlackImage)
      .Reference("BackgroundImage", &GameOverViewPresenter::BackgroundImage)
      .Reference("HorizontalRuleImage", &GameOverViewPresenter::HorizontalRuleImage)
      .Reference("TitleImage", &GameOverViewPresenter::TitleImage)
      .Reference("LogoImage", &GameOverViewPresenter::LogoImage)
      .Reference("ScoreText", &GameOverViewPresenter::ScoreText)
      .Reference("ScoreBoxImage", &GameOverViewPresenter::ScoreBoxImage)
      .Reference("ScoreDataText", &GameOverViewPresenter::ScoreDataText)
      .Reference("HighScoreText", &GameOverViewPresenter::HighScoreText)
      .Reference("HighScoreBoxImage", &GameOverViewPresenter::HighScoreBoxImage)
      .Reference("HighScoreDataText", &GameOverViewPresenter::HighScoreDataText)
      .Reference("TicketsText", &GameOverViewPresenter::TicketsText)
      .Reference("TicketsBoxImage", &GameOverViewPresenter::TicketsBoxImage)
      .Reference("TicketsDataText", &GameOverViewPresenter::TicketsDataText)
      .Reference("TotalTicketsText", &GameOverViewPresenter::TotalTicketsText)
      .Reference("TotalTicketsBoxImage", &GameOverViewPresenter::TotalTicketsBoxImage)
      .Reference("TotalTicketsDataText", &GameOverViewPresenter::TotalTicketsDataText)
      .Reference("FacebookButton", &GameOverViewPresenter::FacebookButton)
      .Reference("GooglePlayButton", &GameOverViewPresenter::GooglePlayButton)
      .Reference("FreeTicketsButton", &GameOverViewPresenter::FreeTicketsButton)
      .Reference("BottomMenuImage", &GameOverViewPresenter::BottomMenuImage)
      .Reference("BottomDividerImage", &GameOverViewPresenter::BottomDividerImage)
      .Reference("MainMenuButton", &GameOverViewPresenter::MainMenuButton)
      .Reference("RestartButton", &GameOverViewPresenter::RestartButton);
  // The four titles are separate references because GPController shows one of them by the kind of
  // reward. NumTicketsData is a label like the others although its name lacks their "Text" ending,
  // and the name here follows the member exactly.
  registry.Register<GPViewPresenter>("GPViewPresenter")
      .Reference("BackgroundBlackImage", &GPViewPresenter::BackgroundBlackImage)
      .Reference("BackgroundImage", &GPViewPresenter::BackgroundImage)
      .Reference("HorizontalRuleImage", &GPViewPresenter::HorizontalRuleImage)
      .Reference("TitleGamesPlayedImage", &GPViewPresenter::TitleGamesPlayedImage)
      .Reference("TitleExtraTicketsImage", &GPViewPresenter::TitleExtraTicketsImage)
      .Reference("TitleNewBallImage", &GPViewPresenter::TitleNewBallImage)
      .Reference("TitleNewPrizeImage", &GPViewPresenter::TitleNewPrizeImage)
      .Reference("ResumeButton", &GPViewPresenter::ResumeButton)
      .Reference("LogoImage", &GPViewPresenter::LogoImage)
      .Reference("GPImage", &GPViewPresenter::GPImage)
      .Reference("GPBoxImage", &GPViewPresenter::GPBoxImage)
      .Reference("GPDataText", &GPViewPresenter::GPDataText)
      .Reference("NextText", &GPViewPresenter::NextText)
      .Reference("NextBoxImage", &GPViewPresenter::NextBoxImage)
      .Reference("NextDataText", &GPViewPresenter::NextDataText)
      .Reference("RewardText", &GPViewPresenter::RewardText)
      .Reference("RewardBoxImage", &GPViewPresenter::RewardBoxImage)
      .Reference("RewardIconImage", &GPViewPresenter::RewardIconImage)
      .Reference("RewardTicketIconImage", &GPViewPresenter::RewardTicketIconImage)
      .Reference("RewardLockImage", &GPViewPresenter::RewardLockImage)
      .Reference("NumTicketsData", &GPViewPresenter::NumTicketsData);
}

}  // namespace rolvex
