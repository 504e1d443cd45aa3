#pragma once

namespace rolvex {

// The screen's proportions against the 640 x 960 layout reference, set when the application starts.
class ScreenScale {
 public:
  // Computes both factors from a screen of `width` x `height` pixels.
  static void Measure(int width, int height) {
    xScaleFactor = static_cast<float>(width) / 640.0f;
    screenWidthOverHeight = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
  }

  static inline float xScaleFactor = 1.0f;
  static inline float screenWidthOverHeight = 0.0f;
};

}  // namespace rolvex
