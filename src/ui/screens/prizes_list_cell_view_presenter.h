#pragma once

#include "engine/object.h"
#include "ui/presenters/button_view_presenter.h"
#include "ui/presenters/image_view_presenter.h"
#include "ui/presenters/label_view_presenter.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// One cell of a prize list: its plate and icon box, and the elements each state shows.
class PrizesListCellViewPresenter : public ViewPresenter {
 public:
  engine::Ref<ImageViewPresenter> CellBackgroundImage;
  engine::Ref<ImageViewPresenter> IconBoxImage;
  engine::Ref<ButtonViewPresenter> IconButton;
  engine::Ref<ImageViewPresenter> TicketImage;
  engine::Ref<LabelViewPresenter> NumText;
  engine::Ref<ButtonViewPresenter> UseButton;
  engine::Ref<ButtonViewPresenter> RedeemButton;
  engine::Ref<ImageViewPresenter> SelectedImage;
  engine::Ref<ImageViewPresenter> GPImage;
  engine::Ref<ImageViewPresenter> LockImage;
  engine::Ref<ImageViewPresenter> FreeTicketsImage;
  engine::Ref<LabelViewPresenter> FreeTicketsText;
  engine::Ref<ButtonViewPresenter> FreeTicketsButton;

  // Starts hidden, unless its list showed it already in the frame it was made.
  void Start() override {
    if (!_shownBeforeStart) Show(false);
  }
  // Shows or hides the plate and the icon box; every other element is hidden, for the cell's state
  // to show what it needs.
  void Show(bool show) override;

 private:
  bool _shownBeforeStart = false;
};

}  // namespace rolvex
