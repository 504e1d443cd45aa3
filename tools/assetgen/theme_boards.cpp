// The backboards: the big picture behind the holes, seen straight on from the player's end, so
// each is one bold motif with strong contrast, and a raised frame.

#include <cmath>
#include <functional>

#include "theme_parts.h"

namespace assetgen::theme {

using namespace paint;

namespace {
// Canvas size shared by the painters below. Many of their positions are plain pixel numbers for
// 384 x 512, such as the sun at (290, 110), so a new size would not carry the pictures along.
constexpr int W = 384, H = 512;

// Alternating rays from `centre`, mixed over what is already there.
void Sunburst(Image& img, glm::vec2 centre, int rays, glm::vec3 a, glm::vec3 b, float opacity, float twist = 0.0f) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const glm::vec2 d = glm::vec2(x + 0.5f, y + 0.5f) - centre;
      // Because the cosine repeats `rays` times in a full turn and `rays` is an integer, the
      // pattern joins up where atan2 jumps from pi to -pi. With 16 rays, one pair of `a` and `b`
      // spans 22.5 degrees.
      const float ang = std::atan2(d.y, d.x) + twist;
      const float s = 0.5f + 0.5f * std::cos(ang * rays);
      // The narrow band around 0.5 softens the ray edges; t = 0 gives `a` and t = 1 gives `b`.
      const float t = SmoothStep(0.45f, 0.55f, s);
      // Brightness falls towards half at 420 px. The canvas corners are 320 px from its middle, so
      // a centred burst stays above half there.
      const float fade = 1.0f - SmoothStep(0.0f, 420.0f, glm::length(d)) * 0.5f;
      img.Blend(x, y, glm::vec4(glm::mix(a, b, t) * fade, opacity));
    }
}

void VerticalGradient(Image& img, glm::vec3 top, glm::vec3 bottom, std::uint32_t seed, float noise = 0.06f) {
  // The noise scales the brightness instead of being added to it, so dark tones vary in smaller
  // steps. With `noise` at 0.06, n = 0.5 gives a factor of 1.06.
  img.Shade([&](float u, float v) {
    const float n = Fbm(u * 6, v * 8, seed, 4) - 0.5f;
    return glm::vec4(glm::clamp(glm::mix(top, bottom, v) * (1.0f + n * noise * 2), 0.0f, 1.0f), 1.0f);
  });
}

// A sphere shaded from the top left, with `surface(q)` giving the colour at the unit-disc point q.
template <class Surface>
void Sphere(Image& img, glm::vec2 c, float r, Surface&& surface, float gloss = 0.3f) {
  // In the picture y grows downwards, so negative x and y point to the top left; positive z points
  // at the viewer.
  const glm::vec3 light = glm::normalize(glm::vec3(-0.5f, -0.7f, 0.6f));
  PaintShape(img, c - r, c + r, [&](glm::vec2 p) { return SdCircle(p, c, r); }, [&](glm::vec2 p, float) {
    const glm::vec2 q = (p - c) / r;
    // On the softened rim q can be slightly longer than 1; the clamp keeps the square root from
    // giving NaN there.
    const float z = std::sqrt(std::max(0.0f, 1 - glm::dot(q, q)));
    const glm::vec3 n(q, z);
    const float diffuse = std::max(0.0f, glm::dot(n, light));
    // The highlight uses the half vector between the light and a viewer straight ahead; the
    // exponent of 40 keeps it a small spot.
    const float spec = std::pow(std::max(0.0f, glm::dot(n, glm::normalize(light + glm::vec3(0, 0, 1)))), 40.0f);
    // The 0.18 keeps the unlit side from going black. A fully lit point reaches a factor of 1.08
    // before the gloss, hence the clamp on the result.
    const glm::vec3 col = surface(q) * (0.18f + 0.9f * diffuse) + glm::vec3(gloss * spec);
    return glm::vec4(glm::clamp(col, 0.0f, 1.0f), 1.0f);
  });
}

// The painter is handed to DropShadow and then run on the picture itself, so it must draw on the
// image it is given, not on a captured one, and give the same shape both times.
void Shadowed(Image& img, const std::function<void(Image&)>& paintShape, glm::vec2 offset, int blur, float opacity) {
  DropShadow(img, paintShape, offset, blur, opacity);
  paintShape(img);
}

}  // namespace

