/*
 * Shows or hides the strip's header and hides every title button either way, leaving
 * AdBannerController to reveal the current one.
 */
#include "ads/ad_banner_view_presenter.h"

namespace rolvex {

void AdBannerViewPresenter::Show(bool show) {
  _isVisible = show;
  ShowIfPresent(HeaderImage, show);
  ShowIfPresent(AdBannerKLVButton, false);
  ShowIfPresent(AdBannerGRLButton, false);
  ShowIfPresent(AdBannerRXButton, false);
  ShowIfPresent(AdBannerOmbrikButton, false);
  ShowIfPresent(AdBannerPXRAButton, false);
}

}  // namespace rolvex
