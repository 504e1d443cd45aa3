/*
 * Turns a texture name into a finished ball picture and holds the geometry and stroke helpers the
 * design painters share. The first lookup runs the six family functions to fill one table;
 * MakeBallTexture then calls the painter found there or makes a marbled ball from the name.
 * FindNearest and TangentAt serve patterns built around points on the sphere, while ApplyDecals
 * lays flat drawings over a painted texture. Fixed characters and seeded glyphs both go through
 * Brush, which takes strokes in a unit box and scales them to pixels.
 */
#include <algorithm>
#include <cmath>

#include "ball_designs.h"

namespace assetgen {

const BallDesigns& AllBallDesigns() {
  // Filled once, on the first call, and kept until the program ends, so references to it stay
  // valid.
  static const BallDesigns designs = [] {
    BallDesigns d;
    AddSpaceDesigns(d);
    AddClassicDesigns(d);
    AddNatureDesigns(d);
    AddZombieDesigns(d);
    AddNinjaDesigns(d);
    AddPirateDesigns(d);
    return d;
  }();
  return designs;
}

Image MakeBallTexture(const std::string& fileName) {
  const auto& designs = AllBallDesigns();
  if (auto it = designs.find(fileName); it != designs.end()) return it->second();
  std::uint32_t seed = 2166136261u;
  // The cast to unsigned char stops bytes above 127 from being sign-extended, so a name gives the
  // same seed, and so the same ball, whether plain char is signed or not.
  for (char c : fileName) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
  const glm::vec3 a(Hash01(1, 2, seed), Hash01(3, 4, seed), Hash01(5, 6, seed));
  return PaintSphere([&](glm::vec3 d, float, float) {
    const float m = Fbm3(d * 2.5f + Fbm3(d * 2.0f, seed, 3) * 2.0f, seed + 1, 5);
    // Both shades come from the one colour: a channel of 0.5 gives 0.175 in the dark parts and 0.8
    // in the light ones.
    return Opaque(Mix3(a * 0.35f, glm::vec3(0.95f) - a * 0.3f, SmoothStep(0.35f, 0.65f, m)));
  });
}

Tangent TangentAt(glm::vec3 dir) {
  glm::vec3 east = glm::cross(glm::vec3(0, 1, 0), dir);
  // At the poles the cross product shrinks to zero and normalising it would divide by zero, so +x
  // stands in.
  east = glm::length(east) < 1e-4f ? glm::vec3(1, 0, 0) : glm::normalize(east);
  return {east, glm::cross(dir, east)};
}

// Compares cosines, where larger means nearer, and turns just the two winners into angles. All
// vectors must have unit length. With a single point `second` stays 0 and its distance comes out
// as pi.
Nearest FindNearest(const std::vector<glm::vec3>& points, glm::vec3 dir) {
  Nearest n;
  float best = -2.0f, second = -2.0f;
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    const float c = glm::dot(points[i], dir);
    if (c > best) {
      // The old best moves down to second place before it is overwritten.
      second = best;
      n.second = n.first;
      best = c;
      n.first = i;
    } else if (c > second) {
      second = c;
      n.second = i;
    }
  }
  // Rounding can push a dot product just past 1, where acos would give NaN.
  n.distFirst = std::acos(std::clamp(best, -1.0f, 1.0f));
  n.distSecond = std::acos(std::clamp(second, -1.0f, 1.0f));
  return n;
}

void ApplyDecals(Image& texture, const std::vector<Decal>& decals) {
  for (int y = 0; y < texture.height(); ++y)
    for (int x = 0; x < texture.width(); ++x) {
      // Works from the direction of each pixel's centre, so a decal can cross the seam or a pole
      // without special handling.
      const glm::vec3 d = SphereDir((x + 0.5f) / texture.width(), (y + 0.5f) / texture.height());
      for (const Decal& decal : decals) {
        const glm::vec4 c = SampleDecal(decal, d);
        // The colour is passed as opaque and its alpha as the blend weight, so coverage is given
        // once. Later decals in the list land on top.
        if (c.a > 0.0f) texture.Blend(x, y, glm::vec4(glm::vec3(c), 1.0f), c.a);
      }
    }
}

void WrapDraw(Image& texture, const std::function<void(float dx)>& draw) {
  // The callback must add `dx` to each x it draws and paint the same thing each time: a stroke
  // running 10 pixels past the right edge then reappears at x = 10 on the left.
  for (float dx : {-static_cast<float>(texture.width()), 0.0f, static_cast<float>(texture.width())}) draw(dx);
}

