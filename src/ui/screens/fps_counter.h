#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/routine.h"

namespace rolvex {

// Handlers of a new frame-rate measurement; they read FPSCounter::FramesPerSec().
using FPSUpdate = engine::Event<>;

// Measures the frame rate every `frequency` seconds of game time for as long as it exists. The rate
// is frames over real time, so a measurement that spans a stop of game time (a frozen menu) covers
// the whole stop.
class FPSCounter : public engine::Component {
 public:
  static FPSUpdate onFPSUpdate;
  // The last measured rate, frames per second.
  static std::int32_t FramesPerSec() { return _framesPerSec; }

  float frequency = 0.5f;

  void Start() override;

 private:
  engine::Routine Measure();

  static std::int32_t _framesPerSec;
};

}  // namespace rolvex
