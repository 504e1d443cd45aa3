#include "ads/ad_interstitial_view_presenter.h"

namespace rolvex {

void AdInterstitialViewPresenter::Start() {
  // A request that came in the frame the panel was made must not be undone by the initial look.
  if (!_shownBeforeStart) Show(false);
}

void AdInterstitialViewPresenter::Show(bool show) {
  _isVisible = show;
  _shownBeforeStart = show;
  ShowIfPresent(BlockerImage, show);
  ShowIfPresent(CloseButton, show);
  ShowIfPresent(AdButton, show);
}

}  // namespace rolvex