// Painted from back to front, as later layers cover earlier ones; the frame comes last so that it
// lies over whatever reaches the edges.
Image BackboardAnniversary() {
  Image img(W, H);
  img.Shade([&](float u, float v) {
    // The factor 1.33 is 512 / 384: it makes distances in v count in the same pixel scale as those
    // in u, so the gradient is round, not oval.
    const float r = glm::length(glm::vec2(u - 0.5f, (v - 0.48f) * 1.33f));
    return glm::vec4(glm::mix(Hex(0x6a1fa0), Hex(0x12042a), SmoothStep(0.0f, 0.75f, r)), 1.0f);
  });
  const glm::vec2 c(W * 0.5f, H * 0.5f);
  Sunburst(img, c, 16, Hex(0xff3cac), Hex(0x5b21b6), 0.35f);
  // Neon rings.
  for (auto [r, col] : {std::pair{150.0f, Hex(0x2de2ff)}, std::pair{122.0f, Hex(0xff3cac)}}) {
    // The glow is blurred on a transparent image of its own, so the rays underneath stay sharp.
    // The thin, nearly white ring drawn afterwards gives the neon its crisp core.
    Image glow(W, H, glm::vec4(0.0f));
    FillRing(glow, c, r, 10, glm::vec4(col, 1));
    Blur(glow, 8);
    img.Draw(glow, 0, 0, W, H);
    FillRing(img, c, r, 4, glm::vec4(glm::mix(col, glm::vec3(1), 0.6f), 1));
  }
  // The big gold star with a drop shadow.
  Shadowed(img, [&](Image& target) { GlossyStar(target, c, 105, Hex(0xfff1a8), Hex(0xc98a10), 0.0f); }, {6, 10}, 6, 0.6f);
  GlossyStar(img, c, 60, Hex(0xffffff), Hex(0xffd34a), 0.0f);
  // Confetti.
  const glm::vec3 party[] = {Hex(0xff3cac), Hex(0x2de2ff), Hex(0xffe02e), Hex(0x7cff4f)};
  for (int k = 0; k < 46; ++k) {
    const glm::vec2 p(30 + Hash01(k, 0, 301) * (W - 60), 30 + Hash01(k, 1, 301) * (H - 60));
    // Pieces landing within 160 px of the centre are dropped to keep the star and the rings clear,
    // so 46 is an upper limit, not the number drawn.
    if (glm::length(p - c) < 160) continue;
    const float a = Hash01(k, 2, 301) * kPi;
    // `d` is half the length and `n` half the width, so a piece measures 12 x 6 px. Angles up to
    // pi are enough, since a rectangle looks the same after half a turn.
    const glm::vec2 d(std::cos(a) * 6, std::sin(a) * 6), n(-d.y * 0.5f, d.x * 0.5f);
    FillPolygon(img, {p - d - n, p + d - n, p + d + n, p - d + n}, glm::vec4(party[k % 4], 1));
  }
  Lettering title{.size = 62, .top = Hex(0xfff6c8), .bottom = Hex(0xf0a818), .outline = Hex(0x3a0a4a), .outlineWidth = 6,
                  .glow = Hex(0xff3cac), .glowWidth = 16, .glowOpacity = 0.9f};
  DrawLettering(img, "ROLVEX", {W * 0.5f, 66}, title);
  BoardFrame(img, 22, Hex(0xffe27a), Hex(0x8a5a10));
  return img;
}

Image BackboardNature() {
  Image img(W, H);
  VerticalGradient(img, Hex(0x5fb4f0), Hex(0xd8f0ff), 311);
  const glm::vec2 sun(290, 110);
  SoftSpot(img, sun, 110, Hex(0xfff4b0), 0.7f, 1.5f);
  FillCircle(img, sun, 38, Rgb(0xffe46a));
  // Rolling hills, far to near.
  const glm::vec3 hills[] = {Hex(0x8cc46a), Hex(0x5fa040), Hex(0x3a7a28)};
  for (int layer = 0; layer < 3; ++layer) {
    // The ridges sit around y = 300, 355 and 410, so a nearer hill covers the foot of the one
    // behind it. The phase shift of 1.7 per layer keeps their crests from lining up.
    const float base = 300 + layer * 55.0f;
    for (int x = 0; x < W; ++x) {
      const float top = base - 30 * std::sin(x * 0.012f + layer * 1.7f) - 18 * (Fbm(x * 0.01f, layer * 3.0f, 312, 3) - 0.5f) * 2;
      for (int y = static_cast<int>(top); y < H; ++y) {
        const float shade = 1.0f - 0.25f * Clamp01((y - top) / 120);
        // The last argument acts as the pixel's coverage and smooths the ridge: with top = 300.3,
        // row 300 gets 0.2 and row 301 gets 1.
        img.Blend(x, y, glm::vec4(hills[layer] * shade * (0.92f + 0.16f * Hash01(x, y, 313 + layer)), 1.0f), Clamp01(y - top + 0.5f));
      }
    }
  }
  // The tree: a trunk and a canopy of lit leaf clusters.
  const std::vector<glm::vec2> trunk{{170, 470}, {182, 330}, {168, 260}, {200, 262}, {205, 330}, {222, 470}};
  PaintShape(img, {160, 250}, {230, 480}, [&](glm::vec2 p) { return SdPolygon(p, trunk); }, [&](glm::vec2 p, float d) {
    // Bark: furrows running up the trunk, lit from the left.
    const float furrow = Fbm(p.x * 0.15f, p.y * 0.02f, 316, 4);
    // `d` is negative inside the trunk, so the light has 0.4 of its strength at the outline and
    // all of it from 3.6 px inwards. Across the trunk it falls from 1 at x = 185 to 0.25 at x =
    // 215.
    const float light = Clamp01(0.75f - (p.x - 195) / 40.0f) * Clamp01(-d / 6.0f + 0.4f);
    return glm::vec4(glm::mix(Hex(0x3a2210), Hex(0x9a6a3a), Clamp01(furrow * 0.8f + light * 0.5f)), 1.0f);
  });
  const glm::vec2 blobs[] = {{192, 190}, {130, 220}, {255, 220}, {160, 150}, {230, 150}, {192, 115}, {110, 270}, {275, 270}};
  for (int i = 0; i < 8; ++i) {
    const glm::vec2 b = blobs[i];
    // The last two clusters, which hang low at the sides, get a radius of 40 instead of 58.
    const float r = 58 - (i > 5 ? 18 : 0);
    // Noise added to the distance makes the outline uneven: a noise value of 0.7 adds 2.8 and
    // pulls the edge in by about that many pixels, while one below 0.5 pushes it out.
    BevelShape(img, b - r, b + r, [&](glm::vec2 p) { return SdCircle(p, b, r) + (Fbm(p.x * 0.08f, p.y * 0.08f, 314, 3) - 0.5f) * 14; },
               Hex(0x6ccf3a), Hex(0x1f6a1a), 22, 0.1f);
  }
  // Loose leaves fall in x 62 to 322 and y 90 to 290, breaking up the round clusters. They come
  // before the apples so that they do not cover them.
  for (int k = 0; k < 60; ++k) {
    const glm::vec2 p = glm::vec2(192, 190) + glm::vec2(Hash01(k, 0, 315) - 0.5f, Hash01(k, 1, 315) - 0.5f) * glm::vec2(260, 200);
    Leaf(img, p, Hash01(k, 2, 315) * 2 * kPi, 9, 4, glm::mix(Hex(0x8ee04a), Hex(0x3a9a2a), Hash01(k, 3, 315)));
  }
  // Apples.
  for (glm::vec2 a : {glm::vec2(140, 230), glm::vec2(240, 180), glm::vec2(205, 250), glm::vec2(165, 160)})
    Sphere(img, a, 11, [](glm::vec2) { return Hex(0xe02a1a); }, 0.6f);
  BoardFrame(img, 22, Hex(0xb07a44), Hex(0x4a2a10));
  return img;
}

