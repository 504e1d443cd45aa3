// The table pieces every theme shares (lane, ramp, target board, rubber), the light maps and the
// prize-room thumbnails of the themes.

#include <cmath>

#include "theme_art.h"
#include "theme_parts.h"

namespace assetgen {

using namespace paint;

Image PaintAlleyLane() {
  constexpr int w = 256, h = 1024;
  // Maple boards run the length of the lane (along v); v = 0 is the far end.
  Image img = theme::Planks(w, h, {.count = 16, .light = Hex(0xf0cf98), .dark = Hex(0xc08850), .vertical = true, .groove = 0.8f,
                                   .depth = 1.0f, .gloss = 0.18f, .seed = 401, .joints = false});
  // Polish: a broad sheen down the middle and darker, worn edges.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
      glm::vec4& c = img.at(x, y);
      const float sheen = std::exp(-std::pow((u - 0.5f) / 0.22f, 2.0f)) * 0.12f;
      const float edge = 1.0f - 0.25f * SmoothStep(0.38f, 0.5f, std::abs(u - 0.5f));
      c = glm::vec4(glm::clamp(glm::vec3(c) * edge + sheen * (0.6f + 0.4f * v), 0.0f, 1.0f), 1.0f);
    }
  // Aiming arrows in a chevron pointing to the far end, the middle one farthest.
  for (int i = -3; i <= 3; ++i) {
    const float x = w * 0.5f + i * 32.0f;
    const float tipY = h * (0.67f + 0.016f * std::abs(i));
    const std::vector<glm::vec2> arrow{{x, tipY}, {x + 7, tipY + 30}, {x - 7, tipY + 30}};
    BevelShape(img, {x - 8, tipY}, {x + 8, tipY + 31}, [&](glm::vec2 p) { return SdPolygon(p, arrow); }, Hex(0x3a2412), Hex(0x1a0e06), 1.5f);
  }
  // Guide dots, then the foul line across the player's end.
  for (int i = -2; i <= 2; ++i) FillCircle(img, {w * 0.5f + i * 40.0f, h * 0.88f}, 3.5f, glm::vec4(Hex(0x2a180a), 1));
  const float foul = h * 0.95f;
  for (int y = static_cast<int>(foul - 5); y <= static_cast<int>(foul + 5); ++y)
    for (int x = 0; x < w; ++x) img.Blend(x, y, glm::vec4(Hex(0x141414), 1.0f), Clamp01(5.5f - std::abs(y + 0.5f - foul)));
  return img;
}

Image PaintRamp() {
  constexpr int n = 256;
  Image img = theme::Planks(n, n, {.count = 8, .light = Hex(0xe8c088), .dark = Hex(0xa87040), .vertical = true, .groove = 1.0f,
                                   .depth = 1.2f, .gloss = 0.3f, .seed = 411, .joints = false});
  // A red racing stripe with white edges up the middle, and a brushed metal lip at the top.
  BevelShape(img, {100, -2}, {156, n + 2.0f}, [&](glm::vec2 p) { return SdBox(p, {104, -4}, {152, n + 4.0f}); }, Hex(0xffffff), Hex(0xd8d8d8), 2);
  BevelShape(img, {108, -2}, {148, n + 2.0f}, [&](glm::vec2 p) { return SdBox(p, {110, -4}, {146, n + 4.0f}); }, Hex(0xe02a2a), Hex(0xa01818), 3);
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < n; ++x) {
      const float brushed = NoiseP(x * 0.8f, y * 0.05f, 412, 205, 2);
      const float t = y / 26.0f;
      const glm::vec3 metal = glm::mix(Hex(0xf2f4f8), Hex(0x7a808a), t) * (0.85f + 0.2f * brushed);
      img.at(x, y) = glm::vec4(y > 23 ? metal * 0.4f : metal, 1.0f);
    }
  return img;
}

Image PaintTargetBoard() {
  constexpr int n = 512;
  Image img(n, n);
  Field height(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
      // Deep blue felt with a quilted diamond stitch; the felt's fibres make the grain.
      const float fibre = Hash01(x, y, 421) * 0.5f + NoiseP(u * 128, v * 128, 422, 128, 128) * 0.5f;
      const float cloud = TileFbm(u, v, 423, 4, 4, 4);
      const glm::vec2 d(Fract((u + v) * 4), Fract((u - v) * 4));
      const float seam = std::min({d.x, 1 - d.x, d.y, 1 - d.y});
      const float puff = SmoothStep(0.0f, 0.25f, seam);
      glm::vec3 c = glm::mix(Hex(0x0c1838), Hex(0x1c3264), 0.45f * cloud + 0.35f * fibre + 0.2f * puff);
      c = glm::mix(c, Hex(0x3a5494), (1 - SmoothStep(0.0f, 0.012f, seam)) * 0.5f);
      height.at(x, y) = puff + fibre * 0.1f;
      img.at(x, y) = glm::vec4(c, 1.0f);
    }
  Relight(img, height, 4.0f, true);
  return img;
}

Image PaintRubber() {
  constexpr int n = 128;
  Image img(n, n);
  Field height(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
      const float ribs = 0.5f + 0.5f * std::cos(v * 2 * kPi * 8);
      const float grain = NoiseP(u * 64, v * 64, 431, 64, 64);
      const float speck = Hash01(x, y, 432) > 0.985f ? 0.25f : 0.0f;
      height.at(x, y) = ribs * 0.6f + grain * 0.2f;
      img.at(x, y) = glm::vec4(glm::vec3(0.09f + 0.05f * grain + speck * 0.5f) * glm::vec3(1.0f, 0.97f, 0.95f), 1.0f);
    }
  Relight(img, height, 3.0f, true, 0.12f, 12.0f);
  return img;
}

