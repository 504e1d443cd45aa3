#pragma once

// Painting helpers shared by the table, effect and HUD pictures: noise with separate periods,
// shapes filled through a colour callback (gradients, bevels), relief lighting from the top,
// blurs for glows, wrapped stamping for seamless tiles and a perspective quad for thumbnails.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "image.h"

namespace assetgen::paint {

constexpr float kPi = 3.14159265f;

inline glm::vec3 Hex(std::uint32_t hex) { return glm::vec3(Rgb(hex)); }
inline float Fract(float x) { return x - std::floor(x); }
inline float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
inline glm::vec4 WithAlpha(glm::vec3 c, float a) { return {c, a}; }

// Value noise and fBm that repeat every `px` cells along x and `py` along y, so a tile can be
// stretched (wood grain, brushed metal) and still be seamless in both directions.
float NoiseP(float x, float y, std::uint32_t seed, int px, int py);
float FbmP(float x, float y, std::uint32_t seed, int octaves, int px, int py);
// Seamless fBm over a unit tile: `cells` lattice cells across each direction.
inline float TileFbm(float u, float v, std::uint32_t seed, int octaves, int cellsU, int cellsV) {
  return FbmP(u * cellsU, v * cellsV, seed, octaves, cellsU, cellsV);
}

// A scalar field the size of a picture, for relief and masks.
struct Field {
  int w = 0, h = 0;
  std::vector<float> v;
  Field() = default;
  Field(int width, int height, float fill = 0.0f) : w(width), h(height), v(static_cast<std::size_t>(width) * height, fill) {}
  float& at(int x, int y) { return v[static_cast<std::size_t>(y) * w + x]; }
  float at(int x, int y) const { return v[static_cast<std::size_t>(y) * w + x]; }
  float Wrapped(int x, int y) const {
    x = ((x % w) + w) % w;
    y = ((y % h) + h) % h;
    return at(x, y);
  }
  float Clamped(int x, int y) const { return at(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)); }
  template <class F>
  void Fill(F&& f) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) at(x, y) = f((x + 0.5f) / w, (y + 0.5f) / h);
  }
};

// Multiplies the colour by diffuse light from the top (slightly from the left) over the relief
// `height` (in pixels of depth per unit), adding a specular glint of strength `gloss`.
void Relight(Image& image, const Field& height, float depth, bool wrap, float gloss = 0.0f, float shininess = 24.0f);
// The picture's own alpha, blurred, as a rounded relief (for lettering and badges).
Field AlphaField(const Image& image, int blurRadius);

// Separable box blur, three passes (close to a Gaussian); `wrap` for tiles.
void Blur(Image& image, int radius, bool wrap = false);
void Blur(Field& field, int radius, bool wrap = false);

// Signed distances (pixels, negative inside).
float SdCircle(glm::vec2 p, glm::vec2 c, float r);
float SdBox(glm::vec2 p, glm::vec2 min, glm::vec2 max, float radius = 0.0f);
float SdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth);
float SdPolygon(glm::vec2 p, const std::vector<glm::vec2>& pts);
float SdEllipse(glm::vec2 p, glm::vec2 c, glm::vec2 radii);  // approximate, fine for fills
std::vector<glm::vec2> StarPoints(glm::vec2 c, int points, float outer, float inner, float rotation = 0.0f);

// Paints the shape `sdf` over the box [min, max], with the colour from `color(p, d)` (d the
// signed distance at p) and anti-aliased coverage.
template <class Sdf, class Color>
void PaintShape(Image& image, glm::vec2 min, glm::vec2 max, Sdf&& sdf, Color&& color) {
  const int x0 = std::max(0, static_cast<int>(std::floor(min.x)) - 2);
  const int y0 = std::max(0, static_cast<int>(std::floor(min.y)) - 2);
  const int x1 = std::min(image.width() - 1, static_cast<int>(std::ceil(max.x)) + 2);
  const int y1 = std::min(image.height() - 1, static_cast<int>(std::ceil(max.y)) + 2);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const glm::vec2 p(x + 0.5f, y + 0.5f);
      const float d = sdf(p);
      const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (coverage > 0.0f) image.Blend(x, y, color(p, d), coverage);
    }
}