Image BackboardSpace() {
  Image img(W, H);
  img.Shade([&](float u, float v) {
    // Separate seeds and scales keep the purple and blue clouds from sharing a shape. Below the
    // lower thresholds, 0.45 and 0.5, the dark gradient shows unchanged.
    const float a = Fbm(u * 3, v * 4, 321, 6), b = Fbm(u * 4 + 3, v * 3, 322, 5);
    glm::vec3 c = glm::mix(Hex(0x04030e), Hex(0x0a0830), v);
    c = glm::mix(c, Hex(0x5a1e8a), SmoothStep(0.45f, 0.85f, a) * 0.8f);
    c = glm::mix(c, Hex(0x1f6ab0), SmoothStep(0.5f, 0.85f, b) * 0.6f);
    return glm::vec4(c, 1.0f);
  });
  // Stars: if Hash01 is evenly spread, about 6 pixels in 1000 pass the test. Their brightness
  // needs a second seed, because the hash that passed is above 0.994 and would make them nearly
  // alike.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (Hash01(x, y, 323) > 0.994f) img.Blend(x, y, glm::vec4(1, 1, 1, 0.5f + 0.5f * Hash01(x, y, 324)));
  const glm::vec2 c(W * 0.5f, H * 0.52f);
  const float r = 105;
  // The ring is painted in two passes around the planet: the back half, then the sphere over it,
  // then the front half across the sphere. In another order the ring would not seem to go round
  // the planet.
  auto ring = [&](Image& target, bool front) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const glm::vec2 q = (glm::vec2(x + 0.5f, y + 0.5f) - c);
        // A rotation by about 20 degrees, with 0.94 as the cosine and 0.34 as the sine.
        const glm::vec2 rq(q.x * 0.94f + q.y * 0.34f, -q.x * 0.34f + q.y * 0.94f);  // tilted
        // `e` is the distance in planet radii, with the tilted y stretched 4.2 times to flatten
        // the ring: e = 1.5 lies 157.5 px out on the long axis but 37.5 px out on the short one.
        const float e = glm::length(glm::vec2(rq.x, rq.y * 4.2f)) / r;
        if (e < 1.25f || e > 2.05f) continue;
        // With y growing downwards, positive rq.y is the lower half, the one that passes in front.
        if ((rq.y > 0) != front) continue;
        const float band = 0.6f + 0.4f * std::sin(e * 40) * std::sin(e * 13);
        // The dark division in the ring: nothing is drawn within 0.03 of e = 1.72, and the ring is
        // back to full strength 0.05 away from it.
        const float gap = SmoothStep(0.0f, 0.02f, std::abs(e - 1.72f) - 0.03f);
        target.Blend(x, y, glm::vec4(glm::mix(Hex(0xc8a878), Hex(0xf4e2bc), band), 0.9f * gap * SmoothStep(1.25f, 1.3f, e) * (1 - SmoothStep(2.0f, 2.05f, e))));
      }
  };
  ring(img, false);
  Sphere(img, c, r, [&](glm::vec2 q) {
    // The noise shifts the phase of the sine, so the cloud bands waver instead of running straight
    // across.
    const float bands = 0.5f + 0.5f * std::sin(q.y * 16 + (Fbm(q.x * 2 + 5, q.y * 9, 325, 4) - 0.5f) * 5);
    return glm::mix(Hex(0xc8904a), Hex(0xf6dca0), bands);
  }, 0.25f);
  ring(img, true);
  // Two moons and a far blue planet.
  Sphere(img, {70, 110}, 26, [](glm::vec2 q) { return glm::mix(Hex(0x9a9aa6), Hex(0xd8d8e0), Fbm(q.x * 4 + 2, q.y * 4, 326, 3)); });
  Sphere(img, {320, 420}, 16, [](glm::vec2 q) { return glm::mix(Hex(0x7a6a5a), Hex(0xc0b0a0), Fbm(q.x * 4, q.y * 4, 327, 3)); });
  Sphere(img, {300, 90}, 36, [](glm::vec2 q) { return glm::mix(Hex(0x2a6ad8), Hex(0x8ad8ff), 0.5f + 0.5f * std::sin(q.y * 8)); });
  BoardFrame(img, 22, Hex(0xc8d0dc), Hex(0x3a4250));
  return img;
}

