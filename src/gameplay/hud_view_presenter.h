#pragma once

#include "engine/object.h"
#include "ui/presenters/button_view_presenter.h"
#include "ui/presenters/label_view_presenter.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// The HUD panel: the games-played and pause buttons and the score label. It keeps the look it is
// loaded with; navigation shows and hides it.
class HudViewPresenter : public ViewPresenter {
 public:
  engine::Ref<ButtonViewPresenter> GPButton;
  engine::Ref<ButtonViewPresenter> PauseButton;
  engine::Ref<LabelViewPresenter> ScoreText;

  void Show(bool show) override;
};

}  // namespace rolvex
