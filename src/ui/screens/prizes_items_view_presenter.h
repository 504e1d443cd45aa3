#pragma once

#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "ui/presenters/button_view_presenter.h"
#include "ui/presenters/image_view_presenter.h"
#include "ui/presenters/scroll_view_presenter.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// A prize list's screen: its frame, the scrolled column of cells and the way back.
class PrizesItemsViewPresenter : public ViewPresenter {
 public:
  engine::Ref<ImageViewPresenter> BackgroundImage;
  engine::Ref<ImageViewPresenter> BlockerBottomImage;
  engine::Ref<ImageViewPresenter> BlockerTopImage;
  engine::Ref<ImageViewPresenter> BackgroundLogoImage;  // optional
  engine::Ref<ImageViewPresenter> TitleImage;           // optional
  engine::Ref<ScrollViewPresenter> ScrollView;
  engine::Ref<ImageViewPresenter> BottomMenuImage;
  engine::Ref<ImageViewPresenter> DividerImage;
  engine::Ref<ButtonViewPresenter> BackButton;
  engine::Ref<engine::ui::UiParticleEmitter> Particles;  // optional

  void Start() override { Show(false); }
  void Show(bool show) override;
};

}  // namespace rolvex
