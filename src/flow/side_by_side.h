#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/routine.h"

namespace rolvex {

// Runs screen controllers' routines side by side, each owned by its controller, and tells when the
// last has ended (finished, failed or stopped with its controller). A scene's panels then load
// together, so it is up after about the frames of its slowest panel rather than of all of them in
// turn. They are started in order, and a step they take in the same frame runs in that order.
class SideBySide {
 public:
  template <class Controller>
  void Start(Controller* controller) {
    if (!controller) return;
    ++*left_;
    controller->StartRoutine(Counted(controller->LoadAssets(), left_));
  }
  engine::WaitCondition AllEnded() const {
    return engine::WaitUntil([left = left_] { return *left == 0; });
  }

 private:
  static engine::Routine Counted(engine::Routine routine, std::shared_ptr<int> left) {
    // Counts down however the routine ends: its frame goes with it.
    struct Ended {
      std::shared_ptr<int> left;
      ~Ended() { --*left; }
    } ended{std::move(left)};
    co_await routine;
  }

  std::shared_ptr<int> left_ = std::make_shared<int>(0);
};

}  // namespace rolvex
