/*
 * Paints shapes, noise and text on grids of float pixels and stores them as PNG files. A shape is
 * a function giving the distance from a pixel centre to its edge; FillSdf turns that into coverage
 * and Blend lays down the colour. Text ends in Blend too, with distances taken from the glyphs.
 * The noise depends on nothing but its arguments, so threads may call it in any order. The loaded
 * fonts are the one shared state; an Image has no lock and needs a single owner while it is
 * painted.
 */
#include "image.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include <stb_image_write.h>
#include <stb_truetype.h>

namespace assetgen {

Image::Image(int width, int height, glm::vec4 fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

// The remainder keeps its sign in C++, so -1 in a width of 256 stays -1 and becomes 255 after the
// correction. The picture must not be empty, as a remainder by zero is undefined.
const glm::vec4& Image::atWrapped(int x, int y) const {
  x %= width_;
  y %= height_;
  if (x < 0) x += width_;
  if (y < 0) y += height_;
  return at(x, y);
}

glm::vec4 Image::Sample(float u, float v) const {
  // The half pixel shift puts samples on pixel centres: u = (x + 0.5) / width returns pixel x
  // unmixed, while u = 0 mixes the last and first columns equally.
  const float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - x0, ty = fy - y0;
  const glm::vec4 a = glm::mix(atWrapped(x0, y0), atWrapped(x0 + 1, y0), tx);
  const glm::vec4 b = glm::mix(atWrapped(x0, y0 + 1), atWrapped(x0 + 1, y0 + 1), tx);
  return glm::mix(a, b, ty);
}

void Image::Blend(int x, int y, glm::vec4 color, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
  if (a <= 0.0f) return;
  glm::vec4& d = at(x, y);
  // Colours are stored unmultiplied, so they are weighted by alpha and divided by the new alpha
  // again. White at half coverage over opaque black gives grey 0.5 with alpha 1; over an empty
  // pixel it stays white with alpha 0.5.
  const float outA = a + d.a * (1.0f - a);
  if (outA <= 0.0f) {
    d = glm::vec4(0.0f);
    return;
  }
  const glm::vec3 rgb = (glm::vec3(color) * a + glm::vec3(d) * d.a * (1.0f - a)) / outA;
  d = glm::vec4(rgb, outA);
}

void Image::Draw(const Image& other, int x, int y, int w, int h) {
  if (other.width_ == 0 || w <= 0 || h <= 0) return;
  const Image scaled = (w == other.width_ && h == other.height_) ? other : other.Resized(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const glm::vec4& c = scaled.at(i, j);
      Blend(x + i, y + j, c);
    }
}

Image Image::Resized(int width, int height) const {
  // Box filter when shrinking (the contact sheet and icons), bilinear when growing.
  Image out(width, height);
  const float sx = static_cast<float>(width_) / width, sy = static_cast<float>(height_) / height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (sx <= 1.0f && sy <= 1.0f) {
        out.at(x, y) = Sample((x + 0.5f) / width, (y + 0.5f) / height);
        continue;
      }
      // Source pixels under one output pixel: going from 256 to 100 wide, x = 1 covers pixels 2 to
      // 4. The minimum of one pixel matters when this axis grows while the other shrinks.
      const int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
      const int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
      glm::vec4 sum(0.0f);
      float weight = 0.0f;
      for (int j = y0; j < std::min(y1, height_); ++j)
        for (int i = x0; i < std::min(x1, width_); ++i) {
          const glm::vec4& c = at(i, j);
          // Weighting by alpha keeps the colour of transparent pixels out of the average: one
          // opaque red and one empty pixel give pure red at alpha 0.5.
          sum += glm::vec4(glm::vec3(c) * c.a, c.a);
          weight += 1.0f;
        }
      if (weight > 0.0f && sum.a > 0.0f) out.at(x, y) = glm::vec4(glm::vec3(sum) / sum.a, sum.a / weight);
    }
  return out;
}

std::vector<std::uint8_t> Image::ToRgba8() const {
  std::vector<std::uint8_t> bytes(pixels_.size() * 4);
  for (std::size_t i = 0; i < pixels_.size(); ++i)
    for (int c = 0; c < 4; ++c)
      bytes[i * 4 + c] = static_cast<std::uint8_t>(std::lround(std::clamp(pixels_[i][c], 0.0f, 1.0f) * 255.0f));
  return bytes;
}

bool Image::WritePng(const std::filesystem::path& file) const {
  std::error_code ec;
  // An error here is not tested, because opening the file then fails and the result is false
  // anyway.
  std::filesystem::create_directories(file.parent_path(), ec);
  const auto bytes = ToRgba8();
  std::string png;
  const int written = stbi_write_png_to_func(
      [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
      &png, width_, height_, 4, bytes.data(), width_ * 4);
  if (!written) return false;
  // Written beside and renamed, so a reader never sees half a file.
  const auto tmp = file.string() + ".tmp";
  bool ok = false;
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    ok = static_cast<bool>(out);
  }
  if (ok) std::filesystem::rename(tmp, file, ec);
  return ok && !ec;
}

float Hash01(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^
                    seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // The low 24 bits divided by 2^24 fit a float exactly, so the result is at least 0 and never
  // reaches 1.
  return (h & 0xffffffu) / static_cast<float>(0x1000000);
}

namespace {
int Wrap(int v, int period) {
  if (period <= 0) return v;
  v %= period;
  return v < 0 ? v + period : v;
}
}  // namespace

float ValueNoise(float x, float y, std::uint32_t seed, int period) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float tx = x - x0, ty = y - y0;
  // Easing the fractions flattens the slope at cell borders, which hides the grid. Only the
  // corners are wrapped: with period 4 the cell at 3 blends corners 3 and 0, and so meets the cell
  // at 0.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float a = Hash01(Wrap(x0, period), Wrap(y0, period), seed);
  const float b = Hash01(Wrap(x0 + 1, period), Wrap(y0, period), seed);
  const float c = Hash01(Wrap(x0, period), Wrap(y0 + 1, period), seed);
  const float d = Hash01(Wrap(x0 + 1, period), Wrap(y0 + 1, period), seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fbm(float x, float y, std::uint32_t seed, int octaves, int period) {
  float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    sum += ValueNoise(x, y, seed + static_cast<std::uint32_t>(o) * 101u, period) * amplitude;
    total += amplitude;
    amplitude *= 0.5f;
    x *= 2.0f;
    y *= 2.0f;
    // The coordinates double with each octave, so the period must double as well to repeat over
    // the same width. Three octaves weigh 0.5, 0.25 and 0.125, and dividing by their total of
    // 0.875 brings the sum back to 0..1; at least one octave is needed.
    if (period > 0) period *= 2;
  }
  return sum / total;
}

float Voronoi(float x, float y, std::uint32_t seed, int period) {
  const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  float best = 10.0f;
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      const int gx = cx + i, gy = cy + j;
      // The jitter is looked up by wrapped cell but added to the unwrapped one, so distances stay
      // right across the seam of a repeating tile.
      const float px = gx + Hash01(Wrap(gx, period), Wrap(gy, period), seed);
      const float py = gy + Hash01(Wrap(gx, period), Wrap(gy, period), seed + 7u);
      best = std::min(best, std::hypot(px - x, py - y));
    }
  return best;
}

float SmoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

glm::vec4 Rgb(std::uint32_t hex, float alpha) {
  return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, alpha};
}

namespace {
// Paints a shape given by a signed distance (pixels, negative inside) over its bounding box.
template <class Sdf>
void FillSdf(Image& image, glm::vec2 min, glm::vec2 max, glm::vec4 color, Sdf&& sdf) {
  const int x0 = std::max(0, static_cast<int>(std::floor(min.x)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(min.y)) - 1);
  const int x1 = std::min(image.width() - 1, static_cast<int>(std::ceil(max.x)) + 1);
  const int y1 = std::min(image.height() - 1, static_cast<int>(std::ceil(max.y)) + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float d = sdf(glm::vec2(x + 0.5f, y + 0.5f));
      // A pixel centre on the edge gets half coverage, one half a pixel inside gets full coverage
      // and one half a pixel outside gets none.
      const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (coverage > 0.0f) image.Blend(x, y, color, coverage);
    }
}
}  // namespace

void FillCircle(Image& image, glm::vec2 c, float r, glm::vec4 color) {
  FillSdf(image, c - r, c + r, color, [&](glm::vec2 p) { return glm::length(p - c) - r; });
}

void FillRing(Image& image, glm::vec2 c, float r, float t, glm::vec4 color) {
  FillSdf(image, c - r - t, c + r + t, color, [&](glm::vec2 p) { return std::abs(glm::length(p - c) - r) - t * 0.5f; });
}

