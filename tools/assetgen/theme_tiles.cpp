// Seamless cabinet, wall and floor tiles of every theme, and the theme table that ties them to
// their backboards. Every stamp near an edge is repeated on the opposite edge and every noise
// repeats over the tile, so the tiles join without seams however the materials repeat them.

#include <cmath>

#include "theme_art.h"
#include "theme_parts.h"

namespace assetgen {
namespace theme {

using namespace paint;

// Signed distance to a leaf centred on c, negative inside. The point is turned into the leaf's
// frame, x along the stem and y across it, and the half-width tapers from halfWidth at the middle
// to zero at both tips. With halfLength 10 and halfWidth 4, the leaf is 4 wide each side at x = 0
// and about 3.1 at x = 5. The value is measured straight across the stem, so it is not the exact
// nearest distance.
float SdLeaf(glm::vec2 p, glm::vec2 c, float angle, float halfLength, float halfWidth) {
  const glm::vec2 d(std::cos(angle), std::sin(angle));
  const glm::vec2 q = p - c;
  const float x = glm::dot(q, d), y = glm::dot(q, glm::vec2(-d.y, d.x));
  const float t = x / halfLength;
  // At or past a tip this measures to the tip point itself. It also keeps t * t below 1 for the
  // line after it, since a negative base with a fractional exponent would give NaN.
  if (std::abs(t) >= 1.0f) return glm::length(glm::vec2(std::abs(x) - halfLength, y));
  const float hw = halfWidth * std::pow(1.0f - t * t, 0.85f);
  return std::abs(y) - hw;
}

// Draws a five-pointed star whose notches sit at 0.45 of the radius. The bevel grows with the star
// but never drops below 1.5 pixels: a radius of 5 would give 1.1 and is raised, while a radius of
// 9 gives about 2.
void GlossyStar(Image& image, glm::vec2 c, float r, glm::vec3 top, glm::vec3 bottom, float rotation) {
  const auto pts = StarPoints(c, 5, r, r * 0.45f, rotation);
  BevelShape(image, c - r, c + r, [&](glm::vec2 p) { return SdPolygon(p, pts); }, top, bottom, std::max(1.5f, r * 0.22f),
             0.25f);
}

// Draws a frame over a picture that is already in the image, so it has to run after the picture is
// finished. The layers go down in order: blurred shadow, bevelled ring, bright inner line, corner
// studs.
void BoardFrame(Image& image, float width, glm::vec3 light, glm::vec3 dark, float corner) {
  const glm::vec2 size(image.width(), image.height());
  // A soft shadow inside the frame, then the frame as a bevelled ring.
  Image shadow(image.width(), image.height(), glm::vec4(0.0f));
  // Negating the box distance makes everything outside the opening count as inside the shape, so
  // the shadow fills the frame area. The blur then spreads it inward over the picture, and the
  // ring drawn later covers the part under the frame.
  PaintShape(shadow, {0, 0}, size, [&](glm::vec2 p) { return -SdBox(p, glm::vec2(width), size - width, corner * 0.6f); },
             [&](glm::vec2, float) { return glm::vec4(0, 0, 0, 0.7f); });
  Blur(shadow, static_cast<int>(width * 0.35f));
  image.Draw(shadow, 0, 0, image.width(), image.height());
  // The larger of the outer distance and the negated inner distance subtracts the opening from the
  // outer box, which leaves only the border. The outer box is inset by one pixel so its edge stays
  // within the image.
  auto ring = [&](glm::vec2 p) {
    return std::max(SdBox(p, {1, 1}, size - 1.0f, corner), -SdBox(p, glm::vec2(width), size - width, corner * 0.6f));
  };
  BevelShape(image, {0, 0}, size, ring, light, dark, width * 0.45f, 0.0f);
  // A fine bright line where the frame meets the picture.
  PaintShape(image, {0, 0}, size, [&](glm::vec2 p) { return std::abs(SdBox(p, glm::vec2(width), size - width, corner * 0.6f)) - 0.8f; },
             [&](glm::vec2, float) { return glm::vec4(glm::mix(light, glm::vec3(1.0f), 0.5f), 0.8f); });
  // The four stud centres lie half a frame width in from both sides of each corner, in the middle
  // of the border.
  for (glm::vec2 k : {glm::vec2(0.5f * width), glm::vec2(size.x - 0.5f * width, 0.5f * width),
                      glm::vec2(0.5f * width, size.y - 0.5f * width), size - 0.5f * width})
    BevelShape(image, k - width * 0.22f, k + width * 0.22f, [&](glm::vec2 p) { return SdCircle(p, k, width * 0.18f); },
               glm::mix(light, glm::vec3(1.0f), 0.3f), dark, width * 0.1f, 0.4f);
}

// Draws one bevelled leaf with a pale central vein. The painted box reaches len in both directions
// because the leaf can point at any angle, so len has to be the larger of the two sizes.
void Leaf(Image& img, glm::vec2 c, float angle, float len, float width, glm::vec3 colour) {
  const glm::vec3 top = glm::mix(colour, glm::vec3(1.0f, 1.0f, 0.7f), 0.2f), bottom = colour * 0.6f;
  BevelShape(img, c - len, c + len, [&](glm::vec2 p) { return SdLeaf(p, c, angle, len, width); }, top, bottom, width * 0.6f, 0.12f);
  const glm::vec2 d(std::cos(angle), std::sin(angle));
  // The vein stops short of both tips, at 0.85 and 0.8 of the length, so it stays inside the
  // narrowing outline. Its width is held to at least one pixel so that it survives on small
  // leaves.
  StrokeLine(img, c - d * len * 0.85f, c + d * len * 0.8f, std::max(1.0f, width * 0.12f), glm::vec4(glm::mix(colour, glm::vec3(1), 0.35f), 0.7f));
}

// Builds a tile of s.count parallel boards. The code works in a, across the boards, and b, along
// them, so one body serves both directions; s.vertical only decides which image axis each one
// follows. Colour and height are filled together, and Relight then shades the result from the
// finished height field.
Image Planks(int w, int h, const PlankStyle& s) {
  Image image(w, h);
  Field height(w, h, 1.0f);
  const float across = s.vertical ? static_cast<float>(w) : static_cast<float>(h);
  const float along = s.vertical ? static_cast<float>(h) : static_cast<float>(w);
  const float plankPx = across / s.count;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
      const float a = s.vertical ? u : v, b = s.vertical ? v : u;
      // Board index and position within the board. Pixel centres keep a below 1, so i stays
      // between 0 and s.count - 1.
      const int i = static_cast<int>(a * s.count);
      const float lx = Fract(a * s.count);
      // Each board gets its own brightness and its own joint position from its index, so
      // neighbouring boards differ while the same seed gives the same tile again.
      const float tone = Hash01(i, 0, s.seed), joint = Hash01(i, 1, s.seed);
      // The last two arguments are the repeat periods, and they equal the span the coordinates
      // cover over the tile: a * s.count * 4 runs from 0 to s.count * 4, and b * 2 from 0 to 2. If
      // one is changed without the other, a seam appears.
      const float n = FbmP(a * s.count * 4, b * 2, s.seed + 3, 4, s.count * 4, 2);
      // Noise bends the ring pattern and tone shifts its phase per board, so the grain does not
      // run on from one board to the next. The jump between boards falls in the dark groove.
      const float rings = 0.5f + 0.5f * std::sin((lx * 2.3f + n * 6.0f + tone * 10.0f) * 2 * kPi * 1.5f);
      const float streak = NoiseP(a * s.count * 48, b * 3, s.seed + 9, s.count * 48, 3);
      const float knot = std::pow(1.0f - Clamp01(Voronoi(a * s.count * 2, b * 3, s.seed + 11) * 3.0f), 3.0f);
      float mixv = 0.25f + 0.4f * rings + 0.3f * streak - 0.5f * knot;
      glm::vec3 c = glm::mix(s.dark, s.light, Clamp01(mixv)) * (0.82f + 0.3f * tone);
      const float edge = std::min(lx, 1.0f - lx) * plankPx;
      // Distance to the board's end joint, measured around the tile edge. With the joint at 0.95
      // and b at 0.05 the plain difference is 0.9, but the wrapped one is 0.1, or about 51 pixels
      // on a 512-pixel board.
      float db = std::abs(b - joint);
      db = std::min(db, 1.0f - db) * along;
      // Zero in the gap and one on the board face, with s.groove as the ramp width in pixels.
      // Multiplying the two ramps lets either the long edge or the end joint cut the groove;
      // without s.joints only the long edges do.
      const float groove = SmoothStep(0.0f, s.groove, edge) * (s.joints ? SmoothStep(0.0f, s.groove * 0.7f, db) : 1.0f);
      height.at(x, y) = groove + streak * 0.05f;
      // The groove is darkened to 35 percent rather than black, so some wood colour remains for
      // the lighting to work on.
      image.at(x, y) = glm::vec4(c * (0.35f + 0.65f * groove), 1.0f);
    }
  Relight(image, height, s.depth, true, s.gloss, 40.0f);
  return image;
}

namespace {

// Scatters `count` stamps with reproducible positions over a tile and draws each with its copies.
template <class F>
void Scatter(int w, int h, int count, std::uint32_t seed, float reach, F&& draw) {
  for (int k = 0; k < count; ++k) {
    const glm::vec2 c(Hash01(k, 0, seed) * w, Hash01(k, 1, seed) * h);
    // The index k stays the same for every copy while the centre moves by the offset. Callbacks
    // must therefore derive size, colour and angle from k, and use the centre only in ways that
    // repeat over the tile. All copies of one stamp are drawn before the next, so overlaps match
    // on both edges.
    Wrapped(w, h, c, reach, [&](glm::vec2 off) { draw(k, c + off); });
  }
}

// ---- Anniversary: a celebratory neon and gold arcade cabinet --------------------------------

Image AnniversaryCabinet() {
  constexpr int N = 512;
  Image img(N, N);
  Field height(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const float u = (x + 0.5f) / N, v = (y + 0.5f) / N;
      const float s = Fract((u + v) * 2.0f);  // two diagonal bands per tile, seamless
      const float n = TileFbm(u, v, 4, 4, 6, 6);
      glm::vec3 c = glm::mix(Hex(0x1a0b3d), Hex(0x2e1468), n);
      float hgt = 0.0f;
      // One ramp up times one ramp down gives a soft-edged band: it fades in over s from 0.40 to
      // 0.412 and out from 0.58 to 0.592.
      const float gold = SmoothStep(0.0f, 0.012f, s - 0.40f) * (1.0f - SmoothStep(0.0f, 0.012f, s - 0.58f));
      if (gold > 0.0f) {
        // Maps the band to -1 at s = 0.40 and 1 at s = 0.58. The same value drives the highlight,
        // brightest in the middle, and the rounded height, which drops from 1 at the centre to
        // about 0.55 at the sides.
        const float across = (s - 0.49f) / 0.09f;
        const float brushed = NoiseP((u - v) * 160, (u + v) * 2, 8, 160, 4);
        c = glm::mix(c, glm::mix(Hex(0xb8860b), Hex(0xffe27a), 0.5f + 0.35f * std::cos(across * kPi * 0.5f) + 0.15f * brushed), gold);
        hgt = gold * std::sqrt(std::max(0.0f, 1.0f - across * across * 0.7f));
      }
      // Neon pinstripes either side of the gold band.
      for (float line : {0.34f, 0.64f}) {
        const float d = std::abs(s - line) * N * 0.7f;
        const glm::vec3 neon = line < 0.5f ? Hex(0xff3cac) : Hex(0x2de2ff);
        // The glow is added to the colour instead of mixed in: a tight bright core plus a wide
        // faint halo. The sum can pass 1, which is why the colour is clamped before it is stored.
        // The stripes leave the height alone, so they stay flat.
        c += neon * (std::exp(-d * d / 6.0f) * 1.2f + std::exp(-d / 9.0f) * 0.25f);
      }
      height.at(x, y) = hgt;
      img.at(x, y) = glm::vec4(glm::clamp(c, 0.0f, 1.0f), 1.0f);
    }
  Relight(img, height, 18.0f, true, 0.35f, 30.0f);
  Scatter(N, N, 18, 21, 14, [&](int k, glm::vec2 c) {
    // The band position is worked out again from the stamp's centre. A copy shifted by N changes
    // the value by exactly 2 before Fract, so a stamp and its copies are all kept or all skipped.
    const float s = Fract((c.x + c.y) / N * 2.0f);
    if (s > 0.36f && s < 0.62f) return;  // keep sparkles off the gold band
    SoftSpot(img, c, 12, glm::vec3(1.0f, 0.9f, 1.0f), 0.5f);
    GlossyStar(img, c, 5 + 4 * Hash01(k, 3, 21), Hex(0xfff4c0), Hex(0xe0a020), Hash01(k, 4, 21));
  });
  return img;
}

// Repeats a sunburst fan in cells of 128 pixels, four to a side, so whole cells meet at the tile
// edges. The gold value colours the lines and also serves as their height.
Image AnniversaryWall() {
  constexpr int N = 512, cell = 128;
  Image img(N, N);
  Field height(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const float u = (x + 0.5f) / N, v = (y + 0.5f) / N;
      // Art-deco fans: each cell holds a quarter-circle sunburst of rays and rings.
      const glm::vec2 local(Fract((x + 0.5f) / cell), Fract((y + 0.5f) / cell));
      // The fan's centre is the middle of the cell's bottom edge, and y grows downward. The angle
      // is therefore 0 straight up and reaches a quarter turn to either side.
      const glm::vec2 q = local - glm::vec2(0.5f, 1.0f);
      const float r = glm::length(q), ang = std::atan2(q.x, -q.y);
      // The cosine peaks every 30 degrees, and the 12th power thins each peak to a narrow ray. The
      // two ramps keep the rays between the rings at radius 0.2 and 0.5, the outer of which just
      // touches the cell's sides.
      const float rays = std::pow(std::abs(std::cos(ang * 6.0f)), 12.0f) * SmoothStep(0.2f, 0.25f, r) * (1 - SmoothStep(0.46f, 0.5f, r));
      const float rings = std::exp(-std::pow((r - 0.5f) * 60, 2.0f)) + std::exp(-std::pow((r - 0.2f) * 60, 2.0f));
      const float n = TileFbm(u, v, 31, 4, 8, 8);
      glm::vec3 c = glm::mix(Hex(0x160a2a), Hex(0x2a1245), n * 0.8f + 0.2f * (1 - r));
      const float gold = Clamp01(rays * 0.8f + rings);
      c = glm::mix(c, glm::mix(Hex(0x9a6a12), Hex(0xf5cf63), n), gold * 0.85f);
      height.at(x, y) = gold;
      img.at(x, y) = glm::vec4(c, 1.0f);
    }
  Relight(img, height, 6.0f, true, 0.2f, 20.0f);
  return img;
}

Image AnniversaryFloor() {
  constexpr int N = 256, cell = 64;
  Image img(N, N);
  Field height(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const float u = (x + 0.5f) / N, v = (y + 0.5f) / N;
      // Polished diamond tiles, black and deep violet, with gold grout.
      const glm::vec2 p((x + 0.5f) / cell, (y + 0.5f) / cell);
      // Sum and difference of the coordinates turn the square grid by 45 degrees. Moving one tile
      // changes both by 4, a whole number of cells with an even total, so the pattern and its two
      // colours repeat.
      const glm::vec2 d(p.x + p.y, p.x - p.y);
      const glm::vec2 f(Fract(d.x), Fract(d.y));
      const float edge = std::min({f.x, 1 - f.x, f.y, 1 - f.y});
      // The difference can be negative, so floor is needed before the cast. For d of (1.58, -1.56)
      // the floors are 1 and -2, an odd sum; a plain cast would give 1 and -1, an even sum, and
      // the wrong colour.
      const int parity = (static_cast<int>(std::floor(d.x)) + static_cast<int>(std::floor(d.y))) & 1;
      const float n = TileFbm(u, v, 41, 5, 8, 8);
      glm::vec3 c = parity ? glm::mix(Hex(0x0d0a14), Hex(0x241a30), n) : glm::mix(Hex(0x2a0f4a), Hex(0x47207a), n);
      const float grout = 1.0f - SmoothStep(0.02f, 0.05f, edge);
      c = glm::mix(c, Hex(0xd9a93a), grout);
      // The grout ends up at height 0.2 and the tile face at 0.6, so the gold lines lie below the
      // polished surface.
      height.at(x, y) = SmoothStep(0.0f, 0.06f, edge) * 0.6f + grout * 0.2f;
      img.at(x, y) = glm::vec4(c, 1.0f);
    }
  Relight(img, height, 3.0f, true, 0.5f, 40.0f);
  return img;
}

// ---- Nature: wood, leaves and moss ----------------------------------------------------------

Image NatureCabinet() {
  Image img = Planks(512, 512, {.count = 5, .light = Hex(0xa8743f), .dark = Hex(0x5a3518), .vertical = true, .groove = 4, .depth = 3, .gloss = 0.05f, .seed = 51});
  // Moss creeping over the boards in soft patches.
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      const float u = (x + 0.5f) / 512, v = (y + 0.5f) / 512;
      const float m = TileFbm(u, v, 52, 5, 4, 4);
      const float fuzz = Hash01(x, y, 53);
      // A little per-pixel noise is added before the threshold, which breaks the outline of each
      // patch into a fuzzy edge. Below 0.56 there is no moss, and the pixel is skipped before the
      // costlier colour noise.
      const float cover = SmoothStep(0.56f, 0.66f, m + fuzz * 0.06f);
      if (cover <= 0) continue;
      const glm::vec3 moss = glm::mix(Hex(0x3d6b1f), Hex(0x8dbb3c), TileFbm(u, v, 54, 3, 32, 32)) * (0.8f + 0.3f * fuzz);
      img.Blend(x, y, glm::vec4(moss, 1.0f), cover);
    }
  Scatter(512, 512, 26, 55, 30, [&](int k, glm::vec2 c) {
    const glm::vec3 green = glm::mix(Hex(0x4f8a22), Hex(0xa4c639), Hash01(k, 2, 55));
    Leaf(img, c, Hash01(k, 3, 55) * 2 * kPi, 14 + 10 * Hash01(k, 4, 55), 6 + 3 * Hash01(k, 5, 55), green);
  });
  return img;
}

Image NatureWall() {
  constexpr int N = 512;
  Image img(N, N);
  img.Shade([&](float u, float v) {
    const float n = TileFbm(u, v, 61, 5, 4, 4);
    return glm::vec4(glm::mix(Hex(0x0e2a12), Hex(0x2a5a24), n), 1.0f);
  });
  // Layers of foliage, darker and smaller at the back, brighter in front.
  for (int layer = 0; layer < 3; ++layer) {
    const glm::vec3 base = glm::mix(Hex(0x1f4d1a), Hex(0x7fb83a), layer / 2.0f);
    // The layers hold 140, 110 and 80 leaves and are drawn from back to front. The thinning count
    // leaves gaps through which the darker layers stay visible. Each layer has its own seed, so
    // the leaves do not line up.
    Scatter(N, N, 140 - layer * 30, 62 + layer, 50, [&](int k, glm::vec2 c) {
      const std::uint32_t sd = 62 + layer;
      const glm::vec3 col = base * (0.8f + 0.4f * Hash01(k, 2, sd));
      Leaf(img, c, Hash01(k, 3, sd) * 2 * kPi, 22 + 18 * Hash01(k, 4, sd), 9 + 6 * Hash01(k, 5, sd), col);
    });
  }
  AddGrain(img, 64, 0.04f);
  return img;
}

Image NatureFloor() {
  constexpr int N = 256;
  Image img(N, N);
  img.Shade([&](float u, float v) {
    const float n = TileFbm(u, v, 71, 5, 4, 4);
    return glm::vec4(glm::mix(Hex(0x2c4a14), Hex(0x5d8a2a), n), 1.0f);
  });
  Scatter(N, N, 900, 72, 10, [&](int k, glm::vec2 c) {
    const float lean = (Hash01(k, 2, 72) - 0.5f) * 6.0f, len = 6 + 6 * Hash01(k, 3, 72);
    const glm::vec3 col = glm::mix(Hex(0x3f6e1a), Hex(0xb6d84f), Hash01(k, 4, 72));
    // The blade grows toward negative y, which is up in the image, and leans at most 3 pixels to
    // either side.
    StrokeLine(img, c, c + glm::vec2(lean, -len), 1.4f, glm::vec4(col, 0.9f));
  });
  Scatter(N, N, 10, 73, 8, [&](int k, glm::vec2 c) {
    const glm::vec3 petal = Hash01(k, 2, 73) > 0.5f ? Hex(0xfff6e0) : Hex(0xffd84a);
    // Five petals 72 degrees apart, 2.6 pixels out with a radius of 2.2, so neighbours overlap.
    // The whole flower reaches 4.8 pixels, inside the reach of 8, and the centre dot is drawn last
    // to cover the middle.
    for (int i = 0; i < 5; ++i) {
      const float a = i * 2 * kPi / 5;
      FillCircle(img, c + glm::vec2(std::cos(a), std::sin(a)) * 2.6f, 2.2f, glm::vec4(petal, 1));
    }
    FillCircle(img, c, 1.6f, Rgb(0xe0a020));
  });
  return img;
}

// ---- Space: starfield, planets and metal ---------------------------------------------------

Image MetalPanels(int n, int panels, glm::vec3 light, glm::vec3 dark, std::uint32_t seed, glm::vec3 seam) {
  Image img(n, n);
  Field height(n, n);
  const float panelPx = static_cast<float>(n) / panels;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
      const glm::vec2 local(Fract(u * panels), Fract(v * panels));
      const float edge = std::min({local.x, 1 - local.x, local.y, 1 - local.y}) * panelPx;
      const int px = static_cast<int>(u * panels), py = static_cast<int>(v * panels);
      // The noise is much finer in v than in u, which stretches it into long horizontal brush
      // marks.
      const float brushed = NoiseP(u * 4, v * 220, seed, 4, 220) * 0.6f + NoiseP(u * 8, v * 90, seed + 1, 8, 90) * 0.4f;
      const float tone = Hash01(px, py, seed);
      glm::vec3 c = glm::mix(dark, light, 0.35f + 0.35f * brushed + 0.2f * tone);
      const float groove = SmoothStep(1.0f, 4.0f, edge);
      c *= 0.3f + 0.7f * groove;
      // The seam colour is added after the groove has been darkened, so the glow is strongest
      // exactly where the metal is darkest.
      c += seam * std::exp(-edge * 0.8f) * 0.8f;
      float hgt = groove;
      // Rivets along the panel edges.
      const float step = panelPx / 6;
      const glm::vec2 pos(x + 0.5f, y + 0.5f);
      const glm::vec2 inPanel = glm::vec2(std::fmod(pos.x, panelPx), std::fmod(pos.y, panelPx));
      // Each pixel is tested against only the nearest rivet on each of four lines, 10 pixels
      // inside the panel sides. Rounding to a multiple of step finds that rivet: in a 256-pixel
      // panel the step is about 42.7, so y = 100 snaps to 85.3.
      for (glm::vec2 r : {glm::vec2(10, std::round(inPanel.y / step) * step), glm::vec2(panelPx - 10, std::round(inPanel.y / step) * step),
                          glm::vec2(std::round(inPanel.x / step) * step, 10), glm::vec2(std::round(inPanel.x / step) * step, panelPx - 10)}) {
        const float d = glm::length(inPanel - r);
        // The checks on r drop the positions at 0 and at the full panel size, which lie on the
        // seams, and leave five rivets per side. The test d < 4 keeps the root's argument
        // positive, and the dome rises from 1 at its rim to 2.5 at its centre. Rivets change only
        // the height, so they show through the lighting alone.
        if (d < 4.0f && r.x > 5 && r.y > 5 && r.x < panelPx - 5 && r.y < panelPx - 5) hgt = std::max(hgt, 1.0f + std::sqrt(1 - d * d / 16) * 1.5f);
      }
      height.at(x, y) = hgt;
      img.at(x, y) = glm::vec4(glm::clamp(c, 0.0f, 1.0f), 1.0f);
    }
  Relight(img, height, 3.0f, true, 0.35f, 30.0f);
  return img;
}

