#pragma once

#include "engine/object.h"
#include "ui/presenters/button_view_presenter.h"
#include "ui/presenters/image_view_presenter.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// The house banner strip: a header plate and one button per promoted title, of which the rotation
// shows one at a time. Starts shown, with every button hidden.
class AdBannerViewPresenter : public ViewPresenter {
 public:
  engine::Ref<ImageViewPresenter> HeaderImage;
  engine::Ref<ButtonViewPresenter> AdBannerKLVButton;
  engine::Ref<ButtonViewPresenter> AdBannerGRLButton;  // optional, never shown
  engine::Ref<ButtonViewPresenter> AdBannerRXButton;
  engine::Ref<ButtonViewPresenter> AdBannerOmbrikButton;
  engine::Ref<ButtonViewPresenter> AdBannerPXRAButton;

  void Start() override { Show(true); }
  void Show(bool show) override;
};

}  // namespace rolvex
