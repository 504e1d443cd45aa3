/*
 * Records whether the loading overlay is wanted and draws nothing itself. The object registers
 * itself in Awake, so instance() is null before that.
 */
#include "ui/loading_controller.h"

#include <spdlog/spdlog.h>

namespace rolvex {

LoadingController* LoadingController::_instance = nullptr;

LoadingController* LoadingController::instance() { return _instance; }

void LoadingController::Awake() { _instance = this; }

void LoadingController::OnDestroy() {
  // A later instance may have taken over the pointer; destroying the older one must not clear it.
  if (_instance == this) _instance = nullptr;
}

void LoadingController::ShowLoading(bool show) {
  if (show != showing_) spdlog::debug("Loading overlay {}", show ? "shown" : "hidden");
  showing_ = show;
}

}  // namespace rolvex
