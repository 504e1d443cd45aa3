#pragma once

#include "engine/object.h"
#include "ui/presenters/button_view_presenter.h"
#include "ui/presenters/image_view_presenter.h"
#include "ui/presenters/label_view_presenter.h"
#include "ui/presenters/scroll_bar_view_presenter.h"
#include "ui/presenters/toggle_view_presenter.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// The pause panel: resume, the prize room, sound and tilt switches, the swipe sensitivity slider,
// and the way out to the main menu or a new game. All its elements show and hide together.
class PausedViewPresenter : public ViewPresenter {
 public:
  engine::Ref<ImageViewPresenter> BackgroundBlackImage;
  engine::Ref<ImageViewPresenter> BackgroundImage;
  engine::Ref<ImageViewPresenter> HorizontalRuleImage;
  engine::Ref<ImageViewPresenter> TitleImage;
  engine::Ref<ButtonViewPresenter> ResumeButton;
  engine::Ref<ButtonViewPresenter> PrizesButton;
  engine::Ref<ToggleViewPresenter> AudioToggle;
  engine::Ref<ToggleViewPresenter> TiltToggle;
  engine::Ref<LabelViewPresenter> SensitivitySliderText;
  engine::Ref<ImageViewPresenter> SensitivitySliderBackgroundImage;
  engine::Ref<ScrollBarViewPresenter> SensitivityScrollBar;
  engine::Ref<ImageViewPresenter> BottomMenuImage;
  engine::Ref<ImageViewPresenter> BottomDividerImage;
  engine::Ref<ButtonViewPresenter> MainMenuButton;
  engine::Ref<ButtonViewPresenter> RestartButton;

  void Start() override { Show(false); }
  void Show(bool show) override;
};

}  // namespace rolvex
