#pragma once

// Measurements on generated pictures shared by the asset generator tests.

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "assetgen/image.h"

namespace picture_checks {

inline float Luma(const glm::vec4& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

inline float MeanAbsDiff(const assetgen::Image& a, const assetgen::Image& b) {
  double sum = 0.0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const glm::vec4 d = glm::abs(a.at(x, y) - b.at(x, y));
      sum += (d.r + d.g + d.b + d.a) / 4.0;
    }
  return static_cast<float>(sum / (static_cast<double>(a.width()) * a.height()));
}

// How the step across the wrap-around edge, along x (`horizontal`) or y, compares with the
// strongest lines inside the picture (the third strongest, so one stripe does not set the bar). A
// seamless tile stays at or under about 1 even when its pattern has lines on the edge; a plain
// cut through noise or a pattern that does not repeat stands out at several times more.
inline float SeamRatio(const assetgen::Image& img, bool horizontal) {
  const int n = horizontal ? img.width() : img.height(), m = horizontal ? img.height() : img.width();
  auto px = [&](int along, int across) { return horizontal ? img.at(along, across) : img.at(across, along); };
  auto lineStep = [&](int i, int next) {
    double sum = 0.0;
    for (int j = 0; j < m; ++j) {
      const glm::vec4 d = glm::abs(px(i, j) - px(next, j));
      sum += (d.r + d.g + d.b) / 3.0f;
    }
    return sum / m;
  };
  std::vector<double> inner;
  for (int i = 0; i + 1 < n; ++i) inner.push_back(lineStep(i, i + 1));
  std::sort(inner.begin(), inner.end(), std::greater<>());
  const double bar = std::max(inner[std::min<std::size_t>(2, inner.size() - 1)], 1e-3);
  return static_cast<float>(lineStep(n - 1, 0) / bar);
}

inline float MaxBorderAlpha(const assetgen::Image& img) {
  float a = 0.0f;
  for (int x = 0; x < img.width(); ++x) a = std::max({a, img.at(x, 0).a, img.at(x, img.height() - 1).a});
  for (int y = 0; y < img.height(); ++y) a = std::max({a, img.at(0, y).a, img.at(img.width() - 1, y).a});
  return a;
}

// The largest spread between colour channels over pixels that are at least `minAlpha` opaque.
inline float MaxSaturation(const assetgen::Image& img, float minAlpha) {
  float s = 0.0f;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const glm::vec4& c = img.at(x, y);
      if (c.a >= minAlpha) s = std::max(s, std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}));
    }
  return s;
}

}  // namespace picture_checks
