#pragma once

#include <functional>
#include <memory>

namespace engine {

// Progress of work the engine finishes over later frames (scene loads, resource loads).
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : progress_; }
  void SetProgress(float p) { progress_ = p; }
  // Called by the engine on the main thread once the work is complete.
  void Complete() {
    if (done_) return;
    done_ = true;
    if (completed_) {
      auto cb = std::move(completed_);
      cb();
    }
  }
  // Runs at once when already done.
  void OnCompleted(std::function<void()> cb) {
    if (done_) {
      cb();
    } else {
      completed_ = std::move(cb);
    }
  }

 private:
  bool done_ = false;
  float progress_ = 0.0f;
  std::function<void()> completed_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
