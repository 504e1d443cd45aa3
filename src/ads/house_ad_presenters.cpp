/*
 * Registers the two house-ad presenters under the names that panel files use, tying each reference
 * name to the member it fills.
 */
#include "ads/house_ad_presenters.h"

#include "ads/ad_banner_view_presenter.h"
#include "ads/ad_interstitial_view_presenter.h"
#include "engine/ui/panel.h"
#include "ui/presenters/presenter_registry.h"

namespace rolvex {

void RegisterHouseAdPresenters() {
  RegisterPresenters();
  auto& registry = engine::ui::ComponentRegistry::Get();
  // The banner's name stands for both presenters, as they are registered together. A presenter
  // added below this check is covered by it too.
  if (registry.Find("AdBannerViewPresenter")) return;
  using B = AdBannerViewPresenter;
  // The strings are the lookup keys, separate from the C++ members, so renaming a member must
  // leave its string alone.
  registry.Register<B>("AdBannerViewPresenter")
      .Reference("HeaderImage", &B::HeaderImage)
      .Reference("AdBannerKLVButton", &B::AdBannerKLVButton)
      .Reference("AdBannerGRLButton", &B::AdBannerGRLButton)
      .Reference("AdBannerRXButton", &B::AdBannerRXButton)
      .Reference("AdBannerOmbrikButton", &B::AdBannerOmbrikButton)
      .Reference("AdBannerPXRAButton", &B::AdBannerPXRAButton);
  using I = AdInterstitialViewPresenter;
  registry.Register<I>("AdInterstitialViewPresenter")
      .Reference("BlockerImage", &I::BlockerImage)
      .Reference("CloseButton", &I::CloseButton)
      .Reference("AdButton", &I::AdButton);
}

}  // namespace rolvex
