/*
 * Each Show keeps the flag in _isVisible and passes it on to the callout's images.
 */
#include "gameplay/callout_view_presenters.h"

namespace rolvex {

void BonusHudViewPresenter::Show(bool show) {
  _isVisible = show;
  ShowIfPresent(BonusImage, show);
}

void CalloutViewPresenter::Show(bool show) {
  _isVisible = show;
  ShowIfPresent(TextImage, show);
  ShowIfPresent(LogoImage, show);
}

}  // namespace rolvex
