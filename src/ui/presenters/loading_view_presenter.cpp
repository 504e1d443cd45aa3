/*
 * Shows or hides the whole loading screen in one call. Shared pictures follow the flag alone,
 * while the Classic and Anniversary ones also depend on Edition::isClassic, read anew on each
 * call. Before showing, it marks sprites to stay on the GPU.
 */
#include "ui/presenters/loading_view_presenter.h"

#include "state/edition.h"

namespace rolvex {

void LoadingViewPresenter::Show(bool show) {
  _isVisible = show;
  // The overlay is the first thing every scene change draws, often long after it was last shown:
  // its pictures stay on the GPU so that frame need not decode them again.
  if (show) {
    // Pointers to the members avoid copying the references. Both editions' pictures are listed
    // whichever is active; BackgroundBlackImage is not, so its sprite is not marked here.
    std::vector<const engine::Ref<ImageViewPresenter>*> images{
        &BackgroundTopBlockerImage, &BackgroundBottomBlockerImage, &AnniversaryBackgroundImage, &AnniversaryLogoImage,
        &ClassicBackgroundImage,    &ClassicLogoImage,             &DownArrowImage,             &DeviceImage};
    for (const auto& dot : DotImages) images.push_back(&dot);
    for (const auto* ref : images) {
      const ImageViewPresenter* presenter = ref->get();
      // An unbound reference, a presenter without an image and an image without a sprite are all
      // skipped. The flag is set on the texture, and hiding the overlay does not clear it.
      if (const engine::ui::Image* image = presenter ? presenter->image() : nullptr; image && image->sprite)
        image->sprite->keepOnGpu = true;
    }
    if (auto* particles = Particles.get(); particles && particles->sprite) particles->sprite->keepOnGpu = true;
  }
  ShowIfPresent(BackgroundBlackImage, show);
  ShowIfPresent(BackgroundTopBlockerImage, show);
  ShowIfPresent(BackgroundBottomBlockerImage, show);
  const bool classic = Edition::isClassic;
  // With isClassic false and show true, the Anniversary pair is shown and the Classic pair hidden;
  // with show false all four are hidden.
  ShowIfPresent(AnniversaryBackgroundImage, classic ? false : show);
  ShowIfPresent(AnniversaryLogoImage, classic ? false : show);
  ShowIfPresent(ClassicBackgroundImage, classic ? show : false);
  ShowIfPresent(ClassicLogoImage, classic ? show : false);
  if (auto* particles = Particles.get()) particles->SetEnabled(!classic && show);
  ShowIfPresent(LoadingText, show);
  for (auto& dot : DotImages) {
    if (ImageViewPresenter* image = dot.get()) {
      // Replaces whatever alpha the dot was left with. Show comes after, so it has the last word
      // on the fade group.
      image->SetAlpha(1.0f);
      image->Show(show);
    }
  }
  ShowIfPresent(DownArrowImage, show);
  ShowIfPresent(DeviceImage, show);
}

}  // namespace rolvex
