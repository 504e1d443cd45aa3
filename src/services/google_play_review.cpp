/*
 * Runs the platform's rating flow as a routine: it requests a flow, waits for the answer, launches
 * the flow and waits for its end.
 */
#include "services/google_play_review.h"

#include <memory>

#include <spdlog/spdlog.h>

#include "platform/in_app_review.h"
#include "platform/platform.h"

namespace rolvex {

void GooglePlayReview::InAppReview() { StartRoutine(ReviewRoutine()); }

engine::Routine GooglePlayReview::ReviewRoutine() {
  platform::InAppReview* review = platform::Platform::review();
  if (!review) co_return;
  struct Progress {
    bool done = false;
    bool ok = false;
  };
  // Shared with the callback, so the flags still exist if the answer comes after the routine's own
  // frame is gone.
  auto requested = std::make_shared<Progress>();
  review->RequestReviewFlow([requested](bool ok) { requested->done = true, requested->ok = ok; });
  // The routine is suspended here until the callback raises `done`; `ok` has meaning only after
  // that.
  co_await engine::WaitUntil([requested] { return requested->done; });
  if (!requested->ok) {
    spdlog::info("In-app review: the request failed; nothing is shown");
    co_return;
  }
  auto launched = std::make_shared<Progress>();
  review->LaunchReviewFlow([launched] { launched->done = true; });
  co_await engine::WaitUntil([launched] { return launched->done; });
}

}  // namespace rolvex
