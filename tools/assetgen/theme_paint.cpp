/*
 * Pixel-level painting on in-memory pictures, built in layers from a few primitives. Periodic
 * lattice noise supplies texture, signed distances give shapes their edges, and blurred alpha or
 * height fields become slopes that the relief lighting shades. The lettering, shadow and
 * text-fitting code combines these: it renders a mask or silhouette on a scratch picture, blurs or
 * lights it there, then composites it onto the target. Nothing is kept between calls, so the
 * result depends on the arguments and on the order in which the caller paints.
 */
#include "theme_paint.h"

namespace assetgen::paint {

namespace {
// The % operator keeps the sign of v, so a negative remainder is shifted up: -1 with period 4
// gives 3. A period of zero or less turns wrapping off.
int WrapIndex(int v, int period) {
  if (period <= 0) return v;
  v %= period;
  return v < 0 ? v + period : v;
}
}  // namespace

float NoiseP(float x, float y, std::uint32_t seed, int px, int py) {
  // floor comes before the cast because a plain cast rounds toward zero and would fold the cells
  // on either side of 0 together.
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float tx = x - x0, ty = y - y0;
  // The smoothstep fade has zero slope at both ends, which hides creases along cell borders.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  // Both corners are wrapped separately, so the last cell blends back into the first: with px = 4
  // and x = 3.5 the corners are columns 3 and 0.
  const int xa = WrapIndex(x0, px), xb = WrapIndex(x0 + 1, px);
  const int ya = WrapIndex(y0, py), yb = WrapIndex(y0 + 1, py);
  const float a = Hash01(xa, ya, seed), b = Hash01(xb, ya, seed);
  const float c = Hash01(xa, yb, seed), d = Hash01(xb, yb, seed);
  const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

// Each octave halves the amplitude and doubles the frequency. Dividing by the amplitude sum keeps
// the range of a single octave; three octaves add up to 0.875. At least one octave is needed, as
// that sum is the divisor.
float FbmP(float x, float y, std::uint32_t seed, int octaves, int px, int py) {
  float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    sum += NoiseP(x, y, seed + static_cast<std::uint32_t>(o) * 131u, px, py) * amplitude;
    total += amplitude;
    amplitude *= 0.5f;
    x *= 2.0f;
    y *= 2.0f;
    // The periods double along with the coordinates, otherwise the finer octaves would no longer
    // repeat at the tile's edge.
    px *= 2;
    py *= 2;
  }
  return sum / total;
}

void Relight(Image& image, const Field& height, float depth, bool wrap, float gloss, float shininess) {
  const glm::vec3 light = glm::normalize(glm::vec3(-0.35f, -0.8f, 0.9f));  // image y grows downward
  const glm::vec3 halfway = glm::normalize(light + glm::vec3(0, 0, 1));
  // Diffuse light is divided by what a level surface receives, so flat areas keep their colour
  // when gloss is 0. Slopes facing the light reach about 1.3 times the colour, and those turned
  // away drop to 0.25.
  const float flat = light.z;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      auto h = [&](int i, int j) { return wrap ? height.Wrapped(i, j) : height.Clamped(i, j); };
      // Central differences give the slope. Height that rises down the picture tilts the normal up
      // toward the light and brightens the pixel. The field needs the picture's dimensions, since
      // both share x and y.
      const float dx = (h(x + 1, y) - h(x - 1, y)) * 0.5f * depth;
      const float dy = (h(x, y + 1) - h(x, y - 1)) * 0.5f * depth;
      const glm::vec3 n = glm::normalize(glm::vec3(-dx, -dy, 1.0f));
      const float diffuse = std::max(0.0f, glm::dot(n, light)) / flat;
      glm::vec4& c = image.at(x, y);
      glm::vec3 rgb = glm::vec3(c) * (0.25f + 0.75f * diffuse);
      // The glint is added rather than multiplied, so it shows on dark colours too. Level areas
      // also gain some, about 0.16 of gloss at shininess 24.
      if (gloss > 0.0f) rgb += glm::vec3(gloss * std::pow(std::max(0.0f, glm::dot(n, halfway)), shininess));
      c = glm::vec4(glm::clamp(rgb, 0.0f, 1.0f), c.a);
    }
}

Field AlphaField(const Image& image, int blurRadius) {
  Field f(image.width(), image.height());
  for (int y = 0; y < f.h; ++y)
    for (int x = 0; x < f.w; ++x) f.at(x, y) = image.at(x, y).a;
  Blur(f, blurRadius, false);
  return f;
}

