#pragma once

#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "ui/presenters/button_view_presenter.h"
#include "ui/presenters/image_view_presenter.h"
#include "ui/presenters/toggle_view_presenter.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// The main menu panel. The info toggle is always hidden by Show: the menu's set-up decides between
// it and the rate button each time the menu shows.
class MainMenuViewPresenter : public ViewPresenter {
 public:
  engine::Ref<ImageViewPresenter> BackgroundImage;
  engine::Ref<ImageViewPresenter> BlockerBottomImage;
  engine::Ref<ImageViewPresenter> BlockerTopImage;
  engine::Ref<ImageViewPresenter> BottomMenuImage;
  engine::Ref<ImageViewPresenter> BottomMenuDivider1Image;
  engine::Ref<ImageViewPresenter> BottomMenuDivider2Image;
  engine::Ref<ImageViewPresenter> LogoImage;
  engine::Ref<ImageViewPresenter> LogoBackingImage;  // optional
  engine::Ref<ButtonViewPresenter> PlayButton;
  engine::Ref<ButtonViewPresenter> PrizesButton;
  engine::Ref<ToggleViewPresenter> AudioToggle;
  engine::Ref<ButtonViewPresenter> RateButton;
  engine::Ref<ToggleViewPresenter> InfoToggle;
  engine::Ref<ButtonViewPresenter> SocialGooglePlayButton;  // optional
  engine::Ref<engine::ui::UiParticleEmitter> Particles;     // optional

  void Show(bool show) override;
};

}  // namespace rolvex