namespace {
using Stroke = std::vector<glm::vec2>;

// A brush stroke through `pts` (0..1 of the character box), thick at its start and tapering.
void Brush(Image& image, const Stroke& pts, glm::vec2 origin, float size, glm::vec4 ink, float taper = 0.4f) {
  // The full length is needed first, so that thinning runs evenly over the whole stroke and not
  // afresh in each segment.
  float total = 0.0f;
  for (std::size_t i = 1; i < pts.size(); ++i) total += glm::length(pts[i] - pts[i - 1]);
  float run = 0.0f;
  const float base = size * 0.12f;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    const float len = glm::length(pts[i] - pts[i - 1]);
    // Pieces are about 3 pixels long: a segment of 0.5 at size 120 is split into 20.
    const int steps = std::max(2, static_cast<int>(len * size / 3.0f));
    for (int s = 0; s < steps; ++s) {
      const float t0 = static_cast<float>(s) / steps, t1 = static_cast<float>(s + 1) / steps;
      const glm::vec2 a = glm::mix(pts[i - 1], pts[i], t0), b = glm::mix(pts[i - 1], pts[i], t1);
      const float progress = (run + len * t0) / std::max(total, 1e-4f);
      // The tip starts at 0.8 of its width and fills out by 8% of the way, as 0.8 + 0.08 * 2.5 =
      // 1; meanwhile a taper of 0.4 thins the stroke to 60% at its end.
      const float w = base * (1.0f - taper * progress) * (progress < 0.08f ? 0.8f + progress * 2.5f : 1.0f);
      StrokeLine(image, origin + a * size, origin + b * size, w, ink);
    }
    run += len;
  }
}

const std::vector<std::vector<Stroke>>& KanjiStrokes() {
  static const std::vector<std::vector<Stroke>> kanji = [] {
    // Moves and shrinks a whole character so it can serve as one part of another.
    auto sub = [](const std::vector<Stroke>& strokes, glm::vec2 at, glm::vec2 scale) {
      std::vector<Stroke> out;
      for (const auto& s : strokes) {
        Stroke t;
        for (auto p : s) t.push_back(at + p * scale);
        out.push_back(t);
      }
      return out;
    };
    const std::vector<Stroke> sword = {{{0.2f, 0.25f}, {0.8f, 0.25f}, {0.76f, 0.88f}, {0.64f, 0.8f}},
                                       {{0.47f, 0.25f}, {0.42f, 0.6f}, {0.12f, 0.92f}}};
    const std::vector<Stroke> heart = {{{0.14f, 0.5f}, {0.22f, 0.72f}},
                                       {{0.32f, 0.35f}, {0.34f, 0.82f}, {0.5f, 0.9f}, {0.72f, 0.88f}, {0.78f, 0.7f}},
                                       {{0.47f, 0.25f}, {0.57f, 0.42f}},
                                       {{0.8f, 0.38f}, {0.9f, 0.58f}}};
    // The sword is squeezed into the upper half, ending near y 0.47, and the heart below it starts
    // near 0.59; one short extra stroke goes on the blade.
    std::vector<Stroke> endure = sub(sword, {0.05f, -0.06f}, {0.9f, 0.58f});
    endure.push_back({{0.25f, 0.27f}, {0.34f, 0.37f}});
    for (auto& s : sub(heart, {0.05f, 0.45f}, {0.9f, 0.55f})) endure.push_back(s);
    // The order here is the numbering callers pass to DrawKanji, so new characters belong at the
    // end.
    return std::vector<std::vector<Stroke>>{
        endure,
        {{{0.22f, 0.35f}, {0.32f, 0.52f}},
         {{0.8f, 0.3f}, {0.66f, 0.5f}},
         {{0.5f, 0.1f}, {0.5f, 0.52f}, {0.14f, 0.92f}},
         {{0.5f, 0.52f}, {0.9f, 0.92f}}},
        {{{0.16f, 0.36f}, {0.82f, 0.36f}, {0.78f, 0.9f}, {0.64f, 0.82f}}, {{0.5f, 0.08f}, {0.45f, 0.56f}, {0.12f, 0.92f}}},
        {{{0.5f, 0.1f}, {0.5f, 0.86f}}, {{0.2f, 0.38f}, {0.2f, 0.86f}}, {{0.8f, 0.38f}, {0.8f, 0.86f}},
         {{0.2f, 0.86f}, {0.8f, 0.86f}}},
        sword,
        heart,
        {{{0.12f, 0.35f}, {0.88f, 0.35f}}, {{0.5f, 0.08f}, {0.5f, 0.94f}}, {{0.49f, 0.38f}, {0.12f, 0.8f}},
         {{0.51f, 0.38f}, {0.9f, 0.8f}}},
        {{{0.22f, 0.22f}, {0.78f, 0.22f}}, {{0.1f, 0.48f}, {0.9f, 0.48f}}, {{0.5f, 0.08f}, {0.48f, 0.5f}, {0.12f, 0.92f}},
         {{0.5f, 0.5f}, {0.9f, 0.92f}}},
    };
  }();
  return kanji;
}
}  // namespace