// Adds many single-pixel stars and 14 large ones with crossed rays. The density is the share of
// pixels that become stars, so it must be above zero to draw any. The function uses seed, seed + 1
// and seed + 2.
void Stars(Image& img, std::uint32_t seed, float density) {
  const int w = img.width(), h = img.height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float r = Hash01(x, y, seed);
      if (r > 1.0f - density) {
        // Stretches the narrow range above the threshold back to 0 to 1 for brightness. With a
        // density of 0.004, a hash of 0.998 gives 0.5 and so an opacity of 0.7.
        const float b = (r - (1.0f - density)) / density;
        img.Blend(x, y, glm::vec4(glm::mix(Hex(0xaaccff), Hex(0xfff2dd), Hash01(x, y, seed + 1)), 0.4f + 0.6f * b));
      }
    }
  Scatter(w, h, 14, seed + 2, 16, [&](int k, glm::vec2 c) {
    SoftSpot(img, c, 10 + 6 * Hash01(k, 2, seed + 2), Hex(0xcfe0ff), 0.55f);
    StrokeLine(img, c - glm::vec2(9, 0), c + glm::vec2(9, 0), 1.0f, glm::vec4(1, 1, 1, 0.7f));
    StrokeLine(img, c - glm::vec2(0, 9), c + glm::vec2(0, 9), 1.0f, glm::vec4(1, 1, 1, 0.7f));
    FillCircle(img, c, 1.6f, glm::vec4(1.0f));
  });
}

