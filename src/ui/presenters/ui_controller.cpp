/*
 * Keeps navigation history as pairs of next and previous view, so that going back needs only the
 * top step. After NextView(A) and NextView(B), PreviousView hides B, shows A and returns true;
 * another call hides A, empties the stack and returns false.
 */
#include "ui/presenters/ui_controller.h"

#include <spdlog/spdlog.h>

#include "online/analytics.h"

namespace rolvex {

UIController::UIController() : UIController([](const std::string& name) { Analytics::TrackScreen(name); }) {}

UIController::UIController(ScreenReporter reportScreen) : reportScreen_(std::move(reportScreen)) {}

void UIController::NextView(ViewPresenter* next) {
  if (!next) {
    spdlog::warn("Navigation to a view that does not exist ignored");
    return;
  }
  // The current view is read before the push; afterwards GetCurrentView would return next itself.
  ViewMessage step{engine::Ref<ViewPresenter>(next), engine::Ref<ViewPresenter>(GetCurrentView())};
  if (reportScreen_) reportScreen_(next->GetName());
  _viewStack.push_back(step);
  // Hiding comes before showing, so navigating to the view already current leaves it visible.
  if (ViewPresenter* previous = step.previousView.get()) previous->Show(false);
  next->Show(true);
}

bool UIController::PreviousView() {
  if (_viewStack.empty()) return false;
  ViewMessage step = _viewStack.back();
  bool restored = false;
  if (ViewPresenter* shown = step.nextView.get()) shown->Show(false);
  if (ViewPresenter* previous = step.previousView.get()) {
    previous->Show(true);
    if (reportScreen_) reportScreen_(previous->GetName());
    restored = true;
  }
  _viewStack.pop_back();
  return restored;
}

ViewPresenter* UIController::GetCurrentView() const {
  return _viewStack.empty() ? nullptr : _viewStack.back().nextView.get();
}

}  // namespace rolvex
