/*
 * Turns flat shapes into lit, bevelled art and finished art into cut-out stickers. Piece has a
 * callback draw a shape into its own mask, and PaintPiece blurs that mask into a height field,
 * lights its slopes and blends the result onto the art, so later pieces cover earlier ones. The
 * material functions only fill in a PieceStyle, while Frame places local points in the picture.
 * Outline and Sticker work on the finished art instead, both growing their borders from
 * DistanceToShape.
 */
#include "icon_paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {

// PaintPiece reads only the mask's alpha, so the colour that draw uses has no effect there.
Image MaskOf(int width, int height, const std::function<void(Image&)>& draw) {
  Image mask(width, height);
  draw(mask);
  return mask;
}

namespace {
// Sliding-window mean with the end samples repeated past the edges; its cost per pixel does not
// grow with r. For r = 1 the row 0, 0, 3 has window sums 0, 3, 6 and becomes 0, 1, 2. Results go
// to a second buffer because the window still has to subtract original values.
void BoxPass(std::vector<float>& a, int w, int h, int r, bool horizontal) {
  std::vector<float> out(a.size());
  const int n = horizontal ? w : h, lines = horizontal ? h : w;
  for (int line = 0; line < lines; ++line) {
    auto idx = [&](int i) { return horizontal ? line * w + i : i * w + line; };
    float sum = 0.0f;
    for (int i = -r; i <= r; ++i) sum += a[idx(std::clamp(i, 0, n - 1))];
    for (int i = 0; i < n; ++i) {
      out[idx(i)] = std::max(0.0f, sum / (2 * r + 1));  // running sums may drift just below zero
      sum += a[idx(std::min(i + r + 1, n - 1))] - a[idx(std::max(i - r, 0))];
    }
  }
  a.swap(out);
}

std::vector<float> Alpha(const Image& image) {
  std::vector<float> a(static_cast<std::size_t>(image.width()) * image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) a[static_cast<std::size_t>(y) * image.width() + x] = image.at(x, y).a;
  return a;
}

// Two box rounds per axis give a tent-shaped falloff that reaches 2 * r pixels, smoother than a
// single box. A radius of zero or less returns the input unchanged.
std::vector<float> Blurred(std::vector<float> a, int w, int h, int r) {
  if (r <= 0) return a;
  for (int pass = 0; pass < 2; ++pass) {
    BoxPass(a, w, h, r, true);
    BoxPass(a, w, h, r, false);
  }
  return a;
}
}  // namespace

Image BlurAlpha(const Image& image, int radius) {
  const auto a = Blurred(Alpha(image), image.width(), image.height(), radius);
  Image out = image;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) out.at(x, y).a = a[static_cast<std::size_t>(y) * image.width() + x];
  return out;
}

void PaintPiece(Image& target, const Image& mask, glm::vec3 base, const PieceStyle& style) {
  const int w = mask.width(), h = mask.height();
  const auto cover = Alpha(mask);
  const int r = std::max(1, static_cast<int>(style.bevel * 0.5f));
  const auto height = Blurred(cover, w, h, r);
  int top = h, bottom = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (cover[static_cast<std::size_t>(y) * w + x] > 0.0f) top = std::min(top, y), bottom = std::max(bottom, y);
  // An empty mask leaves top at h and bottom at 0, so there is nothing to paint.
  if (top > bottom) return;
  const glm::vec3 light = glm::normalize(glm::vec3(-0.5f, -0.62f, 0.62f));  // image y points down
  // Halfway between the light and a viewer looking straight on, for the Blinn-Phong highlight.
  const glm::vec3 half = glm::normalize(light + glm::vec3(0, 0, 1));
  // A wider bevel blurs the edge over more pixels and flattens its slope; scaling by bevel makes
  // up for that.
  const float k = style.bevel * style.relief * 1.6f;
  auto at = [&](int x, int y) { return height[static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)]; };
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < w; ++x) {
      const float c = cover[static_cast<std::size_t>(y) * w + x];
      if (c <= 0.0f) continue;
      const float gx = (at(x + 1, y) - at(x - 1, y)) * 0.5f, gy = (at(x, y + 1) - at(x, y - 1)) * 0.5f;
      // The normal leans away from rising height, so upper-left edges face the light and
      // lower-right ones fall dark. Where the height is flat it is (0, 0, 1) and diffuse is about
      // 0.61.
      const glm::vec3 n = glm::normalize(glm::vec3(-gx * k, -gy * k, 1.0f));
      const float diffuse = std::max(0.0f, glm::dot(n, light));
      const float spec = std::pow(std::max(0.0f, glm::dot(n, half)), style.shine) * style.gloss;
      const float t = bottom > top ? static_cast<float>(y - top) / (bottom - top) : 0.0f;
      const float grain = 1.0f + style.grain * (Fbm(x / 3.0f, y / 3.0f, style.seed, 3) - 0.5f) * 2.0f;
      const glm::vec3 albedo = style.color ? style.color(glm::vec2(x + 0.5f, y + 0.5f)) : base;
      // The gradient is neutral 40% of the way down the piece: Metal's 0.45 gives 1.18 at the top
      // and 0.73 at the bottom. The highlight is added untinted, so the sum needs the clamp below.
      glm::vec3 col = albedo * (0.42f + 0.85f * diffuse) * (1.0f + style.gradient * (0.4f - t)) * grain + glm::vec3(spec);
      target.Blend(x, y, glm::vec4(glm::clamp(col, 0.0f, 1.0f), 1.0f), c);
    }
}

