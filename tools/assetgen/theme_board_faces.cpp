// The face of the target board in a theme: the theme's own cabinet picture, its motif carried onto
// the board, sunk dark under the quilted felt of the common board so that the painted hole values
// and the lit rims still read on it. Each table's board thus wears its theme, not only its colour.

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
  const Image motif = art.cabinet ? art.cabinet() : Image(n, n, glm::vec4(art.backdrop, 1.0f));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
      const float fibre = Hash01(x, y, 451) * 0.5f + NoiseP(u * 128, v * 128, 452, 128, 128) * 0.5f;
      const glm::vec2 d(Fract((u + v) * 4), Fract((u - v) * 4));
      const float seam = std::min({d.x, 1 - d.x, d.y, 1 - d.y});
      const float puff = SmoothStep(0.0f, 0.25f, seam);
      // The theme's picture, brought to a dark, even level: its pattern and colours stay, its
      // brightest parts no longer compete with the numerals.
      const glm::vec3 m = glm::vec3(motif.Sample(u, v));
      const float lum = glm::dot(m, glm::vec3(0.3f, 0.59f, 0.11f));
      glm::vec3 c = m * (0.10f + 0.22f * lum) / std::max(lum, 0.04f);
      c *= 0.78f + 0.22f * puff + 0.12f * (fibre - 0.5f);
      // The stitching of the quilt in the theme's accent.
      c = glm::mix(c, glm::mix(art.accent, glm::vec3(1.0f), 0.2f), (1 - SmoothStep(0.0f, 0.012f, seam)) * 0.45f);
      height.at(x, y) = puff + fibre * 0.1f;
      img.at(x, y) = glm::vec4(glm::clamp(c, 0.0f, 1.0f), 1.0f);
    }
  Relight(img, height, 4.0f, true);
  return img;
}

}  // namespace assetgen