namespace {
// One box pass along a row or column of `n` values with stride `stride`.
template <class T>
void BoxPass(T* data, int n, int stride, int r, bool wrap, std::vector<T>& tmp) {
  // The line is copied first because the window still needs original values after their places in
  // data are overwritten.
  tmp.resize(n);
  for (int i = 0; i < n; ++i) tmp[i] = data[i * stride];
  auto get = [&](int i) -> T {
    if (wrap) return tmp[((i % n) + n) % n];
    return tmp[std::clamp(i, 0, n - 1)];
  };
  T sum = T(0);
  for (int i = -r; i <= r; ++i) sum += get(i);
  const float inv = 1.0f / (2 * r + 1);
  for (int i = 0; i < n; ++i) {
    data[i * stride] = sum * inv;
    // The sum slides instead of being rebuilt, so the cost does not grow with the radius. With r =
    // 1, moving on from i adds i + 2 and drops i - 1.
    sum += get(i + r + 1) - get(i - r);
  }
}
}  // namespace

void Blur(Field& f, int radius, bool wrap) {
  if (radius <= 0 || f.w == 0) return;
  std::vector<float> tmp;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < f.h; ++y) BoxPass(&f.v[static_cast<std::size_t>(y) * f.w], f.w, 1, radius, wrap, tmp);
    // Columns use the row width as stride. Three passes spread a value up to three times the
    // radius.
    for (int x = 0; x < f.w; ++x) BoxPass(&f.v[x], f.h, f.w, radius, wrap, tmp);
  }
}

void Blur(Image& image, int radius, bool wrap) {
  if (radius <= 0 || image.width() == 0) return;
  // Colours are blurred premultiplied, so transparent pixels do not darken the edges.
  const int w = image.width(), h = image.height();
  std::vector<glm::vec4> px(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const glm::vec4 c = image.at(x, y);
      px[static_cast<std::size_t>(y) * w + x] = glm::vec4(glm::vec3(c) * c.a, c.a);
    }
  std::vector<glm::vec4> tmp;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) BoxPass(&px[static_cast<std::size_t>(y) * w], w, 1, radius, wrap, tmp);
    for (int x = 0; x < w; ++x) BoxPass(&px[x], h, w, radius, wrap, tmp);
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const glm::vec4 c = px[static_cast<std::size_t>(y) * w + x];
      // Colour is divided by alpha again to undo the premultiplying. Almost empty pixels become
      // clear black, which avoids dividing by zero.
      image.at(x, y) = c.a > 1e-6f ? glm::vec4(glm::vec3(c) / c.a, c.a) : glm::vec4(0.0f);
    }
}

float SdCircle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

float SdBox(glm::vec2 p, glm::vec2 min, glm::vec2 max, float radius) {
  const glm::vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
  // The box is shrunk by the corner radius, which is subtracted again at the end to round the
  // corners. For a square box from 0 to 10 with radius 0, the point (13, 14) gives q = (3, 4) and
  // distance 5, while the centre gives -5.
  const glm::vec2 q = glm::abs(p - centre) - half + radius;
  return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float SdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
  const glm::vec2 pa = p - a, ba = b - a;
  // t is the nearest point along the segment, held to its ends, so the caps are round. The lower
  // bound on the divisor lets a segment of zero length act as a disc.
  const float t = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
  return glm::length(pa - ba * t) - halfWidth;
}

// Keeps the smallest squared distance to an edge and takes one root at the end. The list must not
// be empty, and neighbouring points must differ because the squared edge length is a divisor.
float SdPolygon(glm::vec2 p, const std::vector<glm::vec2>& pts) {
  float d = glm::dot(p - pts[0], p - pts[0]);
  float s = 1.0f;
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i, ++i) {
    const glm::vec2 e = pts[j] - pts[i], w = p - pts[i];
    const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // The sign flips at each edge crossed level with p, so either winding works. Pairing >= with <
    // counts a vertex at exactly p.y once.
    const bool c1 = p.y >= pts[i].y, c2 = p.y < pts[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float SdEllipse(glm::vec2 p, glm::vec2 c, glm::vec2 radii) {
  const glm::vec2 q = (p - c) / radii;
  const float k = glm::length(q);
  // Zero falls exactly on the outline, but distances shrink along the longer axis: with radii 10
  // and 5, a point 20 out along x gives 5 instead of 10.
  return (k - 1.0f) * std::min(radii.x, radii.y);
}

std::vector<glm::vec2> StarPoints(glm::vec2 c, int points, float outer, float inner, float rotation) {
  std::vector<glm::vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    // Starts straight up, as y grows downward, and alternates outer and inner corners; five points
    // make ten corners 36 degrees apart.
    const float a = rotation - kPi * 0.5f + i * kPi / points;
    const float r = (i % 2) ? inner : outer;
    pts.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * r);
  }
  return pts;
}

