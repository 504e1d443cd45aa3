#pragma once

#include <string>

#include "engine/object.h"
#include "ui/presenters/button_view_presenter.h"
#include "ui/presenters/image_view_presenter.h"
#include "ui/presenters/label_view_presenter.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// The desktop stand-in for the ads SDK's own screens: a full-screen test ad (its kind, ad unit,
// reward countdown and close button) and the top banner strip. Its owner sets what shows.
class TestAdViewPresenter : public ViewPresenter {
 public:
  engine::Ref<ImageViewPresenter> AdImage;  // the full-screen ad with everything on it
  engine::Ref<LabelViewPresenter> KindText;
  engine::Ref<LabelViewPresenter> UnitText;
  engine::Ref<LabelViewPresenter> CountdownText;
  engine::Ref<ButtonViewPresenter> CloseButton;
  engine::Ref<LabelViewPresenter> CloseGlyph;  // drawn on the button only while it has no picture
  engine::Ref<ImageViewPresenter> BannerImage;
  engine::Ref<LabelViewPresenter> BannerText;

  // The full-screen ad.
  void Show(bool show) override;
  void ShowBanner(bool show);
  bool IsBannerVisible() const { return _bannerVisible; }

  void SetAd(const std::string& kind, const std::string& adUnit);
  // Empty hides the countdown line.
  void SetCountdown(const std::string& text);
  void ShowCloseButton(bool show);

 private:
  bool _bannerVisible = false;
};

}  // namespace rolvex
