#pragma once

#include "engine/object.h"
#include "ui/presenters/button_view_presenter.h"
#include "ui/presenters/image_view_presenter.h"
#include "ui/presenters/label_view_presenter.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// The game-over panel: the game's score, the high score, the tickets won and the new total, and
// the buttons to play again, leave for the main menu, watch a video for free tickets, and visit the
// social and game-service pages. Everything shows and hides together; the game-services button is
// optional.
class GameOverViewPresenter : public ViewPresenter {
 public:
  engine::Ref<ImageViewPresenter> BackgroundBlackImage;
  engine::Ref<ImageViewPresenter> BackgroundImage;
  engine::Ref<ImageViewPresenter> HorizontalRuleImage;
  engine::Ref<ImageViewPresenter> TitleImage;
  engine::Ref<ImageViewPresenter> LogoImage;
  engine::Ref<LabelViewPresenter> ScoreText;
  engine::Ref<ImageViewPresenter> ScoreBoxImage;
  engine::Ref<LabelViewPresenter> ScoreDataText;
  engine::Ref<LabelViewPresenter> HighScoreText;
  engine::Ref<ImageViewPresenter> HighScoreBoxImage;
  engine::Ref<LabelViewPresenter> HighScoreDataText;
  engine::Ref<LabelViewPresenter> TicketsText;
  engine::Ref<ImageViewPresenter> TicketsBoxImage;
  engine::Ref<LabelViewPresenter> TicketsDataText;
  engine::Ref<LabelViewPresenter> TotalTicketsText;
  engine::Ref<ImageViewPresenter> TotalTicketsBoxImage;
  engine::Ref<LabelViewPresenter> TotalTicketsDataText;
  engine::Ref<ButtonViewPresenter> FacebookButton;
  engine::Ref<ButtonViewPresenter> GooglePlayButton;
  engine::Ref<ButtonViewPresenter> FreeTicketsButton;
  engine::Ref<ImageViewPresenter> BottomMenuImage;
  engine::Ref<ImageViewPresenter> BottomDividerImage;
  engine::Ref<ButtonViewPresenter> MainMenuButton;
  engine::Ref<ButtonViewPresenter> RestartButton;

  void Start() override { Show(false); }
  void Show(bool show) override;
};

}  // namespace rolvex
