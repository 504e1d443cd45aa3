/*
 * Shows or hides a prize cell's plate and icon box and hides everything else, so each state the
 * cell takes on next starts from the same bare cell.
 */
#include "ui/screens/prizes_list_cell_view_presenter.h"

namespace rolvex {

void PrizesListCellViewPresenter::Show(bool show) {
  _isVisible = show;
  // Remembers a call made before Start, which would otherwise hide a cell its list has already
  // shown.
  _shownBeforeStart = show;
  ShowIfPresent(CellBackgroundImage, show);
  ShowIfPresent(IconBoxImage, show);
  ShowIfPresent(IconButton, false);
  ShowIfPresent(TicketImage, false);
  ShowIfPresent(NumText, false);
  ShowIfPresent(UseButton, false);
  ShowIfPresent(RedeemButton, false);
  ShowIfPresent(SelectedImage, false);
  ShowIfPresent(GPImage, false);
  ShowIfPresent(LockImage, false);
  ShowIfPresent(FreeTicketsImage, false);
  ShowIfPresent(FreeTicketsText, false);
  ShowIfPresent(FreeTicketsButton, false);
}

}  // namespace rolvex