// A raised shape: vertical gradient `top` to `bottom` over its box, a bevel `bevel` pixels wide
// lit from the top, and an optional glossy highlight on its upper half.
template <class Sdf>
void BevelShape(Image& image, glm::vec2 min, glm::vec2 max, Sdf&& sdf, glm::vec3 top, glm::vec3 bottom, float bevel,
                float gloss = 0.0f, float alpha = 1.0f) {
  const glm::vec2 light = glm::normalize(glm::vec2(-0.35f, -1.0f));
  PaintShape(image, min, max, sdf, [&](glm::vec2 p, float d) {
    const float t = Clamp01((p.y - min.y) / std::max(1.0f, max.y - min.y));
    glm::vec3 c = glm::mix(top, bottom, t);
    if (bevel > 0.0f && d > -bevel) {
      const float e = 0.75f;
      const glm::vec2 g(sdf(p + glm::vec2(e, 0)) - sdf(p - glm::vec2(e, 0)), sdf(p + glm::vec2(0, e)) - sdf(p - glm::vec2(0, e)));
      const float len = glm::length(g);
      // The outward normal points up on the top rim, which faces the light.
      const float facing = len > 1e-5f ? glm::dot(g / len, light) : 0.0f;
      const float rim = 1.0f - Clamp01(-d / bevel);
      c = glm::clamp(c * (1.0f + facing * 0.55f * rim) + glm::vec3(std::max(0.0f, facing) * 0.18f * rim), 0.0f, 1.0f);
    }
    if (gloss > 0.0f) {
      const glm::vec2 centre((min.x + max.x) * 0.5f, min.y + (max.y - min.y) * 0.28f);
      const glm::vec2 radii((max.x - min.x) * 0.38f, (max.y - min.y) * 0.2f);
      const float e = glm::length((p - centre) / radii);
      c = glm::mix(c, glm::vec3(1.0f), gloss * (1.0f - SmoothStep(0.6f, 1.0f, e)) * (1.0f - t * 0.8f));
    }
    return glm::vec4(c, alpha);
  });
}

// Calls `draw(offset)` for the copies of a stamp at `centre` with reach `radius` that fall on a
// tile of size w x h, so stamps across an edge reappear on the opposite edge.
template <class F>
void Wrapped(int w, int h, glm::vec2 centre, float radius, F&& draw) {
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      const glm::vec2 c = centre + glm::vec2(i * w, j * h);
      if (c.x + radius < 0 || c.y + radius < 0 || c.x - radius > w || c.y - radius > h) continue;
      draw(glm::vec2(i * w, j * h));
    }
}

// A white mask of text (alpha = coverage), grown by `grow` pixels, on a transparent picture.
Image TextMask(int w, int h, const std::string& text, glm::vec2 at, float size, float grow, Font font = Font::Bold);
// Fills a mask's opaque parts with a colour from `color(x, y)` and paints it over `image`.
template <class Color>
void PaintMask(Image& image, const Image& mask, Color&& color, float opacity = 1.0f) {
  for (int y = 0; y < std::min(image.height(), mask.height()); ++y)
    for (int x = 0; x < std::min(image.width(), mask.width()); ++x) {
      const float a = mask.at(x, y).a * opacity;
      if (a > 0.0f) image.Blend(x, y, color(x, y), a);
    }
}
// Largest text size up to `size` whose text (grown by `grow`) fits in `maxWidth` pixels.
float FitTextSize(const std::string& text, float size, float maxWidth, float grow, Font font = Font::Bold);
// Bold lettering: a blurred glow, a dark outline, a vertical gradient fill with relief.
struct Lettering {
  float size = 96.0f;
  glm::vec3 top{1.0f}, bottom{0.8f};
  glm::vec3 outline{0.1f};
  float outlineWidth = 6.0f;
  glm::vec3 glow{1.0f, 0.8f, 0.2f};
  float glowWidth = 14.0f, glowOpacity = 0.8f;
};
void DrawLettering(Image& image, const std::string& text, glm::vec2 at, const Lettering& style);

// Maps `source` (the sub-rectangle [uv0, uv1]) onto the quad a-b-c-d (clockwise from the top
// left) by inverse bilinear mapping, multiplied by `shade`.
void MapQuad(Image& image, const glm::vec2 (&quad)[4], const Image& source, glm::vec2 uv0, glm::vec2 uv1,
             glm::vec3 shade = glm::vec3(1.0f), bool wrap = true);

// A soft radial spot: alpha `alpha` at the centre falling off smoothly to 0 at `radius`.
void SoftSpot(Image& image, glm::vec2 centre, float radius, glm::vec3 color, float alpha, float power = 2.0f);

// Paints the blurred silhouette of what `paintShape` draws, offset, as a shadow under `image`.
void DropShadow(Image& image, const std::function<void(Image&)>& paintShape, glm::vec2 offset, int blur, float opacity);

// Gentle grain so no surface is a flat fill.
void AddGrain(Image& image, std::uint32_t seed, float amount);

}  // namespace assetgen::paint
