#pragma once

#include "engine/object.h"
#include "ui/presenters/image_view_presenter.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// The picture of a bonus callout (extra ball, extra tickets, score bonus).
class BonusHudViewPresenter : public ViewPresenter {
 public:
  engine::Ref<ImageViewPresenter> BonusImage;

  void Start() override { Show(false); }
  void Show(bool show) override;
};

// The lettering and logo of the streak and perfect callouts.
class CalloutViewPresenter : public ViewPresenter {
 public:
  engine::Ref<ImageViewPresenter> TextImage;
  engine::Ref<ImageViewPresenter> LogoImage;

  void Start() override { Show(false); }
  void Show(bool show) override;
};

}  // namespace rolvex