Image SpaceCabinet() {
  Image img = MetalPanels(512, 2, Hex(0xaab4c4), Hex(0x3b4352), 81, Hex(0x35c8ff));
  // A glowing cyan conduit along the middle of each panel row.
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      // Distance from the middle of a 256-pixel row, which has to match the two panels per side
      // asked for above. It does not depend on x, so the conduit runs straight across the side
      // edges.
      const float d = std::abs(std::fmod(y + 0.5f, 256.0f) - 128.0f);
      const float core = std::exp(-d * d / 8.0f), halo = std::exp(-d / 10.0f) * 0.4f;
      img.Blend(x, y, glm::vec4(glm::mix(Hex(0x35c8ff), glm::vec3(1.0f), core * 0.6f), Clamp01(core + halo)));
    }
  return img;
}

Image SpaceWall() {
  constexpr int N = 512;
  Image img(N, N);
  img.Shade([&](float u, float v) {
    const float a = TileFbm(u, v, 91, 6, 3, 3), b = TileFbm(u, v, 92, 5, 4, 4);
    glm::vec3 c = Hex(0x03040c);
    c = glm::mix(c, Hex(0x3a1a6e), SmoothStep(0.45f, 0.8f, a) * 0.8f);
    c = glm::mix(c, Hex(0x1b5d9c), SmoothStep(0.5f, 0.85f, b) * 0.6f);
    // The pink glow needs both noise fields to be high at once, since their product has to pass
    // 0.375 before it appears; it marks where the violet and blue clouds overlap.
    c += Hex(0xff4fa0) * std::pow(SmoothStep(0.6f, 0.9f, a * b * 1.6f), 2.0f) * 0.4f;
    return glm::vec4(c, 1.0f);
  });
  Stars(img, 93, 0.004f);
  // A small ringless planet with a lit crescent; it repeats twice across the room.
  const glm::vec2 pc(360, 150);
  const float pr = 42;
  PaintShape(img, pc - pr, pc + pr, [&](glm::vec2 p) { return SdCircle(p, pc, pr); }, [&](glm::vec2 p, float) {
    const glm::vec2 q = (p - pc) / pr;
    // Rebuilds the height of a unit sphere over the disc so that (q, z) is the surface normal for
    // the light. Softened rim pixels can lie just outside the disc, where the root's argument
    // would be negative, hence the lower limit of zero.
    const float z = std::sqrt(std::max(0.0f, 1 - glm::dot(q, q)));
    // With y pointing down, this light comes from the upper left and slightly toward the viewer.
    // The base of 0.08 keeps the dark side faintly visible.
    const float lit = Clamp01(glm::dot(glm::vec3(q, z), glm::normalize(glm::vec3(-0.6f, -0.6f, 0.5f))));
    const float bands = 0.5f + 0.5f * std::sin(q.y * 14 + Fbm(q.x * 3, q.y * 6, 94, 3) * 4);
    const glm::vec3 surface = glm::mix(Hex(0xc0643a), Hex(0xf1b27a), bands);
    return glm::vec4(surface * (0.08f + 0.92f * lit), 1.0f);
  });
  FillRing(img, pc, pr + 2, 3, glm::vec4(Hex(0x7fb0ff), 0.35f));
  return img;
}

