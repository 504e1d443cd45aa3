#pragma once

#include <string>

#include "engine/event.h"

namespace rolvex {

// Event argument carrying one number (a scroll bar's value).
struct FloatEventArgs : engine::EventArgs {
  explicit FloatEventArgs(float value = 0.0f) : Value(value) {}
  float Value;
};

// Event argument carrying one text.
struct StringEventArgs : engine::EventArgs {
  explicit StringEventArgs(std::string value = {}) : Value(std::move(value)) {}
  std::string Value;
};

}  // namespace rolvex
