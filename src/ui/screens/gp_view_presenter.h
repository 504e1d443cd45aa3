#pragma once

#include "engine/object.h"
#include "ui/presenters/button_view_presenter.h"
#include "ui/presenters/image_view_presenter.h"
#include "ui/presenters/label_view_presenter.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// The games-played panel, in two modes: the HUD's view (games played, the next milestone and its
// reward) and the reward view at the end of a game that reached a milestone. Showing it shows every
// element but the four titles, of which the controller then shows one.
class GPViewPresenter : public ViewPresenter {
 public:
  engine::Ref<ImageViewPresenter> BackgroundBlackImage;
  engine::Ref<ImageViewPresenter> BackgroundImage;
  engine::Ref<ImageViewPresenter> HorizontalRuleImage;
  engine::Ref<ImageViewPresenter> TitleGamesPlayedImage;
  engine::Ref<ImageViewPresenter> TitleExtraTicketsImage;
  engine::Ref<ImageViewPresenter> TitleNewBallImage;
  engine::Ref<ImageViewPresenter> TitleNewPrizeImage;
  engine::Ref<ButtonViewPresenter> ResumeButton;
  engine::Ref<ImageViewPresenter> LogoImage;
  engine::Ref<ImageViewPresenter> GPImage;
  engine::Ref<ImageViewPresenter> GPBoxImage;
  engine::Ref<LabelViewPresenter> GPDataText;
  engine::Ref<LabelViewPresenter> NextText;
  engine::Ref<ImageViewPresenter> NextBoxImage;
  engine::Ref<LabelViewPresenter> NextDataText;
  engine::Ref<LabelViewPresenter> RewardText;
  engine::Ref<ImageViewPresenter> RewardBoxImage;
  engine::Ref<ImageViewPresenter> RewardIconImage;
  engine::Ref<ImageViewPresenter> RewardTicketIconImage;
  engine::Ref<ImageViewPresenter> RewardLockImage;
  engine::Ref<LabelViewPresenter> NumTicketsData;

  void Start() override { Show(false); }
  void Show(bool show) override;
};

}  // namespace rolvex
