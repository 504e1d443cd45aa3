#include <vector>

#include <gtest/gtest.h>

#include "engine/frame_pacer.h"

namespace {

// A driven clock: frames take the time the test gives them, sleeps advance it exactly.
struct DrivenClock {
  double now = 100.0;
  std::vector<double> sleeps;
  std::vector<double> frameStarts;

  engine::FramePacer Pacer(double fps) {
    engine::FramePacer pacer([this] { return now; },
                             [this](double s) {
                               sleeps.push_back(s);
                               now += s;
                             });
    pacer.SetRate(fps);
    return pacer;
  }
  // Runs frames of the given lengths through the pacer.
  void Run(engine::FramePacer& pacer, const std::vector<double>& work) {
    for (double w : work) {
      frameStarts.push_back(now);
      now += w;
      pacer.EndFrame();
    }
  }
  double Gap(std::size_t frame) const { return frameStarts[frame + 1] - frameStarts[frame]; }
};

constexpr double kPeriod = 1.0 / 60.0;

TEST(FramePacer, SleepsTheRestOfEachFrame) {
  DrivenClock clock;
  auto pacer = clock.Pacer(60);
  clock.Run(pacer, std::vector<double>(30, 0.004));
  for (std::size_t i = 1; i + 1 < clock.frameStarts.size(); ++i) EXPECT_NEAR(clock.Gap(i), kPeriod, 1e-9) << i;
  for (double s : clock.sleeps) EXPECT_NEAR(s, kPeriod - 0.004, 1e-9);
}

TEST(FramePacer, NeverSleepsANegativeTimeAndRunsFlatOutWhenUncapped) {
  struct Case {
    double fps, work;
    bool sleeps;
  };
  for (const Case c : {Case{60, 0.030, false}, Case{60, kPeriod, false}, Case{0, 0.001, false}, Case{30, 0.001, true}}) {
    DrivenClock clock;
    auto pacer = clock.Pacer(c.fps);
    clock.Run(pacer, std::vector<double>(20, c.work));
    for (double s : clock.sleeps) EXPECT_GT(s, 0.0) << c.fps << " fps, frames of " << c.work;
    EXPECT_EQ(!clock.sleeps.empty(), c.sleeps) << c.fps << " fps, frames of " << c.work;
  }
}

TEST(FramePacer, ASlightlyLateFrameIsMadeUpAndTheAverageRateHolds) {
  DrivenClock clock;
  auto pacer = clock.Pacer(60);
  std::vector<double> work(61, 0.005);
  work[10] = 0.025;  // half a frame over its slot
  clock.Run(pacer, work);
  // 60 slots after the first frame end exactly one second later.
  EXPECT_NEAR(clock.now - (clock.frameStarts[1]), 60 * kPeriod, 1e-9);
  EXPECT_LT(clock.Gap(11), kPeriod);  // the frame after it starts on its own slot's schedule
}

TEST(FramePacer, ALongFrameRestartsTheScheduleWithoutABurst) {
  DrivenClock clock;
  auto pacer = clock.Pacer(60);
  std::vector<double> work(40, 0.002);
  work[20] = 0.25;  // fifteen frames' worth
  clock.Run(pacer, work);
  for (std::size_t i = 21; i + 1 < clock.frameStarts.size(); ++i)
    EXPECT_NEAR(clock.Gap(i), kPeriod, 1e-9) << "frame " << i << " after the long one";
}

TEST(FramePacer, ANewRateStartsANewSchedule) {
  DrivenClock clock;
  auto pacer = clock.Pacer(60);
  clock.Run(pacer, std::vector<double>(5, 0.001));
  pacer.SetRate(30);
  clock.now += 1.0;  // a pause between the two rates is not made up
  clock.frameStarts.clear();
  clock.Run(pacer, std::vector<double>(5, 0.001));
  for (std::size_t i = 1; i + 1 < clock.frameStarts.size(); ++i) EXPECT_NEAR(clock.Gap(i), 1.0 / 30, 1e-9);
}

}  // namespace