void DrawKanji(Image& image, int which, glm::vec2 centre, float size, glm::vec4 ink) {
  const auto& all = KanjiStrokes();
  // An index past the end wraps round, so 8 draws the first character again.
  const auto& strokes = all[static_cast<std::size_t>(which) % all.size()];
  const glm::vec2 origin = centre - size * 0.5f;
  for (const auto& s : strokes) Brush(image, s, origin, size, ink, s.size() > 2 ? 0.5f : 0.2f);
}

void DrawBrushGlyph(Image& image, glm::vec2 centre, float size, std::uint32_t seed, glm::vec4 ink) {
  const glm::vec2 origin = centre - size * 0.5f;
  // Gives three to six strokes. Each choice is hashed from the seed and the stroke's number, so
  // one seed repeats the same glyph.
  const int strokes = 3 + static_cast<int>(Hash01(1, 0, seed) * 4);
  for (int s = 0; s < strokes; ++s) {
    const float a = Hash01(s, 1, seed), b = Hash01(s, 2, seed), c = Hash01(s, 3, seed);
    const int kind = static_cast<int>(Hash01(s, 4, seed) * 5);
    Stroke st;
    if (kind == 0) st = {{0.15f + 0.2f * a, 0.15f + 0.7f * b}, {0.85f - 0.2f * c, 0.15f + 0.7f * b}};
    else if (kind == 1) st = {{0.15f + 0.7f * a, 0.1f + 0.2f * b}, {0.15f + 0.7f * a, 0.9f - 0.2f * c}};
    else if (kind == 2) st = {{0.5f + 0.3f * a, 0.15f}, {0.4f, 0.5f}, {0.12f + 0.1f * b, 0.88f}};
    else if (kind == 3) st = {{0.5f, 0.5f}, {0.88f - 0.1f * c, 0.9f}};
    else st = {{0.3f + 0.4f * a, 0.2f + 0.6f * b}, {0.36f + 0.4f * a, 0.3f + 0.6f * b}};
    Brush(image, st, origin, size, ink, 0.35f);
  }
}

void PaintScallops(Image& image, float scale, glm::vec3 back, glm::vec3 line, float lineShare) {
  // Rounds to a whole number of scallops so the pattern joins at the texture's sides: width 1024
  // at scale 100 gives 10 columns of 102.4 pixels.
  const int columns = std::max(1, static_cast<int>(std::lround(image.width() / scale)));
  const float s = static_cast<float>(image.width()) / columns, r = s * 0.62f;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const int row0 = static_cast<int>(std::floor(py / (s * 0.5f)));
      float dist = -1.0f;
      // The lowest row in front: scallops of later rows overlap earlier ones.
      for (int row = row0 + 2; row >= row0 - 1 && dist < 0.0f; --row) {
        // Odd rows are shifted by half a scallop, like roof tiles.
        const float cy = row * s * 0.5f, off = (row & 1) ? s * 0.5f : 0.0f;
        const float cx = std::round((px - off) / s) * s + off;
        // The radius, 0.62 of the spacing, reaches past the midpoint between centres, so a pixel
        // can lie in two scallops of a row; the nearer centre wins.
        for (float cand : {cx - s, cx, cx + s}) {
          const float d = std::hypot(px - cand, py - cy);
          // Only the half above the centre counts as scallop.
          if (d < r && py <= cy + 0.0f) dist = dist < 0.0f ? d : std::min(dist, d);
        }
      }
      // Splits the radius into four rings, each running from 0 to 1. The line sits in the middle
      // of a ring, and `lineShare` is the part of the ring it fills, before a soft edge.
      const float rings = dist < 0.0f ? 0.0f : std::fmod(dist / (r / 4.0f), 1.0f);
      const float inLine = dist < 0.0f ? 0.0f : SmoothStep(lineShare + 0.12f, lineShare, std::abs(rings - 0.5f) * 2.0f);
      const float v = py / image.height();
      // Fades to the plain back colour near the poles, where the flat pattern would be pinched
      // together.
      const float fade = SmoothStep(0.08f, 0.22f, v) * SmoothStep(0.92f, 0.78f, v);
      image.at(x, y) = Opaque(Mix3(back, line, inLine * fade));
    }
}

}  // namespace assetgen