Image SpaceFloor() {
  constexpr int N = 256;
  Image img(N, N);
  Field height(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const float u = (x + 0.5f) / N, v = (y + 0.5f) / N;
      // Diamond tread plate: raised lozenges alternating direction.
      const glm::vec2 cellp(Fract(u * 16), Fract(v * 16));
      // Every second cell is turned by a quarter. There are 16 cells to a side, an even number, so
      // the alternation continues correctly into the next tile.
      const int parity = (static_cast<int>(u * 16) + static_cast<int>(v * 16)) & 1;
      glm::vec2 q = cellp - 0.5f;
      if (parity) q = glm::vec2(q.y, -q.x);
      const glm::vec2 r(q.x * 0.7071f + q.y * 0.7071f, -q.x * 0.7071f + q.y * 0.7071f);
      // Distance to a short diagonal segment, less a radius of 0.03, gives a bar with round ends.
      // Units are cells: the half-length of 0.28 is about 4.5 pixels in a 16-pixel cell.
      const float lozenge = 1.0f - SmoothStep(0.0f, 0.06f, std::hypot(std::max(0.0f, std::abs(r.x) - 0.28f), std::abs(r.y)) - 0.03f);
      const float n = TileFbm(u, v, 101, 5, 8, 8);
      const glm::vec3 c = glm::mix(Hex(0x39414e), Hex(0x7d8796), 0.4f * n + 0.4f * lozenge);
      height.at(x, y) = lozenge;
      img.at(x, y) = glm::vec4(c, 1.0f);
    }
  Relight(img, height, 2.5f, true, 0.45f, 25.0f);
  AddGrain(img, 102, 0.05f);
  return img;
}

// ---- Ninja: lacquered black and red, with gold ---------------------------------------------

Image NinjaCabinet() {
  constexpr int N = 512, scale = 128;
  Image img(N, N);
  Field height(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const float u = (x + 0.5f) / N, v = (y + 0.5f) / N;
      // Overlapping wave scales: rows of circles half a cell apart, each row over the one above.
      const float X = (x + 0.5f) / scale, Y = (y + 0.5f) / scale;
      float ring = -1.0f;
      const int r0 = static_cast<int>(std::floor(Y / 0.5f));
      // Searches from the lower rows upward and stops at the first circle that holds the pixel,
      // which is what makes a lower row cover the one above. At X = 1.3, Y = 0.7, row 3 is 0.82
      // away and misses; row 2, centred at (1, 1), is 0.42 away and wins.
      for (int row = r0 + 2; row >= r0 - 1 && ring < 0.0f; --row) {
        const float ox = (row & 1) ? 0.5f : 0.0f;
        // Finds the nearest circle centre in this row, with odd rows shifted by half a cell. The
        // tile holds eight rows, an even number, so the shift still alternates across the top and
        // bottom edges.
        const float cx = std::round(X - ox) + ox;
        const float r = glm::length(glm::vec2(X - cx, Y - row * 0.5f));
        if (r < 0.5f) ring = r;
      }
      const float best = ring;
      // The cosine repeats every 0.2 of radius and so draws concentric red rings. The distance of
      // 0.42 from the example gives about 0.86, which is nearly full red.
      const float arcs = best < 0 ? 0.0f : 0.5f + 0.5f * std::cos(ring * 2 * kPi * 5.0f);
      const float n = TileFbm(u, v, 111, 4, 4, 4);
      glm::vec3 c = glm::mix(Hex(0x0c0606), Hex(0x1e0a0a), n);
      c = glm::mix(c, glm::mix(Hex(0x8e0f12), Hex(0xd4261f), n), SmoothStep(0.72f, 0.88f, arcs));
      height.at(x, y) = SmoothStep(0.7f, 0.95f, arcs) * 0.5f;
      img.at(x, y) = glm::vec4(c, 1.0f);
    }
  Relight(img, height, 4.0f, true, 0.55f, 60.0f);
  // Gold bands top and bottom of the tile's middle, like lacquer-box trim.
  for (int y = 0; y < N; ++y) {
    // Only rows within 12 pixels of the tile's centre line are gilded. The gold darkens away from
    // the line, and its opacity falls off over the last pixel or so to soften the edge.
    const float d = std::abs(y + 0.5f - N * 0.5f);
    if (d > 12) continue;
    for (int x = 0; x < N; ++x) {
      const float t = d / 12;
      const glm::vec3 gold = glm::mix(Hex(0xfff0a0), Hex(0xa0720f), t) * (0.9f + 0.1f * NoiseP(x / 4.0f, 0, 112, 128, 1));
      img.Blend(x, y, glm::vec4(gold, 1.0f), Clamp01((12 - d) * 0.8f));
    }
  }
  return img;
}

