/*
 * Switches a prize list's screen on or off as a whole, skipping parts the panel lacks. The states
 * of the cells are set separately, by the list controller's ShowListCells.
 */
#include "ui/screens/prizes_items_view_presenter.h"

namespace rolvex {

void PrizesItemsViewPresenter::Show(bool show) {
  _isVisible = show;
  ShowIfPresent(BackgroundImage, show);
  ShowIfPresent(BlockerBottomImage, show);
  ShowIfPresent(BlockerTopImage, show);
  ShowIfPresent(BackgroundLogoImage, show);
  ShowIfPresent(TitleImage, show);
  ShowIfPresent(ScrollView, show);
  ShowIfPresent(BottomMenuImage, show);
  ShowIfPresent(DividerImage, show);
  ShowIfPresent(BackButton, show);
  if (auto* particles = Particles.get()) particles->SetEnabled(show);
}

}  // namespace rolvex
