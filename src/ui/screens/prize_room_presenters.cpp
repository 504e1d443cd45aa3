/*
 * Registers the prize room's component types by name, so that panel files can create them and fill
 * in their members. Each entry ties a text name to a type, then ties field names to the members
 * that receive the references or colours. The strings are the link to the panel data: a C++ member
 * can be renamed freely, but changing its string breaks panels that use the old one.
 */
#include "ui/screens/prize_room_presenters.h"

#include "engine/ui/panel.h"
#include "ui/presenters/presenter_registry.h"
#include "ui/screens/prizes_items_view_presenter.h"
#include "ui/screens/prizes_list_cell_controller.h"
#include "ui/screens/prizes_list_cell_view_presenter.h"
#include "ui/screens/prizes_overlay_controller.h"

namespace rolvex {

void RegisterPrizeRoomPresenters() {
  // The shared presenters are registered first, on each call, ahead of the check below.
  RegisterPresenters();
  auto& registry = engine::ui::ComponentRegistry::Get();
  // One name stands for the whole set: the first call registers all seven names, and a later call
  // finds this one and returns.
  if (registry.Find("PrizesListCellController")) return;
  using I = PrizesItemsViewPresenter;
  // Four names share one type and one field list, so a member added for one of these screens is
  // open to all four.
  for (const char* name : {"PrizesItemsViewPresenter", "PrizesBallsViewPresenter", "PrizesTablesViewPresenter",
                           "PrizesPrizesViewPresenter"}) {
    registry.Register<I>(name)
        .Reference("BackgroundImage", &I::BackgroundImage)
        .Reference("BlockerBottomImage", &I::BlockerBottomImage)
        .Reference("BlockerTopImage", &I::BlockerTopImage)
        .Reference("BackgroundLogoImage", &I::BackgroundLogoImage)
        .Reference("TitleImage", &I::TitleImage)
        .Reference("ScrollView", &I::ScrollView)
        .Reference("BottomMenuImage", &I::BottomMenuImage)
        .Reference("DividerImage", &I::DividerImage)
        .Reference("BackButton", &I::BackButton)
        .Reference("Particles", &I::Particles);
  }
  using V = PrizesListCellViewPresenter;
  registry.Register<V>("PrizesListCellViewPresenter")
      .Reference("CellBackgroundImage", &V::CellBackgroundImage)
      .Reference("IconBoxImage", &V::IconBoxImage)
      .Reference("IconButton", &V::IconButton)
      .Reference("TicketImage", &V::TicketImage)
      .Reference("NumText", &V::NumText)
      .Reference("UseButton", &V::UseButton)
      .Reference("RedeemButton", &V::RedeemButton)
      .Reference("SelectedImage", &V::SelectedImage)
      .Reference("GPImage", &V::GPImage)
      .Reference("LockImage", &V::LockImage)
      .Reference("FreeTicketsImage", &V::FreeTicketsImage)
      .Reference("FreeTicketsText", &V::FreeTicketsText)
      .Reference("FreeTicketsButton", &V::FreeTicketsButton);
  using C = PrizesListCellController;
  // The cell controller takes only colours from the panel; its picture and button references
  // belong to the cell's view presenter above.
  registry.Register<C>("PrizesListCellController")
      .Color("DefaultCellColor", &C::DefaultCellColor)
      .Color("RedeemCellColor", &C::RedeemCellColor)
      .Color("RedeemTextColor", &C::RedeemTextColor)
      .Color("RedeemIconBoxColor", &C::RedeemIconBoxColor)
      .Color("SelectedColor", &C::SelectedColor)
      .Color("LockedCellColor", &C::LockedCellColor)
      .Color("iconHiddenColor", &C::iconHiddenColor);
  using O = PrizesOverlayViewPresenter;
  registry.Register<O>("PrizesOverlayViewPresenter")
      .Reference("PrizeButton", &O::PrizeButton)
      .Reference("IconImage", &O::IconImage);
}

}  // namespace rolvex