// ---- Zombie: grimy green boards, bricks, tasteful blood ------------------------------------

void Splatter(Image& img, glm::vec2 c, float r, std::uint32_t seed) {
  const glm::vec3 blood = Hex(0x5e0b0b), wet = Hex(0x8a1414);
  Wrapped(img.width(), img.height(), c, r * 2.5f, [&](glm::vec2 off) {
    const glm::vec2 cc = c + off;
    BevelShape(img, cc - r, cc + r, [&](glm::vec2 p) { return SdCircle(p, cc, r * 0.55f); }, wet, blood, r * 0.3f, 0.15f, 0.85f);
    for (int i = 0; i < 9; ++i) {
      const float a = Hash01(i, 0, seed) * 2 * kPi, d = r * (0.7f + 1.5f * Hash01(i, 1, seed));
      const glm::vec2 p = cc + glm::vec2(std::cos(a), std::sin(a)) * d;
      FillCircle(img, p, r * (0.08f + 0.18f * Hash01(i, 2, seed)), glm::vec4(blood, 0.85f));
    }
    // A drip running down.
    const float len = r * (1.2f + Hash01(9, 0, seed));
    StrokeLine(img, cc, cc + glm::vec2(0, len), r * 0.16f, glm::vec4(blood, 0.8f));
    FillCircle(img, cc + glm::vec2(0, len), r * 0.13f, glm::vec4(wet, 0.85f));
  });
}

// Tints the image through blotchy noise plus streaks that run downward, since the second noise is
// fine across and coarse down. It blends over colours already there, so anything meant to stay
// unstained must be drawn afterward.
void Grime(Image& img, std::uint32_t seed, glm::vec3 tint, float amount) {
  const int w = img.width(), h = img.height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
      const float g = TileFbm(u, v, seed, 5, 4, 4);
      const float streak = NoiseP(u * 24, v * 2, seed + 1, 24, 2);
      img.Blend(x, y, glm::vec4(tint, 1.0f), amount * SmoothStep(0.35f, 0.8f, g * 0.7f + streak * 0.4f));
    }
}

Image ZombieCabinet() {
  Image img = Planks(512, 512, {.count = 6, .light = Hex(0x7a9a52), .dark = Hex(0x33452a), .vertical = false, .groove = 5, .depth = 3.5f, .seed = 121});
  Grime(img, 122, Hex(0x1d2412), 0.55f);
  // Nails at the plank ends.
  Scatter(512, 512, 20, 123, 6, [&](int k, glm::vec2 c) {
    // Snaps the nail to the middle of its board, then moves it 22 pixels up or down. With boards
    // about 85.3 pixels high, c.y = 100 falls in board 1, whose middle is 128, so the nail sits at
    // 106 or 150.
    const float row = (std::floor(c.y / (512.0f / 6)) + 0.5f) * (512.0f / 6);
    const glm::vec2 p(c.x, row + (k % 2 ? -22.0f : 22.0f));
    BevelShape(img, p - 5.0f, p + 5.0f, [&](glm::vec2 q) { return SdCircle(q, p, 4.0f); }, Hex(0x9a8f80), Hex(0x4a3b2a), 2.0f, 0.3f);
    StrokeLine(img, p + glm::vec2(0, 4), p + glm::vec2(0, 18), 3.0f, glm::vec4(Hex(0x6b3a1a), 0.45f));  // rust run
  });
  Splatter(img, {150, 380}, 18, 124);
  Splatter(img, {420, 120}, 12, 125);
  return img;
}

Image ZombieWall() {
  constexpr int N = 512, rows = 16, bricksPerRow = 4;
  Image img(N, N);
  Field height(N, N);
  const float bh = static_cast<float>(N) / rows, bw = static_cast<float>(N) / bricksPerRow;
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const float u = (x + 0.5f) / N, v = (y + 0.5f) / N;
      const int row = static_cast<int>((y + 0.5f) / bh);
      // Every second course is shifted by half a brick. With 16 courses the shift still alternates
      // where the bottom of the tile meets the top.
      const float sx = (x + 0.5f) + ((row & 1) ? bw * 0.5f : 0.0f);
      // The remainder joins the two halves of a brick that crosses the side edge. In a shifted
      // course x = 511 gives sx of 575.5 and column 4, which becomes 0, the same column as at x =
      // 0, so both halves share one tone.
      const int col = static_cast<int>(std::floor(sx / bw)) % bricksPerRow;
      const float lx = std::fmod(sx, bw), ly = std::fmod(y + 0.5f, bh);
      const float edge = std::min({lx, bw - lx, ly, bh - ly});
      const float tone = Hash01(col, row, 131);
      const float n = TileFbm(u, v, 132, 5, 16, 16);
      glm::vec3 c = glm::mix(Hex(0x4a2f26), Hex(0x7a4c3a), 0.3f + 0.5f * tone + 0.3f * n);
      // Adding noise to the edge distance makes the mortar line uneven, so the bricks look worn
      // instead of ruled.
      const float mortar = 1.0f - SmoothStep(1.5f, 3.5f, edge + n * 2);
      c = glm::mix(c, Hex(0x5b5a4c), mortar);
      height.at(x, y) = (1 - mortar) * (0.8f + 0.2f * n);
      img.at(x, y) = glm::vec4(c, 1.0f);
    }
  Relight(img, height, 3.0f, true);
  Grime(img, 133, Hex(0x223018), 0.6f);
  // Cracks: thin dark lines along cell boundaries of a coarse Voronoi.
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const float u = (x + 0.5f) / N, v = (y + 0.5f) / N;
      // Samples the same cell noise twice, the second time shifted, and draws a crack where the
      // two values are nearly equal. Both use a period of 5 to match the coordinates. A further
      // noise test hides parts of the lines so that they break off.
      const float f1 = Voronoi(u * 5, v * 5, 134, 5), f2 = Voronoi(u * 5 + 0.37f, v * 5 + 0.61f, 134, 5);
      const float crack = 1.0f - SmoothStep(0.0f, 0.02f, std::abs(f1 - f2));
      if (crack > 0 && TileFbm(u, v, 135, 3, 4, 4) > 0.55f) img.Blend(x, y, glm::vec4(0.05f, 0.05f, 0.03f, 0.7f), crack);
    }
  Splatter(img, {300, 260}, 16, 136);
  return img;
}

Image ZombieFloor() {
  constexpr int N = 256;
  Image img(N, N);
  Field height(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const float u = (x + 0.5f) / N, v = (y + 0.5f) / N;
      const float n = TileFbm(u, v, 141, 6, 8, 8);
      const float slab = Voronoi(u * 3, v * 3, 142, 3);
      const float crack = 1.0f - SmoothStep(0.0f, 0.05f, std::abs(slab - Voronoi(u * 3 + 0.5f, v * 3 + 0.5f, 142, 3)));
      glm::vec3 c = glm::mix(Hex(0x3a3d34), Hex(0x74776a), n);
      c = glm::mix(c, Hex(0x2c3a1c), SmoothStep(0.55f, 0.75f, TileFbm(u, v, 143, 4, 3, 3)) * 0.6f);  // mould
      c *= 1.0f - crack * 0.7f;
      // Cracks are pushed well below the surface, whose height lies around 0.6 * n, so the
      // lighting deepens them beyond the darkening already in the colour.
      height.at(x, y) = n * 0.6f - crack;
      img.at(x, y) = glm::vec4(c, 1.0f);
    }
  Relight(img, height, 2.0f, true);
  return img;
}

