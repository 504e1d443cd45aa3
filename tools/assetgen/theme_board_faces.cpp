// The face of the target board in a theme's colours: the quilted felt of the common board, dyed
// from the theme's own palette (its room colour for the ground, its accent for the stitching), so
// each table's board belongs to it while the painted hole values still read on it.

#include <algorithm>
#include <cmath>

#include "theme_art.h"
#include "theme_paint.h"

namespace assetgen {

Image PaintBoardFace(const ThemeArt& art) {
  using namespace paint;
  constexpr int n = 512;
  Image img(n, n);
  Field height(n, n);
  // Dark enough under the light-coloured numerals, saturated enough to show the theme.
  const glm::vec3 ground = glm::mix(art.backdrop, art.accent, 0.3f);
  const float lum = glm::dot(ground, glm::vec3(0.3f, 0.59f, 0.11f));
  const glm::vec3 deep = ground * (0.16f / std::max(lum, 0.05f));
  const glm::vec3 light = deep * 1.9f;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
      const float fibre = Hash01(x, y, 451) * 0.5f + NoiseP(u * 128, v * 128, 452, 128, 128) * 0.5f;
      const float cloud = TileFbm(u, v, 453, 4, 4, 4);
      const glm::vec2 d(Fract((u + v) * 4), Fract((u - v) * 4));
      const float seam = std::min({d.x, 1 - d.x, d.y, 1 - d.y});
      const float puff = SmoothStep(0.0f, 0.25f, seam);
      glm::vec3 c = glm::mix(deep, light, 0.45f * cloud + 0.35f * fibre + 0.2f * puff);
      c = glm::mix(c, glm::mix(art.accent, glm::vec3(1.0f), 0.2f), (1 - SmoothStep(0.0f, 0.012f, seam)) * 0.55f);
      height.at(x, y) = puff + fibre * 0.1f;
      img.at(x, y) = glm::vec4(glm::clamp(c, 0.0f, 1.0f), 1.0f);
    }
  Relight(img, height, 4.0f, true);
  return img;
}

}  // namespace assetgen
