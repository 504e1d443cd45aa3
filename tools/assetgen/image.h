#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace assetgen {

// An RGBA picture in linear 0..1 floats, straight (not premultiplied) alpha, row 0 at the top.
class Image {
 public:
  Image() = default;
  Image(int width, int height, glm::vec4 fill = glm::vec4(0.0f));

  int width() const { return width_; }
  int height() const { return height_; }
  glm::vec4& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const glm::vec4& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  // Wraps around the edges, for seamless tiles and sphere maps.
  const glm::vec4& atWrapped(int x, int y) const;
  // Bilinear sample at (u, v) in 0..1, wrapping.
  glm::vec4 Sample(float u, float v) const;

  // Paints `color` over the pixel with its alpha times `coverage` ("over" compositing).
  void Blend(int x, int y, glm::vec4 color, float coverage = 1.0f);
  // Fills every pixel from a function of its centre in 0..1 coordinates.
  template <class F>
  void Shade(F&& f) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) at(x, y) = f((x + 0.5f) / width_, (y + 0.5f) / height_);
  }
  // Paints `other` over this picture with its top-left corner at (x, y), scaled to w x h pixels.
  void Draw(const Image& other, int x, int y, int w, int h);
  Image Resized(int width, int height) const;

  // Writes an 8-bit sRGB-agnostic PNG (values are stored as given), creating missing folders.
  bool WritePng(const std::filesystem::path& file) const;
  std::vector<std::uint8_t> ToRgba8() const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<glm::vec4> pixels_;
};

// Deterministic noise. `period` > 0 makes the pattern repeat every `period` lattice cells, which
// keeps tiles seamless; lattice coordinates are x and y as given.
float Hash01(int x, int y, std::uint32_t seed);
float ValueNoise(float x, float y, std::uint32_t seed, int period = 0);
float Fbm(float x, float y, std::uint32_t seed, int octaves, int period = 0);
// Distance to the nearest of a jittered grid of points (cells of size 1), for cells and pebbles.
float Voronoi(float x, float y, std::uint32_t seed, int period = 0);

float SmoothStep(float edge0, float edge1, float x);
glm::vec4 Rgb(std::uint32_t hex, float alpha = 1.0f);  // 0xRRGGBB

// Anti-aliased shapes painted with "over" compositing; coordinates in pixels.
void FillCircle(Image& image, glm::vec2 centre, float radius, glm::vec4 color);
void FillRing(Image& image, glm::vec2 centre, float radius, float thickness, glm::vec4 color);
void FillRect(Image& image, glm::vec2 min, glm::vec2 max, glm::vec4 color, float cornerRadius = 0.0f);
void FillPolygon(Image& image, const std::vector<glm::vec2>& points, glm::vec4 color);
void StrokeLine(Image& image, glm::vec2 a, glm::vec2 b, float thickness, glm::vec4 color);

// Text in DejaVu Sans (bold or regular), `size` pixels tall, anchored by `align`:
// 0 = left, 0.5 = centred, 1 = right of x; y is the text's vertical centre.
enum class Font { Regular, Bold };
void DrawText(Image& image, const std::string& text, glm::vec2 at, float size, glm::vec4 color,
              Font font = Font::Bold, float align = 0.5f);
// Same, with an outline of `outline` pixels in `outlineColor` under the text.
void DrawOutlinedText(Image& image, const std::string& text, glm::vec2 at, float size, glm::vec4 color,
                      glm::vec4 outlineColor, float outline, Font font = Font::Bold, float align = 0.5f);

}  // namespace assetgen