void FillRect(Image& image, glm::vec2 min, glm::vec2 max, glm::vec4 color, float radius) {
  const glm::vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
  FillSdf(image, min, max, color, [&](glm::vec2 p) {
    // The length below measures the distance outside, the other term the depth inside. For a 20 by
    // 10 box with radius 2, the centre gives q = (-8, -3) and so -3 - 2 = -5, five pixels deep.
    // The radius should not exceed half the shorter side.
    const glm::vec2 q = glm::abs(p - centre) - half + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  });
}

void FillPolygon(Image& image, const std::vector<glm::vec2>& pts, glm::vec4 color) {
  if (pts.size() < 3) return;
  glm::vec2 min = pts[0], max = pts[0];
  for (auto p : pts) min = glm::min(min, p), max = glm::max(max, p);
  FillSdf(image, min, max, color, [&](glm::vec2 p) {
    float d = glm::dot(p - pts[0], p - pts[0]);
    float s = 1.0f;
    // j trails i and starts at the last point, so the outline closes itself.
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i, ++i) {
      const glm::vec2 e = pts[j] - pts[i], w = p - pts[i];
      const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
      d = std::min(d, glm::dot(b, b));
      // Each edge crossing flips the sign, so the direction of the points does not matter and
      // doubly covered areas count as outside. An edge includes its smaller y and excludes its
      // larger one, so a corner shared by two edges is not counted twice.
      const bool c1 = p.y >= pts[i].y, c2 = p.y < pts[j].y, c3 = e.x * w.y > e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  });
}

void StrokeLine(Image& image, glm::vec2 a, glm::vec2 b, float t, glm::vec4 color) {
  FillSdf(image, glm::min(a, b) - t, glm::max(a, b) + t, color, [&](glm::vec2 p) {
    const glm::vec2 pa = p - a, ba = b - a;
    // Clamping h to the segment rounds both ends. The tiny floor prevents 0 / 0 when a equals b,
    // which then paints a dot t wide.
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - t * 0.5f;
  });
}

namespace {
// info points into data, so a copy of this struct would still read the bytes of the first one;
// LoadFont hands it out by unique_ptr.
struct LoadedFont {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  bool ok = false;
};

std::unique_ptr<LoadedFont> LoadFont(const char* file) {
  auto font = std::make_unique<LoadedFont>();
  std::ifstream in(file, std::ios::binary);
  font->data.assign(std::istreambuf_iterator<char>(in), {});
  // A missing file leaves data empty and ok false; text in that font is then skipped without an
  // error.
  font->ok = !font->data.empty() && stbtt_InitFont(&font->info, font->data.data(), 0) != 0;
  return font;
}

// Pictures are made on several threads at once; function-local statics load each font once safely.
const LoadedFont& GetFont(Font font) {
  if (font == Font::Bold) {
    static const auto bold = LoadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    return *bold;
  }
  static const auto regular = LoadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return *regular;
}

// Decodes UTF-8 into code points; bad bytes become '?'.
std::vector<int> CodePoints(const std::string& s) {
  std::vector<int> out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // Bytes C3 A9 give (3 << 6) | 0x29 = 233. Four-byte sequences are not decoded, so each of
    // their bytes becomes a '?'.
    int cp = '?', len = 1;
    if (c < 0x80) cp = c;
    else if ((c >> 5) == 6 && i + 1 < s.size()) cp = ((c & 0x1f) << 6) | (s[i + 1] & 0x3f), len = 2;
    else if ((c >> 4) == 14 && i + 2 < s.size()) cp = ((c & 0x0f) << 12) | ((s[i + 1] & 0x3f) << 6) | (s[i + 2] & 0x3f), len = 3;
    out.push_back(cp);
    i += len;
  }
  return out;
}