// ---- Pirate: ship's timber, brass and rope -------------------------------------------------

Image PirateCabinet() {
  Image img = Planks(512, 512, {.count = 6, .light = Hex(0x6e4423), .dark = Hex(0x2e1a0c), .vertical = true, .groove = 4, .depth = 3, .gloss = 0.08f, .seed = 151});
  // Brass bands with rivets across the planks.
  for (float yc : {128.0f, 384.0f}) {
    // The brass band runs 4 pixels past both sides of the tile, which keeps its bevelled ends out
    // of view and lets it continue unbroken into the next tile.
    BevelShape(img, {-4, yc - 16}, {516, yc + 16}, [&](glm::vec2 p) { return SdBox(p, {-4, yc - 14}, {516, yc + 14}, 2); },
               Hex(0xe8c46a), Hex(0x7a5516), 5.0f, 0.15f);
    for (int i = 0; i < 8; ++i) {
      // Rivets sit at 32, 96 and so on up to 480. The gap over the seam, from 480 to 32 in the
      // next tile, is again 64 pixels.
      const glm::vec2 c(32.0f + i * 64.0f, yc);
      BevelShape(img, c - 6.0f, c + 6.0f, [&](glm::vec2 p) { return SdCircle(p, c, 5.0f); }, Hex(0xfff0b0), Hex(0x8a6020), 2.5f, 0.4f);
    }
  }
  AddGrain(img, 152, 0.05f);
  return img;
}

Image PirateWall() {
  Image img = Planks(512, 512, {.count = 8, .light = Hex(0x5a3a22), .dark = Hex(0x24160b), .vertical = false, .groove = 5, .depth = 3, .seed = 161});
  // One brass porthole per tile, showing a moonlit sea.
  const glm::vec2 c(256, 256);
  // The view is painted first as a disc of radius 62. The brass ring drawn later begins at radius
  // 59, so it hides the disc's edge.
  PaintShape(img, c - 70.0f, c + 70.0f, [&](glm::vec2 p) { return SdCircle(p, c, 62); }, [&](glm::vec2 p, float) {
    const float t = (p.y - (c.y - 62)) / 124;
    glm::vec3 sky = glm::mix(Hex(0x0b1d3a), Hex(0x2c5a8a), t);
    // t runs from 0 at the top of the glass to 1 at the bottom. Below 0.58 of the height the sky
    // gives way to sea, and the sine adds slanting ripples to its brightness.
    if (t > 0.58f) sky = glm::mix(Hex(0x14365a), Hex(0x061424), (t - 0.58f) / 0.42f) * (0.8f + 0.3f * std::sin(p.x * 0.3f + p.y * 1.3f));
    return glm::vec4(sky, 1.0f);
  });
  SoftSpot(img, c + glm::vec2(20, -25), 20, Hex(0xfff6d0), 0.9f, 4.0f);
  FillCircle(img, c + glm::vec2(20, -25), 9, Rgb(0xfff8e0));
  BevelShape(img, c - 76.0f, c + 76.0f, [&](glm::vec2 p) { return std::abs(SdCircle(p, c, 68)) - 9; }, Hex(0xf5d27a), Hex(0x7a5516), 7, 0.2f);
  for (int i = 0; i < 8; ++i) {
    const float a = i * kPi / 4;
    const glm::vec2 b = c + glm::vec2(std::cos(a), std::sin(a)) * 68.0f;
    BevelShape(img, b - 5.0f, b + 5.0f, [&](glm::vec2 p) { return SdCircle(p, b, 3.5f); }, Hex(0xfff0b0), Hex(0x8a6020), 2, 0.4f);
  }
  // Glass reflection.
  PaintShape(img, c - 62.0f, c + 62.0f, [&](glm::vec2 p) { return std::max(SdCircle(p, c, 56), -SdCircle(p, c + glm::vec2(14, 14), 58)); },
             [&](glm::vec2, float) { return glm::vec4(1, 1, 1, 0.22f); });
  return img;
}

Image PirateFloor() {
  Image img = Planks(256, 256, {.count = 4, .light = Hex(0xa78a62), .dark = Hex(0x5a4328), .vertical = false, .groove = 2.5f, .depth = 2.5f, .seed = 171});
  for (int row = 0; row < 4; ++row)
    for (float x : {20.0f, 148.0f}) {
      // The multiplication and remainder are done before the addition, so the four boards shift
      // their nails by 0, 37, 10 and 47 pixels and the joints look staggered. Each pair sits 12
      // and 52 pixels down a 64-pixel board.
      const glm::vec2 p(x + row * 37 % 64, row * 64 + 12.0f), q = p + glm::vec2(0, 40);
      for (glm::vec2 c : {p, q}) FillCircle(img, c, 2.2f, glm::vec4(Hex(0x2a2018), 0.9f));
    }
  return img;
}

// ---- Talvor: the classic arcade look ----------------------------------------------------------

Image TalvorCabinet() {
  constexpr int N = 512;
  Image img(N, N);
  Field height(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const float u = (x + 0.5f) / N, v = (y + 0.5f) / N;
      const float n = TileFbm(u, v, 181, 4, 4, 4);
      glm::vec3 c = glm::mix(Hex(0x9c0d16), Hex(0xd41c24), 0.5f + 0.5f * n);
      float hgt = 0.0f;
      // A chequered band with chrome pinstripes, across the middle of the tile.
      const float d = std::abs(y + 0.5f - N * 0.5f);
      if (d < 40) {
        // 24 squares across, so the band repeats with the tile.
        const int cx = static_cast<int>(u * 24), cy = static_cast<int>((y + 0.5f - N * 0.5f + 40) / (N / 24.0f));
        c = ((cx + cy) & 1) ? Hex(0x111111) : Hex(0xf2f2f2);
        hgt = 0.3f;
      }
      // Two chrome lines on each side of the band, centred 44 and 54 pixels from the middle and 3
      // pixels to either side. Colour goes from white at the centre to grey at the rim, and the
      // height falls with it.
      for (float edge : {44.0f, 54.0f}) {
        const float e = std::abs(d - edge);
        if (e < 3.0f) {
          c = glm::mix(Hex(0x666a70), Hex(0xffffff), 0.5f + 0.5f * std::cos(e / 3.0f * kPi));
          hgt = 0.6f * (1 - e / 3.0f);
        }
      }
      height.at(x, y) = hgt;
      img.at(x, y) = glm::vec4(c, 1.0f);
    }
  Relight(img, height, 6.0f, true, 0.45f, 50.0f);
  Scatter(N, N, 8, 182, 24, [&](int k, glm::vec2 c) {
    // Stars have a radius of up to 20 pixels, so a centre at least 80 from the middle keeps them
    // clear of the chrome, which ends at 57.
    if (std::abs(c.y - N * 0.5f) < 80) return;
    GlossyStar(img, c, 14 + 6 * Hash01(k, 2, 182), Hex(0xfff27a), Hex(0xe89a10), Hash01(k, 3, 182));
  });
  return img;
}

Image TalvorWall() {
  constexpr int N = 512;
  Image img(N, N);
  img.Shade([&](float u, float v) { return glm::vec4(glm::mix(Hex(0x0a0a1a), Hex(0x16163a), TileFbm(u, v, 191, 4, 4, 4)), 1.0f); });
  // Arcade-carpet confetti: triangles, rings, zigzags and dots in neon colours.
  const glm::vec3 neon[] = {Hex(0xff2e88), Hex(0x2ee6ff), Hex(0xffe02e), Hex(0x7cff4f), Hex(0xb04dff)};
  // Colour follows k % 5 and shape k % 4. The two have no common factor, so each shape appears in
  // all five colours over 20 stamps.
  Scatter(N, N, 70, 192, 30, [&](int k, glm::vec2 c) {
    const glm::vec3 col = neon[k % 5];
    const float a = Hash01(k, 2, 192) * 2 * kPi, s = 10 + 10 * Hash01(k, 3, 192);
    switch (k % 4) {
      case 0: {
        std::vector<glm::vec2> tri;
        for (int i = 0; i < 3; ++i) tri.push_back(c + glm::vec2(std::cos(a + i * 2.094f), std::sin(a + i * 2.094f)) * s);
        FillPolygon(img, tri, glm::vec4(col, 1));
        break;
      }
      case 1: FillRing(img, c, s * 0.7f, 4, glm::vec4(col, 1)); break;
      case 2: {
        // The zigzag starts 1.5 s behind the centre and takes four steps of 0.75 s, so it ends 1.5
        // s ahead of it. The sideways move alternates in sign, which brings every second point
        // back onto the axis.
        glm::vec2 p = c - glm::vec2(std::cos(a), std::sin(a)) * s * 1.5f;
        const glm::vec2 d(std::cos(a), std::sin(a)), nrm(-d.y, d.x);
        for (int i = 0; i < 4; ++i) {
          const glm::vec2 q = p + d * s * 0.75f + nrm * ((i & 1) ? -s * 0.4f : s * 0.4f);
          StrokeLine(img, p, q, 3.5f, glm::vec4(col, 1));
          p = q;
        }
        break;
      }
      default: FillCircle(img, c, s * 0.35f, glm::vec4(col, 1)); break;
    }
  });
  AddGrain(img, 193, 0.08f);
  return img;
}

