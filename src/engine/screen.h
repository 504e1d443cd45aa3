#pragma once

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// Pixel size and safe area of the screen the game draws to (origin bottom-left).
struct ScreenState {
  int width = 640;
  int height = 960;
  Rect safeArea{0, 0, 640, 960};
  float dpi = 160.0f;
};

class Screen {
 public:
  static int width();
  static int height();
  static Rect safeArea();
  static float dpi();
};

}  // namespace engine