Image PaintLightMap(glm::vec3 tint, bool wall) {
  constexpr int n = 256;
  Image img(n, n);
  const glm::vec3 warm = glm::mix(glm::vec3(1.0f), tint, 0.55f);
  img.Shade([&](float u, float v) {
    // The wall is lit from the cabinet at its bottom middle; the floor around the cabinet.
    const glm::vec2 centre = wall ? glm::vec2(0.5f, 0.95f) : glm::vec2(0.5f, 0.4f);
    const glm::vec2 reach = wall ? glm::vec2(0.55f, 0.95f) : glm::vec2(0.55f, 0.6f);
    const float d = glm::length((glm::vec2(u, v) - centre) / reach);
    const float pool = std::pow(Clamp01(1.0f - d * d * 0.85f), 1.4f);
    const float edge = SmoothStep(0.0f, 0.12f, std::min({u, 1 - u, v, 1 - v}));
    const float dither = (Hash01(static_cast<int>(u * n), static_cast<int>(v * n), 441) - 0.5f) / 255.0f;
    const float level = 0.16f + 0.84f * pool * (0.75f + 0.25f * edge) + dither;
    return glm::vec4(glm::clamp(glm::mix(glm::vec3(0.55f, 0.6f, 0.75f), warm, pool) * level, 0.0f, 1.0f), 1.0f);
  });
  return img;
}

Image PaintTableThumbnail(const ThemeArt& art) {
  constexpr int n = 256;
  Image img(n, n, glm::vec4(0.0f));
  const Image cabinet = art.cabinet(), board = art.backboard(), lane = PaintAlleyLane();
  Image room(n, n);
  if (art.wall) {
    const Image wall = art.wall();
    room.Shade([&](float u, float v) { return wall.Sample(u * 1.5f, v * 1.5f) * glm::vec4(glm::vec3(0.55f), 1.0f); });
  } else {
    room.Shade([&](float, float v) { return glm::vec4(art.backdrop * (1.4f - 0.8f * v), 1.0f); });
  }
  // The room, darkening toward the edges, clipped to a rounded tile.
  PaintShape(img, {0, 0}, {n, n}, [&](glm::vec2 p) { return SdBox(p, {4, 4}, {n - 4.0f, n - 4.0f}, 28); }, [&](glm::vec2 p, float) {
    const float vignette = 1.0f - 0.5f * SmoothStep(0.3f, 0.75f, glm::length(p / float(n) - 0.5f));
    return glm::vec4(glm::vec3(room.at(static_cast<int>(p.x), static_cast<int>(p.y))) * vignette, 1.0f);
  });
  // The cabinet in perspective: backboard at the back, lane and side rails toward the player.
  const glm::vec2 boardQuad[4] = {{80, 22}, {176, 22}, {176, 142}, {80, 142}};
  const glm::vec2 laneQuad[4] = {{100, 140}, {156, 140}, {206, 240}, {50, 240}};
  const glm::vec2 leftRail[4] = {{80, 134}, {100, 140}, {50, 240}, {20, 236}};
  const glm::vec2 rightRail[4] = {{156, 140}, {176, 134}, {236, 236}, {206, 240}};
  const glm::vec2 leftSide[4] = {{72, 18}, {80, 22}, {80, 142}, {72, 138}};
  const glm::vec2 rightSide[4] = {{176, 22}, {184, 18}, {184, 138}, {176, 142}};
  MapQuad(img, leftSide, cabinet, {0, 0}, {0.1f, 1}, glm::vec3(0.6f));
  MapQuad(img, rightSide, cabinet, {0, 0}, {0.1f, 1}, glm::vec3(0.6f));
  MapQuad(img, boardQuad, board, {0, 0}, {1, 1}, glm::vec3(1.0f), false);
  MapQuad(img, laneQuad, lane, {0, 0.45f}, {1, 1}, glm::vec3(0.95f), false);
  MapQuad(img, leftRail, cabinet, {0, 0}, {0.3f, 1.2f}, glm::vec3(0.85f));
  MapQuad(img, rightRail, cabinet, {0.5f, 0}, {0.8f, 1.2f}, glm::vec3(0.7f));
  // Balls waiting on the lane.
  for (float x : {112.0f, 128.0f, 144.0f}) {
    const glm::vec2 c(x, 226);
    PaintShape(img, c - 8.0f, c + 8.0f, [&](glm::vec2 p) { return SdCircle(p, c, 7.0f); }, [&](glm::vec2 p, float) {
      const glm::vec2 q = (p - c) / 7.0f;
      const float lit = Clamp01(0.55f - 0.45f * (q.x * 0.5f + q.y));
      return glm::vec4(glm::mix(glm::vec3(0.15f, 0.2f, 0.6f), glm::vec3(1.0f), lit * lit), 1.0f);
    });
  }
  // A glossy rim in the theme's colour.
  BevelShape(img, {0, 0}, {n, n},
             [&](glm::vec2 p) { return std::max(SdBox(p, {2, 2}, {n - 2.0f, n - 2.0f}, 30), -SdBox(p, {12, 12}, {n - 12.0f, n - 12.0f}, 22)); },
             glm::mix(art.accent, glm::vec3(1.0f), 0.25f), art.accent * 0.45f, 6, 0.15f);
  return img;
}

}  // namespace assetgen