Image BackboardNinja() {
  Image img(W, H);
  img.Shade([&](float u, float v) {
    // The `fibre` noise is stretched along y: one unit of its input is about 10 px wide but 85 px
    // tall, so the paper's grain runs up and down.
    const float fibre = Fbm(u * 40, v * 6, 331, 3), blot = Fbm(u * 4, v * 4, 332, 4);
    return glm::vec4(glm::mix(Hex(0xe8dcc0), Hex(0xf6efdc), 0.5f * fibre + 0.5f * blot), 1.0f);
  });
  // Shoji lattice, faint behind everything.
  for (int x = 64; x < W; x += 64) StrokeLine(img, {float(x), 0}, {float(x), float(H)}, 3, glm::vec4(Hex(0x8a6a4a), 0.25f));
  for (int y = 96; y < H; y += 96) StrokeLine(img, {0, float(y)}, {float(W), float(y)}, 3, glm::vec4(Hex(0x8a6a4a), 0.25f));
  // The red sun.
  const glm::vec2 sun(W * 0.56f, H * 0.4f);
  // The box reaches 8 px beyond the radius of 112, which leaves room for the brushed, uneven rim.
  PaintShape(img, sun - 120.0f, sun + 120.0f, [&](glm::vec2 p) { return SdCircle(p, sun, 112) + (Fbm(p.x * 0.05f, p.y * 0.05f, 333, 3) - 0.5f) * 5; },
             [&](glm::vec2 p, float) { return glm::vec4(glm::mix(Hex(0xe0241c), Hex(0xa80e12), Clamp01((p.y - sun.y + 112) / 224)), 1.0f); });
  // Bamboo stalks on the left, in ink: one tall cane each with its nodes, and leaves.
  for (int st = 0; st < 3; ++st) {
    // The canes get thinner to the right, with half widths of 12, 9.5 and 7, and fan out: their
    // tops shift by -6, 0 and 6 px.
    const float x = 40.0f + st * 36, half = 12 - st * 2.5f, lean = (st - 1) * 6.0f;
    // The distance is measured sideways from the leaning axis. That is close to the true distance,
    // because the axis shifts by no more than 6 px over the whole height.
    auto cane = [&](glm::vec2 p) {
      const float t = 1.0f - p.y / H;
      return std::abs(p.x - (x + lean * t)) - half;
    };
    PaintShape(img, {x - half - 10, 0}, {x + half + 10, float(H)}, cane, [&](glm::vec2 p, float d) {
      const float across = Clamp01(-d / half);  // 0 at the rim, 1 at the middle
      const float side = (p.x - (x + lean * (1.0f - p.y / H))) / half;
      glm::vec3 c = glm::mix(Hex(0x0c140a), Hex(0x3a4a2c), Clamp01(0.6f - side * 0.5f) * across);
      // A node comes round every 82 px, as 4 dark rows followed by 4 lighter ones. The offset of
      // 37 per cane staggers them: the second cane has a dark node at y = 45 to 49, the first at 0
      // to 4.
      const float node = std::fmod(p.y + st * 37.0f, 82.0f);
      if (node < 4.0f) c = Hex(0x0a0c08);
      else if (node < 8.0f) c *= 1.4f;
      return glm::vec4(c, 1.0f);
    });
    for (int l = 0; l < 4; ++l) {
      const glm::vec2 p(x + 26, 50.0f + l * 118 + st * 34);
      Leaf(img, p, -0.5f + l * 0.3f, 30, 6, Hex(0x1c2a14));
      Leaf(img, p + glm::vec2(6, 14), 0.2f + l * 0.2f, 24, 5, Hex(0x243418));
    }
  }
  // A shuriken spinning out of the sun.
  const glm::vec2 c(W * 0.6f, H * 0.72f);
  Shadowed(img, [&](Image& target) {
    const auto pts = StarPoints(c, 4, 62, 16, 0.3f);
    // Taking the larger of the star's distance and the negated circle cuts a hole of radius 9
    // through the middle, so the background shows there.
    BevelShape(target, c - 64.0f, c + 64.0f, [&](glm::vec2 p) { return std::max(SdPolygon(p, pts), -SdCircle(p, c, 9)); },
               Hex(0x8a9098), Hex(0x1c1e22), 12, 0.3f);
  }, {6, 8}, 5, 0.5f);
  // A brush-stroke seal in red.
  BevelShape(img, {300, 440}, {350, 490}, [&](glm::vec2 p) { return SdBox(p, {302, 442}, {348, 488}, 4); }, Hex(0xd02a20), Hex(0x9a1a14), 2);
  StrokeLine(img, {312, 455}, {338, 455}, 4, Rgb(0xf6efdc));
  StrokeLine(img, {325, 450}, {325, 482}, 4, Rgb(0xf6efdc));
  StrokeLine(img, {312, 474}, {338, 474}, 4, Rgb(0xf6efdc));
  BoardFrame(img, 22, Hex(0x3a1414), Hex(0x050202));
  // Gold inner line on the lacquer frame.
  PaintShape(img, {0, 0}, {W, H}, [&](glm::vec2 p) { return std::abs(SdBox(p, {10, 10}, {W - 10.0f, H - 10.0f}, 12)) - 1.2f; },
             [&](glm::vec2, float) { return glm::vec4(Hex(0xe0b040), 1); });
  return img;
}

