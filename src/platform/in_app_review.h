#pragma once

#include <functional>

namespace platform {

// The platform's in-app review service: first a review flow is requested, then it is launched;
// whether a dialog really appears is the platform's decision.
class InAppReview {
 public:
  virtual ~InAppReview() = default;
  // Calls `done` later with true when a flow can be launched.
  virtual void RequestReviewFlow(std::function<void(bool ok)> done) = 0;
  // Launches the flow obtained last; calls `done` when it is over.
  virtual void LaunchReviewFlow(std::function<void()> done) = 0;
};

}  // namespace platform
