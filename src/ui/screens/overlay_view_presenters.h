#pragma once

#include "engine/object.h"
#include "ui/presenters/button_view_presenter.h"
#include "ui/presenters/image_view_presenter.h"
#include "ui/presenters/label_view_presenter.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// The main menu's info overlay: the version and three links.
class InfoOverlayViewPresenter : public ViewPresenter {
 public:
  engine::Ref<ImageViewPresenter> BlockerImage;
  engine::Ref<ImageViewPresenter> BackgroundImage;
  engine::Ref<LabelViewPresenter> TitleText;
  engine::Ref<LabelViewPresenter> VersionText;
  engine::Ref<ImageViewPresenter> LineImage;
  engine::Ref<ButtonViewPresenter> FanPageButton;
  engine::Ref<ButtonViewPresenter> MoreGamesButton;
  engine::Ref<ButtonViewPresenter> WebsiteButton;

  void Show(bool show) override;
};

// The yes/no confirmation over the prize room; its message is set in the panel.
class AreYouSureOverlayViewPresenter : public ViewPresenter {
 public:
  engine::Ref<ImageViewPresenter> BlockerImage;
  engine::Ref<ImageViewPresenter> BackgroundImage;
  engine::Ref<ButtonViewPresenter> YesButton;
  engine::Ref<ButtonViewPresenter> NoButton;
  engine::Ref<LabelViewPresenter> MessageText;

  void Show(bool show) override;
};

}  // namespace rolvex