Image TextMask(int w, int h, const std::string& text, glm::vec2 at, float size, float grow, Font font) {
  Image mask(w, h, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  if (grow > 0.0f)
    DrawOutlinedText(mask, text, at, size, glm::vec4(1.0f), glm::vec4(1.0f), grow, font);
  else
    DrawText(mask, text, at, size, glm::vec4(1.0f), font);
  return mask;
}

// Measures the text by rendering it, then scales once in proportion: 600 pixels wide at size 96
// with a limit of 300 gives 48. If nothing is drawn the width comes out negative and the size is
// returned unchanged.
float FitTextSize(const std::string& text, float size, float maxWidth, float grow, Font font) {
  const int probeW = 2048, probeH = static_cast<int>(size * 1.6f);
  const Image probe = TextMask(probeW, probeH, text, {probeW * 0.5f, probeH * 0.5f}, size, grow, font);
  int minX = probeW, maxX = -1;
  for (int y = 0; y < probeH; ++y)
    for (int x = 0; x < probeW; ++x)
      if (probe.at(x, y).a > 0.05f) minX = std::min(minX, x), maxX = std::max(maxX, x);
  const float width = static_cast<float>(maxX - minX + 1);
  return width > maxWidth ? size * maxWidth / width : size;
}

void DrawLettering(Image& image, const std::string& text, glm::vec2 at, const Lettering& s) {
  const int w = image.width(), h = image.height();
  if (s.glowOpacity > 0.0f) {
    // The glow mask is grown past the outline so that it still shows once the outline covers its
    // middle. The default style grows it by 11.6 pixels and blurs it with radius 7.
    Image glow = TextMask(w, h, text, at, s.size, s.outlineWidth + s.glowWidth * 0.4f);
    Blur(glow, static_cast<int>(s.glowWidth * 0.5f));
    PaintMask(image, glow, [&](int, int) { return glm::vec4(s.glow, 1.0f); }, s.glowOpacity);
  }
  const Image outline = TextMask(w, h, text, at, s.size, s.outlineWidth);
  // Outline and fill each get their own layer, so the relief lighting cannot alter the picture
  // behind the letters.
  Image outlineLayer(w, h, glm::vec4(0.0f));
  PaintMask(outlineLayer, outline, [&](int, int) { return glm::vec4(s.outline, 1.0f); });
  Relight(outlineLayer, AlphaField(outline, 2), 6.0f, false);
  image.Draw(outlineLayer, 0, 0, w, h);

  const Image fill = TextMask(w, h, text, at, s.size, 0.0f);
  // The gradient follows the letter size, not the picture: size 96 at y = 100 runs from 56.8 to
  // 133.6.
  const float top = at.y - s.size * 0.45f, span = s.size * 0.8f;
  Image fillLayer(w, h, glm::vec4(0.0f));
  PaintMask(fillLayer, fill, [&](int, int y) {
    const float t = Clamp01((y - top) / span);
    return glm::vec4(glm::mix(s.top, s.bottom, t), 1.0f);
  });
  // Thin strokes of small text would turn dark under a deep relief, so it follows the size.
  Relight(fillLayer, AlphaField(fill, std::max(1, static_cast<int>(s.size / 40))), std::clamp(s.size * 0.08f, 2.0f, 10.0f), false, 0.35f, 30.0f);
  // A bright band across the upper half reads as gloss on the letters.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      glm::vec4& c = fillLayer.at(x, y);
      if (c.a <= 0.0f) continue;
      const float t = (y - top) / span;
      if (t > 0.05f && t < 0.42f) c = glm::vec4(glm::mix(glm::vec3(c), glm::vec3(1.0f), 0.22f), c.a);
    }
  image.Draw(fillLayer, 0, 0, w, h);
}

