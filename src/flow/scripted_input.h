#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/input.h"

namespace rolvex {

// Drives the screens from the command line as a player would, one step after the other: a step
// is the name of an element to tap (it waits until the element can be reached), "key:Escape" or
// "key:Return" (a key press), "wait:N" (N frames), or "message:Object.Method" (a named callback, as
// the native plugin sends them). Used for screenshots of a given screen and by the benchmarks.
class ScriptedInput : public engine::Component {
 public:
  std::vector<std::string> steps;
  int patienceFrames = 900;  // an element not reachable by then is skipped, with an error

  void Update() override;
  bool finished() const { return next_ >= steps.size(); }

 private:
  bool Run(const std::string& step);

  std::size_t next_ = 0;
  int waited_ = 0;
  int waitLeft_ = -1;
  engine::KeyCode heldKey_ = engine::KeyCode::None;
};

}  // namespace rolvex