Image BackboardZombie() {
  Image img(W, H);
  VerticalGradient(img, Hex(0x06140a), Hex(0x2a4a22), 341, 0.15f);
  const glm::vec2 moon(250, 130);
  SoftSpot(img, moon, 150, Hex(0xb8ff6a), 0.35f, 1.5f);
  // The craters come from Voronoi: where it nears 0 the sixth power nears 1 and takes up to 30
  // percent off the colour, and the high power keeps the spots small.
  Sphere(img, moon, 70, [](glm::vec2 q) {
    return glm::mix(Hex(0xb8e08a), Hex(0xe8ffc8), Fbm(q.x * 3 + 4, q.y * 3, 342, 4)) * (1 - 0.3f * std::pow(1 - Voronoi(q.x * 3 + 5, q.y * 3, 343) * 1.5f, 6.0f));
  }, 0.05f);
  // Bare trees and tombstones in silhouette.
  const glm::vec3 ink = Hex(0x050a05);
  for (int x = 0; x < W; ++x) {
    const float top = 400 - 14 * std::sin(x * 0.02f) - 10 * Fbm(x * 0.05f, 0, 344, 3);
    for (int y = static_cast<int>(top); y < H; ++y) img.Blend(x, y, glm::vec4(ink, 1), Clamp01(y - top + 0.5f));
  }
  // The trunk starts at y = 420, below the ridge of the ground, and shares its ink colour, so its
  // foot merges into the earth.
  StrokeLine(img, {60, 420}, {70, 240}, 12, glm::vec4(ink, 1));
  for (auto [a, b] : {std::pair{glm::vec2(68, 290), glm::vec2(20, 230)}, std::pair{glm::vec2(70, 260), glm::vec2(120, 200)},
                      std::pair{glm::vec2(110, 210), glm::vec2(140, 190)}, std::pair{glm::vec2(35, 245), glm::vec2(25, 205)}})
    StrokeLine(img, a, b, 5, glm::vec4(ink, 1));
  for (auto [x, h] : {std::pair{120.0f, 90.0f}, std::pair{250.0f, 120.0f}, std::pair{330.0f, 80.0f}}) {
    // The stone's size follows from its height: h = 120 gives a half width of 45.6, a top at y =
    // 300 and a round head centred at y = 345.6.
    const float base = 420, wdt = h * 0.38f;
    // The init captures give the lambda ordinary variables, since C++17 does not let it capture
    // structured bindings directly.
    auto stone = [&, x = x, h = h](glm::vec2 p) {
      return std::min(SdBox(p, {x - wdt, base - h + wdt}, {x + wdt, base + 10}), SdCircle(p, {x, base - h + wdt}, wdt));
    };
    BevelShape(img, {x - wdt, base - h}, {x + wdt, base + 10}, stone, Hex(0x7a8272), Hex(0x3a4036), 6, 0.0f);
    DrawText(img, "RIP", {x, base - h + wdt + 12}, h * 0.2f, glm::vec4(Hex(0x20241c), 0.9f));
  }
  // A hand rising from the grave.
  const glm::vec2 wrist(195, 455);
  const glm::vec3 skin = Hex(0x7a9a5a);
  BevelShape(img, wrist - glm::vec2(20, 80), wrist + glm::vec2(20, 20), [&](glm::vec2 p) {
    float d = SdBox(p, wrist - glm::vec2(16, 40), wrist + glm::vec2(16, 30), 8);
    // The finger tips reach 60, 68, 68 and 60 px above the wrist, so the middle two are longest.
    // Taking the smallest distance merges fingers, palm and thumb into one shape with a single
    // bevel.
    for (int f = 0; f < 4; ++f) d = std::min(d, SdSegment(p, wrist + glm::vec2(-12 + f * 8.0f, -40), wrist + glm::vec2(-14 + f * 9.5f, -72 + std::abs(f - 1.5f) * 8), 3.6f));
    d = std::min(d, SdSegment(p, wrist + glm::vec2(14, -22), wrist + glm::vec2(30, -40), 4.0f));
    return d;
  }, glm::mix(skin, glm::vec3(1), 0.2f), skin * 0.5f, 5, 0.05f);
  // Slime dripping from the top edge.
  for (int k = 0; k < 9; ++k) {
    const float x = 20 + k * 42.0f + Hash01(k, 0, 345) * 14, len = 30 + 60 * Hash01(k, 1, 345);
    // The drop at the end has radius 8, so the box goes 10 px past `len` to hold it.
    BevelShape(img, {x - 10, 0}, {x + 10, len + 10}, [&](glm::vec2 p) {
      return std::min(SdSegment(p, {x, 0}, {x, len}, 5), SdCircle(p, {x, len}, 8));
    }, Hex(0x9aff4a), Hex(0x3a9a1a), 4, 0.3f);
  }
  BoardFrame(img, 22, Hex(0x5a6a3a), Hex(0x1a2010));
  return img;
}

