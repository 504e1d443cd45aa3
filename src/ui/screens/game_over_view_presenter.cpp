/*
 * Shows or hides the whole game-over panel in one call by passing the same flag to its images,
 * labels and buttons, so an element added to the class must also join one of these lists to follow
 * the panel.
 */
#include "ui/screens/game_over_view_presenter.h"

namespace rolvex {

void GameOverViewPresenter::Show(bool show) {
  _isVisible = show;
  for (const auto* image : {&BackgroundBlackImage, &BackgroundImage, &HorizontalRuleImage, &TitleImage, &LogoImage,
                            &ScoreBoxImage, &HighScoreBoxImage, &TicketsBoxImage, &TotalTicketsBoxImage,
                            &BottomMenuImage, &BottomDividerImage})
    ShowIfPresent(*image, show);
  for (const auto* label : {&ScoreText, &ScoreDataText, &HighScoreText, &HighScoreDataText, &TicketsText,
                            &TicketsDataText, &TotalTicketsText, &TotalTicketsDataText})
    ShowIfPresent(*label, show);
  for (const auto* button : {&FacebookButton, &GooglePlayButton, &FreeTicketsButton, &MainMenuButton, &RestartButton})
    ShowIfPresent(*button, show);
}

}  // namespace rolvex
