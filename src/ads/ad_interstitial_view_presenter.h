#pragma once

#include "engine/object.h"
#include "ui/presenters/button_view_presenter.h"
#include "ui/presenters/image_view_presenter.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// The full-screen house interstitial: a blocker over everything, the promoted title's picture as
// one big button, and a close button. Starts hidden.
class AdInterstitialViewPresenter : public ViewPresenter {
 public:
  engine::Ref<ImageViewPresenter> BlockerImage;
  engine::Ref<ButtonViewPresenter> CloseButton;
  engine::Ref<ButtonViewPresenter> AdButton;

  void Start() override;
  void Show(bool show) override;

 private:
  bool _shownBeforeStart = false;
};

}  // namespace rolvex
