/*
 * Switches the elements of the pause panel on or off together and records the result in
 * _isVisible. Start calls this with false, so the panel stays hidden until something shows it.
 */
#include "ui/screens/paused_view_presenter.h"

namespace rolvex {

void PausedViewPresenter::Show(bool show) {
  // Set here for the panel as a whole, whichever of its elements are present.
  _isVisible = show;
  ShowIfPresent(BackgroundBlackImage, show);
  ShowIfPresent(BackgroundImage, show);
  ShowIfPresent(HorizontalRuleImage, show);
  ShowIfPresent(TitleImage, show);
  ShowIfPresent(ResumeButton, show);
  ShowIfPresent(PrizesButton, show);
  ShowIfPresent(AudioToggle, show);
  ShowIfPresent(TiltToggle, show);
  ShowIfPresent(SensitivitySliderText, show);
  ShowIfPresent(SensitivitySliderBackgroundImage, show);
  ShowIfPresent(SensitivityScrollBar, show);
  ShowIfPresent(BottomMenuImage, show);
  ShowIfPresent(BottomDividerImage, show);
  ShowIfPresent(MainMenuButton, show);
  ShowIfPresent(RestartButton, show);
}

}  // namespace rolvex