Image BackboardPirate() {
  Image img(W, H);
  VerticalGradient(img, Hex(0x1a0f2a), Hex(0xf08a3a), 351, 0.05f);
  SoftSpot(img, {W * 0.5f, 340}, 180, Hex(0xffd070), 0.6f, 1.5f);
  // The disc spans y = 304 to 396, but the sea loop overwrites the picture from y = 340 down,
  // which leaves a setting sun on the horizon. Drawing it after the sea would undo that.
  FillCircle(img, {W * 0.5f, 350}, 46, Rgb(0xffc04a));
  // The sea with rolling waves.
  for (int y = 340; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float t = (y - 340) / float(H - 340);
      const float wave = std::sin(x * 0.06f + y * 0.4f + Fbm(x * 0.02f, y * 0.05f, 352, 3) * 6);
      glm::vec3 c = glm::mix(Hex(0x2a4a6a), Hex(0x0a1a2a), t) * (0.85f + 0.2f * wave);
      const float glitter = Fbm(x * 0.05f, y * 0.3f, 353, 3);
      // The sun's reflection lies on wave crests in a path that narrows towards the viewer: with
      // glitter = 0.5 it reaches 63 px to either side at the horizon and 31.5 px halfway down. Its
      // colour fades with the same 1 - t.
      if (std::abs(x - W * 0.5f) < 70 * (1 - t) * (0.4f + glitter) && wave > 0.3f) c = glm::mix(c, Hex(0xffd070), 0.7f * (1 - t));
      img.at(x, y) = glm::vec4(c, 1.0f);
    }
  // The skull and crossbones.
  const glm::vec2 c(W * 0.5f, 205);
  const glm::vec3 bone = Hex(0xf4ecd8), boneDark = Hex(0xb0a488);
  Shadowed(img, [&](Image& target) {
    for (int s = -1; s <= 1; s += 2) {
      const glm::vec2 a = c + glm::vec2(-110.0f * s, 95), b = c + glm::vec2(110.0f * s, -40);
      // The two bones run in opposite diagonals, so min and max put the box corners in order. The
      // knobs reach 27 px from the bone's ends, 12 sideways plus a radius of 15, and the margin of
      // 30 covers that.
      BevelShape(target, glm::min(a, b) - 30.0f, glm::max(a, b) + 30.0f, [&](glm::vec2 p) {
        float d = SdSegment(p, a, b, 13);
        const glm::vec2 dir = glm::normalize(b - a), nrm(-dir.y, dir.x);
        for (glm::vec2 end : {a, b})
          for (int side = -1; side <= 1; side += 2) d = std::min(d, SdCircle(p, end + nrm * (side * 12.0f), 15));
        return d;
      }, bone, boneDark, 8, 0.1f);
    }
    // The skull covers the crossing of the bones. Being in the same painter, skull and bones are
    // shadowed as one shape, and the skull casts no shadow on the bones.
    BevelShape(target, c - glm::vec2(90, 100), c + glm::vec2(90, 110), [&](glm::vec2 p) {
      return std::min(SdEllipse(p, c - glm::vec2(0, 12), {84, 80}), SdBox(p, c + glm::vec2(-48, 30), c + glm::vec2(48, 98), 20));
    }, bone, boneDark, 14, 0.15f);
  }, {6, 10}, 6, 0.6f);
  const glm::vec3 hole = Hex(0x1a0f14);
  for (int s = -1; s <= 1; s += 2)
    PaintShape(img, c + glm::vec2(s * 34 - 26.0f, -34), c + glm::vec2(s * 34 + 26.0f, 16),
               [&](glm::vec2 p) { return SdEllipse(p, c + glm::vec2(s * 34.0f, -8), {24, 22}); },
               [&](glm::vec2 p, float) { return glm::vec4(hole, 1); });
  FillPolygon(img, {c + glm::vec2(0, 22), c + glm::vec2(-11, 44), c + glm::vec2(11, 44)}, glm::vec4(hole, 1));
  // Five dark gaps, 15 px apart, end at the lower edge of the jaw and divide it into teeth.
  for (int t = -2; t <= 2; ++t) StrokeLine(img, c + glm::vec2(t * 15.0f, 70), c + glm::vec2(t * 15.0f, 98), 4, glm::vec4(boneDark * 0.6f, 1));
  BoardFrame(img, 22, Hex(0x8a5a2a), Hex(0x2a1608));
  PaintShape(img, {0, 0}, {W, H}, [&](glm::vec2 p) { return std::abs(SdBox(p, {9, 9}, {W - 9.0f, H - 9.0f}, 14)) - 1.5f; },
             [&](glm::vec2, float) { return glm::vec4(Hex(0xe8c46a), 1); });
  return img;
}

