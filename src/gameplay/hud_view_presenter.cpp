/*
 * Passes one visibility flag on to both buttons and the score label.
 */
#include "gameplay/hud_view_presenter.h"

namespace rolvex {

void HudViewPresenter::Show(bool show) {
  _isVisible = show;
  ShowIfPresent(GPButton, show);
  ShowIfPresent(PauseButton, show);
  ShowIfPresent(ScoreText, show);
}

}  // namespace rolvex
