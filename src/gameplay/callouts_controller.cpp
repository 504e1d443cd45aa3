#include "gameplay/callouts_controller.h"

#include "engine/engine.h"

namespace rolvex {

CalloutsController* CalloutsController::Find() { return engine::FindObjectOfType<CalloutsController>(); }

void CalloutsController::Reset() { shown_.clear(); }

}  // namespace rolvex