void MapQuad(Image& image, const glm::vec2 (&q)[4], const Image& source, glm::vec2 uv0, glm::vec2 uv1, glm::vec3 shade,
             bool wrap) {
  glm::vec2 min = q[0], max = q[0];
  for (const auto& p : q) min = glm::min(min, p), max = glm::max(max, p);
  auto cross = [](glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; };
  // Inverse bilinear: p = a + (b-a)s + (d-a)t + (a-b+c-d)st.
  const glm::vec2 e = q[1] - q[0], f = q[3] - q[0], g = q[0] - q[1] + q[2] - q[3];
  const std::vector<glm::vec2> poly{q[0], q[1], q[2], q[3]};
  PaintShape(image, min, max, [&](glm::vec2 p) { return SdPolygon(p, poly); }, [&](glm::vec2 p, float) {
    const glm::vec2 hpt = p - q[0];
    // Crossing both sides with e + g*t removes s and leaves k2*t*t + k1*t + k0 = 0. For the quad
    // (100,140), (156,140), (206,240), (50,240) and p = (128,190), the terms are 10000, 600 and
    // -2800, giving t = 0.5 and then s = 53 / 106 = 0.5.
    const float k2 = cross(g, f), k1 = cross(e, f) + cross(hpt, g), k0 = cross(hpt, e);
    float t;
    // When the left and right sides are parallel k2 vanishes, and the quadratic formula would
    // divide by zero.
    if (std::abs(k2) < 1e-4f) t = -k0 / k1;
    else {
      const float disc = std::max(0.0f, k1 * k1 - 4 * k0 * k2);
      t = (-k1 + std::sqrt(disc)) / (2 * k2);
      // Takes the other root when the first lies off the quad; the small tolerance allows for edge
      // pixels whose centres fall just outside.
      if (t < -0.01f || t > 1.01f) t = (-k1 - std::sqrt(disc)) / (2 * k2);
    }
    const glm::vec2 den = e + g * t;
    // Divides by the larger component, since the other may be zero, as it is when the top and
    // bottom are level.
    const float s = std::abs(den.x) > std::abs(den.y) ? (hpt.x - f.x * t) / den.x : (hpt.y - f.y * t) / den.y;
    const glm::vec2 uv = glm::mix(uv0, uv1, glm::vec2(Clamp01(s), Clamp01(t)));
    // With wrap off, uv is held to 0..1 at the source's edges; with it on, coordinates beyond 1
    // reach Sample unchanged.
    glm::vec4 c = wrap ? source.Sample(uv.x, uv.y) : source.Sample(Clamp01(uv.x), Clamp01(uv.y));
    return glm::vec4(glm::vec3(c) * shade, c.a);
  });
}

void SoftSpot(Image& image, glm::vec2 centre, float radius, glm::vec3 color, float alpha, float power) {
  const int x0 = std::max(0, static_cast<int>(centre.x - radius)), x1 = std::min(image.width() - 1, static_cast<int>(centre.x + radius));
  const int y0 = std::max(0, static_cast<int>(centre.y - radius)), y1 = std::min(image.height() - 1, static_cast<int>(centre.y + radius));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - centre) / radius;
      // Beyond the radius the base of the power would turn negative. Halfway out with power 2,
      // alpha is 0.75 squared, or 0.56 of the centre's.
      if (d >= 1.0f) continue;
      image.Blend(x, y, glm::vec4(color, alpha * std::pow(1.0f - d * d, power)));
    }
}

// paintShape draws at the shape's final position, without the offset, and only its alpha is used.
// The shadow lands on what the image already holds, so the shape itself must be painted
// afterwards.
void DropShadow(Image& image, const std::function<void(Image&)>& paintShape, glm::vec2 offset, int blur, float opacity) {
  Image shadow(image.width(), image.height(), glm::vec4(0.0f));
  paintShape(shadow);
  for (int y = 0; y < shadow.height(); ++y)
    for (int x = 0; x < shadow.width(); ++x) shadow.at(x, y) = glm::vec4(0, 0, 0, shadow.at(x, y).a * opacity);
  Blur(shadow, blur);
  // Fractions of the offset are cut off, so 3.7 moves the shadow by 3 pixels.
  image.Draw(shadow, static_cast<int>(offset.x), static_cast<int>(offset.y), image.width(), image.height());
}

void AddGrain(Image& image, std::uint32_t seed, float amount) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      glm::vec4& c = image.at(x, y);
      // Grain scales the colour, so black stays black: a hash of 0.75 with amount 0.1 gives a
      // factor of 1.05. The same seed repeats the same pattern.
      const float n = (Hash01(x, y, seed) - 0.5f) * 2.0f * amount;
      c = glm::vec4(glm::clamp(glm::vec3(c) * (1.0f + n), 0.0f, 1.0f), c.a);
    }
}

}  // namespace assetgen::paint