Image TalvorFloor() {
  constexpr int N = 256, cell = 64;
  Image img(N, N);
  Field height(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const float u = (x + 0.5f) / N, v = (y + 0.5f) / N;
      const int cx = x / cell, cy = y / cell;
      const float lx = (x % cell) + 0.5f, ly = (y % cell) + 0.5f;
      const float edge = std::min({lx, cell - lx, ly, cell - ly});
      const float n = TileFbm(u, v, 201, 5, 8, 8);
      glm::vec3 c = ((cx + cy) & 1) ? glm::mix(Hex(0x101014), Hex(0x2a2a30), n) : glm::mix(Hex(0x8e0c14), Hex(0xc0202a), n);
      // The height is stored first because the next line reads it back to darken the joint, down
      // to half brightness at the tile's rim.
      height.at(x, y) = SmoothStep(0.5f, 2.5f, edge);
      c *= 0.5f + 0.5f * height.at(x, y);
      img.at(x, y) = glm::vec4(c, 1.0f);
    }
  Relight(img, height, 2.0f, true, 0.5f, 40.0f);
  return img;
}

// ---- Classic: the wood-grain bowling alley --------------------------------------------------

Image ClassicCabinet() {
  Image img = Planks(512, 512, {.count = 8, .light = Hex(0xe6b77a), .dark = Hex(0xa0662e), .vertical = true, .groove = 1.5f, .depth = 1.5f, .gloss = 0.25f, .seed = 211});
  // A walnut inlay stripe with a thin brass line, and the polish's broad sheen.
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      const float d = std::abs(y + 0.5f - 256);
      // The opacity of 18 - d softens only the outermost row: d takes half-pixel values, so 17.5
      // gives 0.5 and 16.5 is already full.
      if (d < 18) img.Blend(x, y, glm::vec4(glm::mix(Hex(0x5a3215), Hex(0x3a1f0c), NoiseP(x / 6.0f, y / 2.0f, 212, 512 / 6 + 1, 256)), 1), Clamp01(18 - d));
      // Rows at d = 19.5 and 20.5 get an opacity of exactly 1, and those at 18.5 and 21.5 fail the
      // test, so each brass line is two solid pixels.
      if (std::abs(d - 20) < 1.5f) img.Blend(x, y, glm::vec4(Hex(0xf0d080), 1), 1.5f - std::abs(d - 20));
    }
  return img;
}

Image ClassicWall() {
  constexpr int N = 512, cell = 128;
  Image img(N, N);
  img.Shade([&](float u, float v) { return glm::vec4(glm::mix(Hex(0xe9dcc0), Hex(0xf6ecd6), TileFbm(u, v, 221, 4, 8, 8)), 1.0f); });
  // Mid-century wallpaper: starbursts and boomerangs on a cream ground.
  for (int j = 0; j < N / cell; ++j)
    for (int i = 0; i < N / cell; ++i) {
      // Odd rows move right by half a cell. The last motif in such a row is centred on x = 512,
      // right on the tile edge, so it depends on the wrapped copies to appear whole.
      const glm::vec2 c((i + 0.5f) * cell + ((j & 1) ? cell * 0.5f : 0.0f), (j + 0.5f) * cell);
      Wrapped(N, N, c, cell, [&](glm::vec2 off) {
        const glm::vec2 s = c + off;
        for (int r = 0; r < 8; ++r) {
          const float a = r * kPi / 4 + 0.2f;
          StrokeLine(img, s, s + glm::vec2(std::cos(a), std::sin(a)) * ((r & 1) ? 18.0f : 28.0f), 2.5f, glm::vec4(Hex(0x1f7a7a), 1));
        }
        FillCircle(img, s, 5, Rgb(0xe0622a));
        // The boomerang sits half a cell right of and below the starburst, up to 94 pixels from c
        // on either axis, which is why the reach is a full cell. Cutting a disc moved up and to
        // the right leaves the curved shape.
        const glm::vec2 b = s + glm::vec2(cell * 0.5f, cell * 0.5f);
        PaintShape(img, b - 30.0f, b + 30.0f,
                   [&](glm::vec2 p) { return std::max(SdCircle(p, b, 24), -SdCircle(p, b + glm::vec2(10, -10), 22)); },
                   [&](glm::vec2, float) { return glm::vec4(Hex(0xe8a33a), 1); });
      });
    }
  AddGrain(img, 222, 0.03f);
  return img;
}

Image ClassicFloor() {
  constexpr int N = 256;
  Image img(N, N);
  img.Shade([&](float u, float v) { return glm::vec4(glm::mix(Hex(0x101a3c), Hex(0x1c2a5a), TileFbm(u, v, 231, 3, 8, 8)), 1.0f); });
  // Bowling-alley carpet: planets, stars and swooshes.
  const glm::vec3 colours[] = {Hex(0xffc61a), Hex(0xff4a7a), Hex(0x35d0ff), Hex(0x8cff5a)};
  Scatter(N, N, 30, 232, 20, [&](int k, glm::vec2 c) {
    const glm::vec3 col = colours[k % 4];
    // Shape follows k % 3 and colour k % 4, so the stamps run through all 12 pairs. A planet's
    // ring takes the next colour in the list and so always differs from its body.
    if (k % 3 == 0) GlossyStar(img, c, 9, col, col * 0.7f, Hash01(k, 2, 232));
    else if (k % 3 == 1) {
      FillCircle(img, c, 7, glm::vec4(col, 1));
      FillRing(img, c, 11, 2, glm::vec4(colours[(k + 1) % 4], 1));
    } else
      StrokeLine(img, c - glm::vec2(12, 4), c + glm::vec2(12, -4), 3, glm::vec4(col, 1));
  });
  // Carpet fibres.
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      glm::vec4& c = img.at(x, y);
      // Multiplies in place after all motifs are drawn, so the weave shows in them as well as in
      // the ground. One hash varies per pixel and the other per 2 by 2 block; the factor stays
      // between 0.82 and 1.12.
      c = glm::vec4(glm::vec3(c) * (0.82f + 0.3f * Hash01(x, y, 233) * Hash01(x / 2, y / 2, 234)), 1.0f);
    }
  return img;
}

// ---- Sports: the stadium ------------------------------------------------------------------------

