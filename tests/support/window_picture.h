#pragma once

// Pictures the game writes from a real window on a virtual display, and the measures the window
// tests judge them by.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stb_image.h>

namespace testing_support {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

// The picture as RGB bytes; empty when the file is missing or not a picture.
inline Picture LoadPicture(const std::filesystem::path& file) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
  if (data) {
    p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
  }
  return p;
}

// Standard deviation of the channel values: near 0 for a blank picture.
inline double Spread(const Picture& p) {
  double sum = 0, sq = 0;
  for (unsigned char c : p.rgb) sum += c, sq += static_cast<double>(c) * c;
  const double n = static_cast<double>(p.rgb.size());
  return std::sqrt(std::max(0.0, sq / n - (sum / n) * (sum / n)));
}

// Mean absolute channel difference of two pictures of the same size; 0 when they cannot be compared.
inline double MeanDifference(const Picture& a, const Picture& b) {
  if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 0.0;
  double sum = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
  return sum / static_cast<double>(a.rgb.size());
}

// The share of pixels where some channel differs by more than `by`: a screen that changes only its
// title and figures (the two modes of one panel) changes few pixels, but clearly.
inline double ChangedShare(const Picture& a, const Picture& b, int by = 48) {
  if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 0.0;
  std::size_t changed = 0;
  for (std::size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
    int most = 0;
    for (int k = 0; k < 3; ++k) most = std::max(most, std::abs(static_cast<int>(a.rgb[i + k]) - static_cast<int>(b.rgb[i + k])));
    changed += most > by;
  }
  return static_cast<double>(changed) / static_cast<double>(a.rgb.size() / 3);
}

inline bool HaveVirtualDisplay() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

// The window opens the display's, GL's and the message bus's libraries, whose own allocations a
// sanitizer build would report as leaks of the game at exit; the game's leaks are checked by the
// headless tests.
inline const std::string kVirtualDisplay = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 800x1000x24' ";

}  // namespace testing_support