Image BackboardTalvor() {
  Image img(W, H);
  VerticalGradient(img, Hex(0x0a0a1e), Hex(0x1a0a2a), 361, 0.1f);
  // With 12 rays the pattern repeats every 0.524 radians, so a twist of 0.13 is a quarter of that:
  // the borders between rays, not their middles, fall on the upright and level lines through the
  // centre.
  Sunburst(img, {W * 0.5f, H * 0.62f}, 12, Hex(0xd41c24), Hex(0x0a0a1e), 0.55f, 0.13f);
  // A chequered band and chrome lines.
  for (int y = 250; y < 300; ++y)
    for (int x = 0; x < W; ++x) img.at(x, y) = ((x / 25 + (y - 250) / 25) & 1) ? Rgb(0x101010) : Rgb(0xf0f0f0);
  // The chrome bars run 5 px past both sides of the picture, so their bevelled ends fall outside
  // it and they look continuous.
  for (float y : {244.0f, 306.0f})
    BevelShape(img, {0, y - 5}, {float(W), y + 5}, [&](glm::vec2 p) { return SdBox(p, {-5, y - 4}, {W + 5.0f, y + 4}); }, Hex(0xffffff), Hex(0x60646a), 4, 0.3f);
  Lettering title{.size = 78, .top = Hex(0xfff27a), .bottom = Hex(0xe86a10), .outline = Hex(0x200404), .outlineWidth = 7,
                  .glow = Hex(0xff3a3a), .glowWidth = 18, .glowOpacity = 0.8f};
  DrawLettering(img, "TALVOR", {W * 0.5f, 150}, title);
  Lettering sub{.size = 40, .top = Hex(0xffffff), .bottom = Hex(0x8ad8ff), .outline = Hex(0x04102a), .outlineWidth = 5,
                .glow = Hex(0x2ee6ff), .glowWidth = 12, .glowOpacity = 0.7f};
  DrawLettering(img, "ARCADE", {W * 0.5f, 380}, sub);
  for (glm::vec2 s : {glm::vec2(60, 60), glm::vec2(324, 60), glm::vec2(70, 450), glm::vec2(314, 450)}) GlossyStar(img, s, 22, Hex(0xfff27a), Hex(0xe89a10));
  BoardFrame(img, 22, Hex(0xe8ecf2), Hex(0x4a4e56));
  return img;
}

Image BackboardClassic() {
  Image img = Planks(W, H, {.count = 6, .light = Hex(0xe2b070), .dark = Hex(0x9a5e28), .vertical = true, .groove = 1.5f, .depth = 1.5f, .gloss = 0.2f, .seed = 371});
  const glm::vec2 c(W * 0.5f, 240);
  // A retro starburst behind the pins.
  const auto burst = StarPoints(c, 12, 170, 120, 0.1f);
  BevelShape(img, c - 170.0f, c + 170.0f, [&](glm::vec2 p) { return SdPolygon(p, burst); }, Hex(0xfff0c8), Hex(0xf0c878), 6, 0.0f);
  // The disc's radius of 118 stays just inside the star's inner radius of 120, so a thin rim of
  // the star shows even between its points.
  BevelShape(img, c - 130.0f, c + 130.0f, [&](glm::vec2 p) { return SdCircle(p, c, 118); }, Hex(0x2a8a8a), Hex(0x145050), 8, 0.0f);
  // Three pins and a ball.
  auto pin = [&](glm::vec2 b, float s) {
    // The pin is described in units of `s` around its base point `b`, with y negative upwards.
    // Multiplying the result by `s` turns it back into pixels, which the bevel width needs.
    auto sdf = [&](glm::vec2 p) {
      const glm::vec2 q = (p - b) / s;
      float d = SdEllipse(q, {0, -1.65f}, {0.32f, 0.38f});
      d = std::min(d, SdBox(q, {-0.17f, -1.45f}, {0.17f, -0.9f}, 0.1f));
      d = std::min(d, SdEllipse(q, {0, -0.35f}, {0.52f, 0.72f}));
      return d * s;
    };
    BevelShape(img, b - glm::vec2(0.6f, 2.1f) * s, b + glm::vec2(0.6f, 0.4f) * s, sdf, Hex(0xffffff), Hex(0xb8b8c0), s * 0.25f, 0.3f);
    // A stripe is the overlap of the pin and a level band, found with the larger of the two
    // distances, so it ends at the neck's outline. At s = 66 the band is about 4.6 px high.
    for (float y : {-1.3f, -1.18f})
      PaintShape(img, b + glm::vec2(-0.3f, y - 0.04f) * s, b + glm::vec2(0.3f, y + 0.04f) * s,
                 [&](glm::vec2 p) { return std::max(sdf(p), std::abs(p.y - (b.y + y * s)) - s * 0.035f); },
                 [&](glm::vec2, float) { return glm::vec4(Hex(0xd0202a), 1); });
  };
  // The rear pin goes first so that the two larger ones in front overlap it; the ball and its
  // finger holes then cover their feet.
  pin({192, 292}, 62);
  pin({134, 330}, 66);
  pin({250, 330}, 66);
  Sphere(img, {262, 352}, 38, [](glm::vec2 q) { return glm::mix(Hex(0x1a1a6a), Hex(0x4a3ab0), Fbm(q.x * 3 + 7, q.y * 3, 372, 4)); }, 0.7f);
  for (glm::vec2 h : {glm::vec2(250, 335), glm::vec2(268, 329), glm::vec2(262, 347)}) FillCircle(img, h, 4, Rgb(0x0a0a2a));
  Lettering title{.size = 58, .top = Hex(0xfff0c8), .bottom = Hex(0xe0622a), .outline = Hex(0x3a1a08), .outlineWidth = 6,
                  .glow = Hex(0x000000), .glowWidth = 10, .glowOpacity = 0.5f};
  DrawLettering(img, "BOWL!", {W * 0.5f, 455}, title);
  BoardFrame(img, 22, Hex(0x8a5a2a), Hex(0x3a1f0c));
  return img;
}

