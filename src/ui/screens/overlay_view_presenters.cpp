/*
 * Shows or hides the elements of the info overlay and of the yes/no confirmation as a group. Each
 * Show also records the state in _isVisible, which must be kept in step with the elements.
 */
#include "ui/screens/overlay_view_presenters.h"

namespace rolvex {

void InfoOverlayViewPresenter::Show(bool show) {
  _isVisible = show;
  ShowIfPresent(BlockerImage, show);
  ShowIfPresent(BackgroundImage, show);
  ShowIfPresent(TitleText, show);
  ShowIfPresent(VersionText, show);
  ShowIfPresent(LineImage, show);
  ShowIfPresent(FanPageButton, show);
  ShowIfPresent(MoreGamesButton, show);
  ShowIfPresent(WebsiteButton, show);
}

void AreYouSureOverlayViewPresenter::Show(bool show) {
  _isVisible = show;
  ShowIfPresent(BlockerImage, show);
  ShowIfPresent(BackgroundImage, show);
  ShowIfPresent(YesButton, show);
  ShowIfPresent(NoButton, show);
  ShowIfPresent(MessageText, show);
}

}  // namespace rolvex
