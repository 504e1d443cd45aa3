/*
 * Shows or hides the games-played panel as a whole, except that the four titles are hidden
 * whatever the flag, so a title from an earlier opening cannot stay beside the one GPController
 * picks after this call.
 */
#include "ui/screens/gp_view_presenter.h"

namespace rolvex {

void GPViewPresenter::Show(bool show) {
  _isVisible = show;
  for (const auto* image : {&BackgroundBlackImage, &BackgroundImage, &HorizontalRuleImage, &LogoImage, &GPImage,
                            &GPBoxImage, &NextBoxImage, &RewardBoxImage, &RewardIconImage, &RewardTicketIconImage,
                            &RewardLockImage})
    ShowIfPresent(*image, show);
  for (const auto* label : {&GPDataText, &NextText, &NextDataText, &RewardText, &NumTicketsData})
    ShowIfPresent(*label, show);
  ShowIfPresent(ResumeButton, show);
  for (const auto* title : {&TitleGamesPlayedImage, &TitleExtraTicketsImage, &TitleNewBallImage, &TitleNewPrizeImage})
    ShowIfPresent(*title, false);
}

}  // namespace rolvex
