#include "engine/frame_pacer.h"

#include <chrono>
#include <thread>
#include <utility>

namespace engine {

FramePacer::FramePacer(Now now, Sleep sleep) : now_(std::move(now)), sleep_(std::move(sleep)) {}

FramePacer FramePacer::System() {
  using Clock = std::chrono::steady_clock;
  return FramePacer([] { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); },
                    [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); });
}

void FramePacer::SetRate(double framesPerSecond) {
  rate_ = framesPerSecond > 0.0 ? framesPerSecond : 0.0;
  period_ = rate_ > 0.0 ? 1.0 / rate_ : 0.0;
  started_ = false;
}

double FramePacer::EndFrame() {
  if (period_ <= 0.0) return 0.0;
  const double now = now_();
  if (!started_) {
    // When the first frame began is unknown: the schedule starts as it ends.
    started_ = true;
    deadline_ = now;
    return 0.0;
  }
  deadline_ += period_;
  // Late by a whole frame or more: those slots are gone, and running the frames of the missed
  // ones back to back would be a burst. The schedule starts again from this frame.
  if (now - deadline_ >= period_) {
    deadline_ = now;
    return 0.0;
  }
  const double wait = deadline_ - now;
  if (wait <= 0.0) return 0.0;
  sleep_(wait);
  return wait;
}

}  // namespace engine
