#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// One navigation step: the view it showed and the one that was current before it.
struct ViewMessage {
  engine::Ref<ViewPresenter> nextView;
  engine::Ref<ViewPresenter> previousView;
};

// A navigation stack of views: showing a view hides the current one, going back restores it. Each
// showing is reported to analytics as a screen view under the view's name.
class UIController {
 public:
  using ScreenReporter = std::function<void(const std::string& screenName)>;

  // Reports to the analytics facade unless told otherwise.
  UIController();
  explicit UIController(ScreenReporter reportScreen);

  void NextView(ViewPresenter* next);
  // False when nothing was restored (empty stack, or a first step without a previous view).
  bool PreviousView();
  ViewPresenter* GetCurrentView() const;
  std::size_t Depth() const { return _viewStack.size(); }

 private:
  std::vector<ViewMessage> _viewStack;  // last in, first out
  ScreenReporter reportScreen_;
};

}  // namespace rolvex
