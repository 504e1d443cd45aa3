#include "ui/screens/fps_counter.h"

#include "engine/time.h"
#include "gameplay/maths.h"

namespace rolvex {

FPSUpdate FPSCounter::onFPSUpdate;
std::int32_t FPSCounter::_framesPerSec = 0;

void FPSCounter::Start() { StartRoutine(Measure()); }

engine::Routine FPSCounter::Measure() {
  for (;;) {
    const std::int64_t framesNoted = engine::Time::frameCount();
    const double realNoted = engine::Time::realtimeSinceStartup();
    co_await engine::WaitForSeconds(frequency);
    const double elapsed = engine::Time::realtimeSinceStartup() - realNoted;
    // No real time can pass between two frames only on a driven clock; keep the last rate then.
    if (elapsed > 0.0) {
      const double rate = static_cast<double>(engine::Time::frameCount() - framesNoted) / elapsed;
      _framesPerSec = MathS::RoundToEven(static_cast<float>(rate));
    }
    onFPSUpdate.Invoke();
  }
}

}  // namespace rolvex
