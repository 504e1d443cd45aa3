#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/input.h"

namespace rolvex {

// Drives the screens from the command line as a player would, one step after the other: a step
// is the name of an element to tap (it waits until the element can be reached), "key:Escape" or
// "key:Return" (a key press), "wait:N" (N frames), "message:Object.Method" (a named callback, as
// the native plugin sends them), or "finish:W" (the game in play played to its end, each ball
// launched with that key once the ramp is clear). Used for screenshots of a given screen and by
// the benchmarks.
class ScriptedInput : public engine::Component {
 public:
  std::vector<std::string> steps;
  int patienceFrames = 900;  // an element not reachable by then is skipped, with an error
  float secondsBetweenLaunches = 0.8f;  // game time, for "finish:"

  void Update() override;
  bool finished() const { return next_ >= steps.size(); }

 private:
  bool Run(const std::string& step);
  bool FinishGame(const std::string& keyName);

  std::size_t next_ = 0;
  int waited_ = 0;
  int waitLeft_ = -1;
  engine::KeyCode heldKey_ = engine::KeyCode::None;
  double nextLaunchAt_ = 0.0;
};

}  // namespace rolvex