// Paints text as coverage, optionally grown by `grow` pixels (for outlines), via the glyph SDFs.
void PaintText(Image& image, const std::string& text, glm::vec2 at, float size, glm::vec4 color, Font font,
               float align, float grow) {
  const LoadedFont& f = GetFont(font);
  if (!f.ok || text.empty()) return;
  const float scale = stbtt_ScaleForPixelHeight(&f.info, size);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
  const auto cps = CodePoints(text);
  float width = 0.0f;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f.info, cps[i], &advance, &lsb);
    width += advance * scale;
    if (i + 1 < cps.size()) width += stbtt_GetCodepointKernAdvance(&f.info, cps[i], cps[i + 1]) * scale;
  }
  float penX = at.x - width * align;
  // descent is negative: with 15 pixels up and 5 down, the baseline sits 5 below at.y and the text
  // spans 10 either way.
  const float baseline = at.y + (ascent + descent) * 0.5f * scale;
  // Room for the growth plus the soft edge. A grow of 6 gives a pad of 9 and, below, a scale of
  // 16, whose field reaches 8 pixels out.
  const int pad = static_cast<int>(std::ceil(grow)) + 3;
  // The distance field saturates onEdge / pixelDistScale pixels outside a glyph, so the scale
  // shrinks for wide outlines; otherwise the whole glyph box would be covered.
  const float onEdge = 128.0f, pixelDistScale = std::min(32.0f, onEdge / (grow + 2.0f));
  for (std::size_t i = 0; i < cps.size(); ++i) {
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetCodepointSDF(&f.info, scale, cps[i], pad, static_cast<unsigned char>(onEdge), pixelDistScale, &w, &h,
                              &xoff, &yoff);
    if (sdf) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const float dist = (sdf[y * w + x] - onEdge) / pixelDistScale;  // pixels, positive inside
          const float coverage = std::clamp(dist + grow + 0.5f, 0.0f, 1.0f);
          if (coverage > 0.0f)
            image.Blend(static_cast<int>(std::lround(penX)) + xoff + x, static_cast<int>(std::lround(baseline)) + yoff + y,
                        color, coverage);
        }
      stbtt_FreeSDF(sdf, nullptr);
    }
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f.info, cps[i], &advance, &lsb);
    // penX keeps its fraction; only the painting rounds, so errors do not add up along the text.
    penX += advance * scale;
    if (i + 1 < cps.size()) penX += stbtt_GetCodepointKernAdvance(&f.info, cps[i], cps[i + 1]) * scale;
  }
}
}  // namespace

void DrawText(Image& image, const std::string& text, glm::vec2 at, float size, glm::vec4 color, Font font,
              float align) {
  PaintText(image, text, at, size, color, font, align, 0.0f);
}

void DrawOutlinedText(Image& image, const std::string& text, glm::vec2 at, float size, glm::vec4 color,
                      glm::vec4 outlineColor, float outline, Font font, float align) {
  // All outlines go down before the first fill, so no letter is covered by its neighbour's
  // outline.
  PaintText(image, text, at, size, outlineColor, font, align, outline);
  PaintText(image, text, at, size, color, font, align, 0.0f);
}

}  // namespace assetgen
