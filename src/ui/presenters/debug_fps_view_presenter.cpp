/*
 * Forwards the visible flag to the bound frame-rate label.
 */
#include "ui/presenters/debug_fps_view_presenter.h"

namespace rolvex {

void DebugFPSViewPresenter::Show(bool show) {
  _isVisible = show;
  ShowIfPresent(FPSText, show);
}

}  // namespace rolvex