Image SportsCabinet() {
  constexpr int N = 512;
  Image img(N, N);
  Field height(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const float u = (x + 0.5f) / N, v = (y + 0.5f) / N;
      const float n = TileFbm(u, v, 241, 4, 4, 4);
      glm::vec3 c = glm::mix(Hex(0x0c2a6a), Hex(0x17418f), n);
      // Racing stripes: red, white, red, running diagonally and seamless.
      const float s = Fract((u - v) * 2.0f);
      float hgt = 0.0f;
      if (s > 0.42f && s < 0.58f) {
        // Splits the stripe into thirds, with white in the middle and red on both sides.
        const float t = (s - 0.42f) / 0.16f;
        c = (t > 0.33f && t < 0.67f) ? Hex(0xf4f4f4) : Hex(0xd3202a);
        hgt = 0.4f;
      }
      height.at(x, y) = hgt;
      img.at(x, y) = glm::vec4(c, 1.0f);
    }
  Relight(img, height, 3.0f, true, 0.4f, 40.0f);
  Scatter(N, N, 12, 242, 26, [&](int k, glm::vec2 c) {
    // Uses the same diagonal measure as the stripes. A shift of one tile changes it by 2 before
    // Fract, so a ball and its copies get the same answer.
    const float s = Fract((c.x - c.y) / N * 2.0f);
    if (s > 0.36f && s < 0.64f) return;
    // Balls of the stadium: basketballs with their seams and baseballs with red stitching.
    constexpr float r = 22;
    const bool basket = k % 2 == 0;
    BevelShape(img, c - r, c + r, [&](glm::vec2 p) { return SdCircle(p, c, r); }, basket ? Hex(0xf08a3a) : Hex(0xffffff),
               basket ? Hex(0xc85a1a) : Hex(0xc8ccd8), r * 0.35f, 0.3f);
    const glm::vec4 seam = basket ? glm::vec4(Hex(0x2a1408), 1) : glm::vec4(Hex(0xd0202a), 1);
    if (basket) {
      StrokeLine(img, c - glm::vec2(r, 0), c + glm::vec2(r, 0), 1.4f, seam);
      StrokeLine(img, c - glm::vec2(0, r), c + glm::vec2(0, r), 1.4f, seam);
    }
    for (int side = -1; side <= 1; side += 2)
      PaintShape(img, c - r, c + r, [&](glm::vec2 p) {
        // Outlines a circle centred 1.25 r to the side with a radius of 0.9 r, so the curve passes
        // 0.35 r from the ball's centre, about 7.7 pixels here. Taking the larger distance cuts
        // the line off one pixel inside the ball's rim.
        return std::max(std::abs(SdCircle(p, c + glm::vec2(side * r * 1.25f, 0), r * 0.9f)) - 0.8f, SdCircle(p, c, r - 1));
      }, [&](glm::vec2, float) { return seam; });
  });
  return img;
}

Image SportsWall() {
  constexpr int N = 512, rows = 16;
  Image img(N, N);
  const float rowH = static_cast<float>(N) / rows;
  img.Shade([&](float, float v) {
    const float t = Fract(v * rows);
    const glm::vec3 step = glm::mix(Hex(0x2a2f3a), Hex(0x151820), t);
    return glm::vec4(step, 1.0f);
  });
  // Fans in the stands: heads and shirts in team colours, row by row.
  const glm::vec3 shirts[] = {Hex(0xd3202a), Hex(0x1f55c8), Hex(0xf4f4f4), Hex(0xffc61a), Hex(0xd3202a), Hex(0x1f55c8)};
  const glm::vec3 skin[] = {Hex(0xf1c27d), Hex(0xe0ac69), Hex(0xc68642), Hex(0x8d5524), Hex(0xffdbac)};
  // Rows are drawn from top to bottom, so the fans in a lower row overlap the ones behind them.
  for (int r = 0; r < rows; ++r) {
    const int seats = 24;
    for (int s = 0; s < seats; ++s) {
      const float jitter = (Hash01(s, r, 251) - 0.5f) * 6;
      // Fans stand about 21.3 pixels apart, with odd rows moved by half a seat and each fan nudged
      // up to 3 pixels sideways. Some near the right edge land past it, and the wrapped copies
      // bring them back on the left.
      const glm::vec2 base((s + 0.5f + ((r & 1) ? 0.5f : 0.0f)) * N / seats + jitter, (r + 1) * rowH - 2);
      Wrapped(N, N, base, 22, [&](glm::vec2 off) {
        const glm::vec2 b = base + off;
        // The factor must equal the array's length, and the hash must stay below 1, for the index
        // to stay in range. Red and blue are listed twice and so turn up twice as often as white
        // or yellow. The factor of 5 for skin tones works the same way.
        const glm::vec3 shirt = shirts[static_cast<int>(Hash01(s, r, 252) * 6)];
        // The body's shape extends 2 pixels below the painted box, so its rounded lower corners
        // are cut away and the fan ends in a flat line.
        BevelShape(img, b - glm::vec2(9, 14), b + glm::vec2(9, 0), [&](glm::vec2 p) { return SdBox(p, b - glm::vec2(8, 13), b + glm::vec2(8, 2), 5); },
                   shirt, shirt * 0.6f, 3, 0.0f);
        const glm::vec2 head = b - glm::vec2(0, 18);
        const glm::vec3 sk = skin[static_cast<int>(Hash01(s, r, 253) * 5)];
        BevelShape(img, head - 6.0f, head + 6.0f, [&](glm::vec2 p) { return SdCircle(p, head, 5.0f); }, sk, sk * 0.65f, 2.5f, 0.1f);
        // About one fan in five. Subtracting a negative x puts the arm on the right, from (7, -10)
        // up to (12, -28) relative to the base.
        if (Hash01(s, r, 254) > 0.8f)  // an arm up, cheering
          StrokeLine(img, b - glm::vec2(-7, 10), b - glm::vec2(-12, 28), 3.5f, glm::vec4(shirt, 1));
      });
    }
  }
  return img;
}

Image SportsFloor() {
  constexpr int N = 256;
  Image img(N, N);
  img.Shade([&](float u, float v) {
    // One light and one dark band, each 128 pixels wide, so the alternation carries on across the
    // tile edge.
    const float stripe = Fract(u * 2.0f) < 0.5f ? 1.0f : 0.0f;  // mowing stripes
    const float n = TileFbm(u, v, 261, 5, 8, 8);
    glm::vec3 c = glm::mix(Hex(0x2f7d2a), Hex(0x4ea63a), 0.35f * stripe + 0.45f * n);
    return glm::vec4(c, 1.0f);
  });
  Scatter(N, N, 1400, 262, 6, [&](int k, glm::vec2 c) {
    const glm::vec3 col = glm::mix(Hex(0x2a6a22), Hex(0x8fd46a), Hash01(k, 2, 262));
    StrokeLine(img, c, c + glm::vec2((Hash01(k, 3, 262) - 0.5f) * 3, -4), 1.0f, glm::vec4(col, 0.6f));
  });
  return img;
}

}  // namespace
}  // namespace theme

// Looks up a theme by its exact, case-sensitive key. It hands back the painting functions without
// calling them, so no image is made here. An empty or unknown key is not reported; it gets the
// Anniversary set at the end.
ThemeArt ArtForTheme(const std::string& key) {
  using namespace theme;
  using paint::Hex;
  if (key == "Nature") return {NatureCabinet, BackboardNature, NatureWall, NatureFloor, Hex(0xfff2c8), Hex(0x1c3a16), Hex(0x7ccf3a)};
  if (key == "Space") return {SpaceCabinet, BackboardSpace, SpaceWall, SpaceFloor, Hex(0xc8dcff), Hex(0x070a1c), Hex(0x35c8ff)};
  // This theme has no wall or floor painter of its own, so a caller must check those two entries
  // for null before calling them.
  if (key == "Ninja") return {NinjaCabinet, BackboardNinja, nullptr, nullptr, Hex(0xffd8c0), Hex(0x2a0a0a), Hex(0xd4261f)};
  if (key == "Zombie") return {ZombieCabinet, BackboardZombie, ZombieWall, ZombieFloor, Hex(0xd8ffc0), Hex(0x18220f), Hex(0x9aff4a)};
  if (key == "Pirate") return {PirateCabinet, BackboardPirate, PirateWall, PirateFloor, Hex(0xffe2b0), Hex(0x2a1a0e), Hex(0xe8c46a)};
  if (key == "Talvor") return {TalvorCabinet, BackboardTalvor, TalvorWall, TalvorFloor, Hex(0xffd0e0), Hex(0x0e0e22), Hex(0xe8ecf2)};
  if (key == "Classic") return {ClassicCabinet, BackboardClassic, ClassicWall, ClassicFloor, Hex(0xffe6c0), Hex(0x3a2a18), Hex(0xe2b070)};
  if (key == "Sports") return {SportsCabinet, BackboardSports, SportsWall, SportsFloor, Hex(0xf0f4ff), Hex(0x0e1a3a), Hex(0xd3202a)};
  return {AnniversaryCabinet, BackboardAnniversary, AnniversaryWall, AnniversaryFloor, Hex(0xffe0b8), Hex(0x1a0b3d), Hex(0xffd34a)};
}

}  // namespace assetgen
