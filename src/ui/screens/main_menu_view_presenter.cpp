/*
 * Shows or hides the main menu's elements together, passing over optional ones the panel lacks.
 */
#include "ui/screens/main_menu_view_presenter.h"

namespace rolvex {

void MainMenuViewPresenter::Show(bool show) {
  _isVisible = show;
  ShowIfPresent(BackgroundImage, show);
  ShowIfPresent(BlockerBottomImage, show);
  ShowIfPresent(BlockerTopImage, show);
  ShowIfPresent(BottomMenuImage, show);
  ShowIfPresent(BottomMenuDivider1Image, show);
  ShowIfPresent(BottomMenuDivider2Image, show);
  ShowIfPresent(LogoImage, show);
  ShowIfPresent(LogoBackingImage, show);
  ShowIfPresent(PlayButton, show);
  ShowIfPresent(PrizesButton, show);
  ShowIfPresent(AudioToggle, show);
  ShowIfPresent(RateButton, show);
  ShowIfPresent(InfoToggle, false);
  ShowIfPresent(SocialGooglePlayButton, show);
  // The emitter is not a view presenter, so it is switched through its own enabled flag, after a
  // null check since a panel may have none.
  if (auto* particles = Particles.get()) particles->SetEnabled(show);
}

}  // namespace rolvex
