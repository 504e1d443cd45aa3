#pragma once

#include <functional>

namespace engine {

// Holds a frame rate where the display does not (no vsync, as on a virtual display): after each
// frame it sleeps until that frame's slot on an even schedule is over. A frame that runs a little
// late is made up by shorter sleeps after it; one that runs later than a whole frame restarts the
// schedule from now, so the loop never races through a burst of frames to catch up.
// The clock and the sleep are given, so the pacing can be driven by a test clock.
class FramePacer {
 public:
  using Now = std::function<double()>;           // seconds on a steady clock
  using Sleep = std::function<void(double)>;     // sleeps about that many seconds (never called with < 0)

  FramePacer(Now now, Sleep sleep);
  // The real steady clock and a thread sleep.
  static FramePacer System();

  // Frames per second; 0 or less: no cap (benchmarks run flat out).
  void SetRate(double framesPerSecond);
  double rate() const { return rate_; }
  bool capped() const { return period_ > 0.0; }

  // Called once per frame, after the picture is shown. Returns the seconds it slept.
  double EndFrame();

 private:
  Now now_;
  Sleep sleep_;
  double rate_ = 0.0;
  double period_ = 0.0;
  double deadline_ = 0.0;
  bool started_ = false;
};

}  // namespace engine