Image BackboardSports() {
  Image img(W, H);
  VerticalGradient(img, Hex(0x050c24), Hex(0x1a3a7a), 381, 0.1f);
  // Floodlights and their beams.
  for (float x : {60.0f, 324.0f}) {
    SoftSpot(img, {x, 60}, 120, Hex(0xe8f0ff), 0.45f, 1.5f);
    BevelShape(img, {x - 34, 40}, {x + 34, 80}, [&](glm::vec2 p) { return SdBox(p, {x - 32, 42}, {x + 32, 78}, 6); }, Hex(0x8a8f98), Hex(0x30343a), 4);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 2; ++j) FillCircle(img, {x - 22 + i * 14.7f, 52 + j * 16.0f}, 5, Rgb(0xffffff));
  }
  // The pitch in perspective, with its lines.
  const std::vector<glm::vec2> pitch{{90, 300}, {294, 300}, {384, 512}, {0, 512}};
  PaintShape(img, {0, 300}, {W, H}, [&](glm::vec2 p) { return SdPolygon(p, pitch); }, [&](glm::vec2 p, float) {
    // The power of 0.7 squeezes the mowing stripes together at the far end: the first light and
    // dark pair takes about 16 px, the last about 49 px.
    const float stripe = std::fmod(std::pow((p.y - 300) / 212, 0.7f) * 6, 1.0f) < 0.5f ? 1.0f : 0.85f;
    return glm::vec4(glm::mix(Hex(0x2f7d2a), Hex(0x4ea63a), 0.5f) * stripe, 1.0f);
  });
  StrokeLine(img, {192, 300}, {192, 512}, 3, glm::vec4(1, 1, 1, 0.8f));
  StrokeLine(img, {60, 400}, {324, 400}, 3, glm::vec4(1, 1, 1, 0.8f));
  // The ball: a basketball, orange with its seams.
  const glm::vec2 c(W * 0.5f, 250);
  const float r = 100;
  Shadowed(img, [&](Image& target) {
    Sphere(target, c, r, [&](glm::vec2 q) {
      // One step of the hash is 1/200 of the radius, half a pixel at r = 100, so the grain changes
      // from pixel to pixel.
      const float grain = Hash01(static_cast<int>(q.x * 200), static_cast<int>(q.y * 200), 382);
      glm::vec3 col = glm::mix(Hex(0xd8601a), Hex(0xf08a3a), 0.3f + 0.2f * grain);
      const float z = std::sqrt(std::max(0.0f, 1 - glm::dot(q, q)));
      // The seams are the two axes and two arcs, from circles of radius 0.75 centred 1.15 to
      // either side; the arcs cross the middle line at x = -0.4 and 0.4.
      const float seams = std::min({std::abs(q.x), std::abs(q.y), std::abs(glm::length(q - glm::vec2(1.15f, 0)) - 0.75f),
                                    std::abs(glm::length(q + glm::vec2(1.15f, 0)) - 0.75f)});
      // Near the rim z falls to 0 and shrinks the distance, so the seams widen there: full colour
      // returns 3 px from a seam in the middle of the ball but 5 px from it at the rim.
      col *= SmoothStep(0.012f, 0.03f, seams * (0.6f + 0.4f * z));
      return col;
    }, 0.3f);
  }, {10, 14}, 8, 0.6f);
  Lettering title{.size = 48, .top = Hex(0xffffff), .bottom = Hex(0xc8d4ea), .outline = Hex(0xc01a24), .outlineWidth = 6,
                  .glow = Hex(0x000000), .glowWidth = 10, .glowOpacity = 0.5f};
  DrawLettering(img, "SCORE!", {W * 0.5f, 450}, title);
  BoardFrame(img, 22, Hex(0xf0f2f6), Hex(0x1a2a5a));
  return img;
}

}  // namespace assetgen::theme