// Gives each pixel its distance in pixels to the nearest one with alpha of at least 0.5, and zero
// on the shape itself. If no pixel qualifies, all stay at 1e9.
std::vector<float> DistanceToShape(const Image& image) {
  const int w = image.width(), h = image.height();
  const float inf = 1e9f;
  // Two-pass chamfer distance with nearest-point propagation, close to Euclidean.
  std::vector<glm::vec2> nearest(static_cast<std::size_t>(w) * h, glm::vec2(inf));
  std::vector<float> dist(nearest.size(), inf);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (image.at(x, y).a >= 0.5f) {
        nearest[static_cast<std::size_t>(y) * w + x] = glm::vec2(x, y);
        dist[static_cast<std::size_t>(y) * w + x] = 0.0f;
      }
  auto relax = [&](int x, int y, int dx, int dy) {
    const int nx = x + dx, ny = y + dy;
    if (nx < 0 || ny < 0 || nx >= w || ny >= h) return;
    const glm::vec2 p = nearest[static_cast<std::size_t>(ny) * w + nx];
    if (p.x >= inf) return;
    // Measured afresh from the remembered shape pixel instead of adding up steps, so an offset of
    // (3, 4) gives 5.
    const float d = glm::length(p - glm::vec2(x, y));
    const std::size_t i = static_cast<std::size_t>(y) * w + x;
    if (d < dist[i]) dist[i] = d, nearest[i] = p;
  };
  // This sweep carries distances right and down, and the next one left and up. Each relies on its
  // scan order, since relax reads neighbours already settled in the same sweep.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) relax(x, y, -1, 0), relax(x, y, 0, -1), relax(x, y, -1, -1), relax(x, y, 1, -1);
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) relax(x, y, 1, 0), relax(x, y, 0, 1), relax(x, y, 1, 1), relax(x, y, -1, 1);
  return dist;
}

void Outline(Image& image, float width, glm::vec4 color) {
  const auto dist = DistanceToShape(image);
  Image under(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const float d = dist[static_cast<std::size_t>(y) * image.width() + x];
      // The half pixel softens the rim: for width 3, coverage is 1 at distance 2, 0.5 at 3 and 0
      // at 4.
      const float a = std::clamp(width - d + 0.5f, 0.0f, 1.0f);
      if (a > 0.0f) under.Blend(x, y, color, a);
    }
  under.Draw(image, 0, 0, image.width(), image.height());
  image = under;
}

namespace {

// The art shrunk about the middle of what it paints when it runs closer than `margin` to an edge,
// so the cut-out border and its shadow never meet the picture's edge; otherwise the art unchanged.
Image FitInside(const Image& art, int margin) {
  const int w = art.width(), h = art.height();
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (art.at(x, y).a > 1.0f / 255) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  if (x1 < 0 || (x0 >= margin && y0 >= margin && x1 < w - margin && y1 < h - margin)) return art;
  // The smaller ratio keeps the proportions. Art 250 wide and 200 high in a 256 picture with
  // margin 12 gets 232 / 250 = 0.928.
  const float scale = std::min(static_cast<float>(w - 2 * margin) / (x1 - x0 + 1), static_cast<float>(h - 2 * margin) / (y1 - y0 + 1));
  const int sw = static_cast<int>(w * scale), sh = static_cast<int>(h * scale);
  const float cx = (x0 + x1 + 1) * 0.5f * scale, cy = (y0 + y1 + 1) * 0.5f * scale;
  Image fitted(w, h);
  fitted.Draw(art, static_cast<int>(std::lround(w * 0.5f - cx)), static_cast<int>(std::lround(h * 0.5f - cy)), sw, sh);
  return fitted;
}

}  // namespace

