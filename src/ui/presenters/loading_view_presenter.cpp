#include "ui/presenters/loading_view_presenter.h"

#include "state/edition.h"

namespace rolvex {

void LoadingViewPresenter::Show(bool show) {
  _isVisible = show;
  ShowIfPresent(BackgroundBlackImage, show);
  ShowIfPresent(BackgroundTopBlockerImage, show);
  ShowIfPresent(BackgroundBottomBlockerImage, show);
  const bool classic = Edition::isClassic;
  ShowIfPresent(AnniversaryBackgroundImage, classic ? false : show);
  ShowIfPresent(AnniversaryLogoImage, classic ? false : show);
  ShowIfPresent(ClassicBackgroundImage, classic ? show : false);
  ShowIfPresent(ClassicLogoImage, classic ? show : false);
  if (auto* particles = Particles.get()) particles->SetEnabled(!classic && show);
  ShowIfPresent(LoadingText, show);
  for (auto& dot : DotImages) {
    if (ImageViewPresenter* image = dot.get()) {
      image->SetAlpha(1.0f);
      image->Show(show);
    }
  }
  ShowIfPresent(DownArrowImage, show);
  ShowIfPresent(DeviceImage, show);
}

}  // namespace rolvex
