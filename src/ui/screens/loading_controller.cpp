/*
 * Shows and animates the loading overlay, and gives other code one shared instance to reach it by.
 * ShowLoading restarts the cycle, and Update then moves it on one tick whenever the real-time
 * deadline in _time has passed.
 */
#include "ui/screens/loading_controller.h"

#include <spdlog/spdlog.h>

#include "engine/game_object.h"
#include "engine/time.h"

namespace rolvex {

LoadingController* LoadingController::_instance = nullptr;

LoadingController* LoadingController::instance() { return _instance; }

float LoadingController::Now() { return static_cast<float>(engine::Time::realtimeSinceStartup()); }

void LoadingController::Awake() {
  _instance = this;
  _loadingViewPresenter = engine::Ref<LoadingViewPresenter>(gameObject().GetComponentInChildren<LoadingViewPresenter>(true));
  if (!_loadingViewPresenter) spdlog::warn("The loading overlay has no view presenter");
}

void LoadingController::Start() { _time = Now() + cycleTime; }

void LoadingController::OnDestroy() {
  // Cleared only if it still points here, so destroying an older controller does not drop a newer
  // one.
  if (_instance == this) _instance = nullptr;
}

bool LoadingController::isShowing() const {
  // The view decides when there is one; the flag answers only in its absence.
  if (LoadingViewPresenter* view = _loadingViewPresenter.get()) return view->IsVisible();
  return showing_;
}

void LoadingController::ShowLoading(bool show) {
  // Compared before the flag and the view change, or the log line would never appear.
  if (show != isShowing()) spdlog::debug("Loading overlay {}", show ? "shown" : "hidden");
  showing_ = show;
  LoadingViewPresenter* view = _loadingViewPresenter.get();
  if (view) view->Show(show);
  // The deadline is now, not one cycle ahead, so the first tick comes almost at once; with _index
  // at 0 it lights nothing.
  _time = Now();
  _index = 0;
  if (show && view) {
    for (auto& dot : view->DotImages) {
      if (ImageViewPresenter* image = dot.get()) image->SetAlpha(0.5f);
    }
    if (ImageViewPresenter* arrow = view->DownArrowImage.get()) arrow->SetAlpha(0.5f);
  }
}

void LoadingController::Update() {
  LoadingViewPresenter* view = _loadingViewPresenter.get();
  if (!view) return;
  ImageViewPresenter* arrow = view->DownArrowImage.get();
  // The arrow's visibility gates the whole animation, dots included.
  if (!arrow || !arrow->IsVisible()) return;
  const float now = Now();
  if (!(now > _time)) return;
  const int dots = static_cast<int>(view->DotImages.size());
  for (int i = 0; i < dots && i < _index; ++i) {
    if (ImageViewPresenter* dot = view->DotImages[i].get()) dot->SetAlpha(1.0f);
  }
  if (_index > dots) arrow->SetAlpha(1.0f);
  _index += 1;
  // With 3 dots, the ticks at _index 1, 2 and 3 light one more dot each and those at 4 and 5 light
  // the arrow; the latter raises _index to 6, above 3 + 2, so everything dims again. A cycle is 6
  // ticks, 1.8 seconds at the default 0.3.
  if (_index > dots + 2) {
    _index = 0;
    for (auto& dot : view->DotImages) {
      if (ImageViewPresenter* image = dot.get()) image->SetAlpha(0.5f);
    }
    arrow->SetAlpha(0.5f);
  }
  _time = now + cycleTime;
}

}  // namespace rolvex