// Builds each pixel from the back: shadow, dark outline reaching 2 pixels past the border, then
// the border. The art goes on last, so the border also shows through its translucent pixels.
Image Sticker(const Image& painted, float border, glm::vec3 borderColor) {
  // Room for the border, its outline and the shadow's offset.
  const Image art = FitInside(painted, static_cast<int>(std::ceil(border)) + 6);
  const int w = art.width(), h = art.height();
  const auto dist = DistanceToShape(art);
  Image shape(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float d = dist[static_cast<std::size_t>(y) * w + x];
      shape.at(x, y) = glm::vec4(1.0f, 1.0f, 1.0f, std::clamp(border + 2.0f - d + 0.5f, 0.0f, 1.0f));
    }
  const Image soft = BlurAlpha(shape, 4);
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Reading 3 left and 5 up moves the shadow right and down. The clamp keeps atWrapped from
      // fetching the opposite edge.
      const glm::vec4& s = soft.atWrapped(std::clamp(x - 3, 0, w - 1), std::clamp(y - 5, 0, h - 1));
      out.at(x, y) = glm::vec4(0.0f, 0.0f, 0.04f, s.a * 0.4f);
      const float d = dist[static_cast<std::size_t>(y) * w + x];
      out.Blend(x, y, glm::vec4(0.12f, 0.1f, 0.14f, 1.0f), std::clamp(border + 2.0f - d + 0.5f, 0.0f, 1.0f));
      // The border itself is lightly shaded so it reads as a thick cut-out edge.
      const float shade = 1.0f - 0.12f * static_cast<float>(y) / h;
      out.Blend(x, y, glm::vec4(borderColor * shade, 1.0f), std::clamp(border - d + 0.5f, 0.0f, 1.0f));
    }
  out.Draw(art, 0, 0, w, h);
  return out;
}

}  // namespace assetgen

namespace assetgen {

// Rotates, scales, then moves to origin. With y pointing down, a positive angle turns clockwise on
// screen.
glm::vec2 Frame::operator()(float x, float y) const {
  const float c = std::cos(angle), s = std::sin(angle);
  return origin + glm::vec2(x * c - y * s, x * s + y * c) * scale;
}

std::vector<glm::vec2> Frame::operator()(const std::vector<glm::vec2>& pts) const {
  std::vector<glm::vec2> out;
  out.reserve(pts.size());
  for (auto p : pts) out.push_back((*this)(p));
  return out;
}

void Piece(Image& art, const std::function<void(Image&)>& draw, glm::vec3 colour, const PieceStyle& style) {
  PaintPiece(art, MaskOf(art.width(), art.height(), draw), colour, style);
}

PieceStyle Metal(float bevel) {
  PieceStyle s;
  s.bevel = bevel;
  s.gloss = 0.85f;
  s.shine = 36.0f;
  s.grain = 0.03f;
  s.gradient = 0.45f;
  return s;
}

PieceStyle Wood(glm::vec3 light, glm::vec3 dark, const Frame& along, std::uint32_t seed) {
  PieceStyle s;
  s.bevel = 6.0f;
  s.gloss = 0.25f;
  s.grain = 0.04f;
  s.seed = seed;
  const float c = std::cos(along.angle), sn = std::sin(along.angle);
  s.color = [=](glm::vec2 p) {
    const glm::vec2 q = p - along.origin;
    const float x = q.x * c + q.y * sn, y = -q.x * sn + q.y * c;  // along, across
    // Noise is stretched 40 to 3 along the frame's axis, so streaks run lengthwise. The
    // coordinates are pixels, not frame units, so scale does not change the grain.
    const float g = Fbm(x / 40.0f, y / 3.0f, seed, 3);
    return glm::mix(light, dark, SmoothStep(0.35f, 0.75f, g));
  };
  return s;
}

PieceStyle Cloth(float bevel) {
  PieceStyle s;
  s.bevel = bevel;
  s.gloss = 0.08f;
  s.shine = 10.0f;
  s.grain = 0.12f;
  return s;
}

PieceStyle Plastic(float bevel) {
  PieceStyle s;
  s.bevel = bevel;
  s.gloss = 0.6f;
  s.shine = 24.0f;
  s.grain = 0.02f;
  return s;
}

// The first point is not repeated at the end, so callers that stroke the outline must close it
// themselves.
std::vector<glm::vec2> Ellipse(glm::vec2 centre, glm::vec2 radii, float rotation, int segments) {
  std::vector<glm::vec2> pts;
  const float c = std::cos(rotation), s = std::sin(rotation);
  for (int i = 0; i < segments; ++i) {
    const float a = 2.0f * 3.14159265f * i / segments;
    const glm::vec2 p(std::cos(a) * radii.x, std::sin(a) * radii.y);
    pts.push_back(centre + glm::vec2(p.x * c - p.y * s, p.x * s + p.y * c));
  }
  return pts;
}

}  // namespace assetgen
