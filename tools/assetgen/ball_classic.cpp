// Classic designs, the fruit and exclusive balls, and the default bowling ball.

#include <algorithm>
#include <cmath>

#include "ball_designs.h"
#include "icon_paint.h"

namespace assetgen {

namespace {
// Three finger holes, as drilled into a bowling ball.
Image FingerHoles() {
  Image art(256, 256);
  for (glm::vec2 c : {glm::vec2(92, 96), glm::vec2(164, 96), glm::vec2(128, 178)}) {
    // The lower hole, at y 178, gets radius 30 and the two at y 96 get 25.
    const float r = c.y > 150 ? 30.0f : 25.0f;
    // Painted from back to front: a faint pale rim 5 pixels wider than the hole, the hole, a
    // blacker core shifted by (4, 5) for depth, then a dark edge. Another order would cover the
    // smaller parts.
    FillCircle(art, c, r + 5, Rgb(0xffffff, 0.25f));
    FillCircle(art, c, r, Rgb(0x050508));
    FillCircle(art, c + glm::vec2(4, 5), r * 0.75f, Rgb(0x000000));
    FillRing(art, c, r - 1.5f, 2.5f, Rgb(0x000000, 0.8f));
  }
  return art;
}

// Noise first pushes the direction about, then ridged noise is read at the shifted place, which
// bends the veins into swirls. It uses `seed` to `seed + 3`, so two balls need seeds at least four
// apart to share no noise field, as 1001 and 1011 are.
Image BowlingBall(glm::vec3 dark, glm::vec3 light, std::uint32_t seed) {
  Image t = PaintSphere([&](glm::vec3 d, float, float) {
    const glm::vec3 w = d * 1.6f + glm::vec3(Fbm3(d * 2.0f, seed, 4), Fbm3(d * 2.0f, seed + 1, 4), 0.0f) * 2.2f;
    const float swirl = Ridged3(w, seed + 2, 4);
    // The power thins out the light veins: a swirl of 0.5 adds only about 0.14 of the light
    // colour, a swirl of 1 adds 0.8.
    return Opaque(Mix3(dark, light, std::pow(swirl, 2.5f) * 0.8f + 0.1f * Fbm3(d * 12.0f, seed + 3, 3)));
  });
  const Image holes = FingerHoles();
  ApplyDecals(t, {DecalAt(holes, 0.5f, 0.38f, 0.42f)});
  return t;
}

Image Smiley(bool wink) {
  Image art(512, 512);
  FillCircle(art, {170, 190}, 34, Rgb(0x111111));
  // The wink is a slightly slanted line whose middle, (343, 190), lies where the open eye would
  // be.
  if (wink) StrokeLine(art, {310, 195}, {376, 185}, 22, Rgb(0x111111));
  else FillCircle(art, {342, 190}, 34, Rgb(0x111111));
  std::vector<glm::vec2> mouth;
  for (int i = 0; i <= 40; ++i) {
    // The angle runs from 0.15 to 0.85 of a half turn. Image y grows downward, so the ends sit
    // near y 330 and the middle at y 390, which makes a smile.
    const float a = kPi * (0.15f + 0.7f * i / 40.0f);
    mouth.push_back({256 - std::cos(a) * 150, 280 + std::sin(a) * 110});
  }
  for (std::size_t i = 1; i < mouth.size(); ++i) StrokeLine(art, mouth[i - 1], mouth[i], 26, Rgb(0x111111));
  return art;
}

Image EightCircle() {
  Image art(256, 256);
  FillCircle(art, {128, 128}, 120, Rgb(0xfbfbf5));
  DrawText(art, "8", {128, 128}, 190, Rgb(0x0a0a0a));
  return art;
}

// Gem facets: each nearest point is one flat face that catches the light at its own angle.
glm::vec3 Facets(glm::vec3 d, const std::vector<glm::vec3>& points, glm::vec3 dark, glm::vec3 light, float sparkle) {
  const Nearest n = FindNearest(points, d);
  // The facet's own point doubles as its surface normal, so the lighting below is constant over
  // the face. `points` must not be empty.
  const glm::vec3 face = points[n.first];
  // Faces turned away are cut to zero before squaring; otherwise a negative dot product would come
  // out as light.
  const float lit = std::pow(std::max(0.0f, glm::dot(face, glm::normalize(glm::vec3(-0.4f, 0.7f, 0.6f)))), 2.0f);
  // Each facet mirrors something dark, something pale or a flash of light, as cut stones do.
  const float id = Hash01(n.first, 3, 77);
  // Within a facet the reflection slides a little, so it is not one flat tile.
  const float slide = glm::dot(d - face, glm::vec3(0.6f, 0.7f, 0.2f)) * 4.0f;
  // Squaring `id` keeps most stones dark: 0.5 gives 0.275, while 1 gives 1.1 and is clamped.
  glm::vec3 c = Mix3(dark, light, std::clamp(id * id * 1.1f + slide + 0.25f * lit, 0.0f, 1.0f));
  // A `sparkle` of 0.1 picks the facets with an id above 0.9, roughly one in ten.
  if (id > 1.0f - sparkle) {
    const glm::vec3 fire[3] = {Hex(0xffb0e0), Hex(0xfff0a0), Hex(0xa0fff0)};
    c = Mix3(c, fire[n.first % 3], 0.4f);
  }
  // On the border between two facets both distances are equal, so the difference is 0 and the
  // white edge is strongest; it is gone at 0.015 radians.
  const float edge = SmoothStep(0.015f, 0.0f, n.distSecond - n.distFirst);
  return Mix3(c, glm::vec3(1.0f), edge * 0.7f);
}

Image Shield() {
  Image art(256, 256);
  // Traces the left side downward, the rounded bottom from left to right, then the top right
  // corner; the polygon's closing edge is the flat top. `grow` pushes the shape outward, so the
  // same code gives the gold rim (8) and the blue field (0).
  auto outline = [](float grow) {
    std::vector<glm::vec2> pts;
    for (int i = 0; i <= 20; ++i) {
      const float t = i / 20.0f;
      pts.push_back({40 - grow + t * 0, 40 - grow + t * 90});
    }
    for (int i = 0; i <= 30; ++i) {
      const float a = kPi * i / 30.0f;
      pts.push_back({128 - (88 + grow) * std::cos(a), 130 + (100 + grow) * std::sin(a) * 0.95f});
    }
    pts.push_back({216 + grow, 40 - grow});
    return pts;
  };
  auto outer = outline(8);
  Image m = MaskOf(256, 256, [&](Image& i) { FillPolygon(i, outer, kInk); });
  PaintPiece(art, m, Hex(0xd9b44a), {.bevel = 8, .gloss = 0.7f});
  auto inner = outline(0);
  m = MaskOf(256, 256, [&](Image& i) { FillPolygon(i, inner, kInk); });
  PaintPiece(art, m, Hex(0x1f3f9a), {.bevel = 6, .gloss = 0.4f});
  m = MaskOf(256, 256, [&](Image& i) {
    // Both bars are 32 pixels wide and end inside the blue field, which spans x 40 to 216 and
    // reaches down to y 225.
    FillRect(i, {112, 48}, {144, 220}, kInk);
    FillRect(i, {48, 104}, {208, 136}, kInk);
  });
  PaintPiece(art, m, Hex(0xe8e8ee), {.bevel = 5, .gloss = 0.8f});
  return art;
}

Image AppleTop() {
  Image art(256, 256);
  FillCircle(art, {128, 128}, 50, Rgb(0x6d6a1f, 0.6f));
  Image leaf = MaskOf(256, 256, [](Image& i) {
    std::vector<glm::vec2> pts;
    for (int k = 0; k <= 30; ++k) {
      const float t = k / 30.0f;
      pts.push_back({132 + t * 100, 124 - std::sin(t * kPi) * 34});
    }
    // The lower edge is walked back from the tip to the base, so the outline goes round once
    // without crossing itself.
    for (int k = 30; k >= 0; --k) {
      const float t = k / 30.0f;
      pts.push_back({132 + t * 100, 124 + std::sin(t * kPi) * 20});
    }
    FillPolygon(i, pts, kInk);
  });
  PaintPiece(art, leaf, Hex(0x3f9a2c), {.bevel = 8, .gloss = 0.3f});
  StrokeLine(art, {136, 124}, {226, 120}, 3, Rgb(0x2b6b1c));
  Image stalk = MaskOf(256, 256, [](Image& i) { StrokeLine(i, {128, 128}, {108, 86}, 12, kInk); });
  PaintPiece(art, stalk, Hex(0x6b4524), {.bevel = 4});
  return art;
}
}  // namespace

// Stores painters under their texture names without painting anything; the work happens when a
// painter is called. A name that is already in the map has its painter replaced.
void AddClassicDesigns(BallDesigns& designs) {
  designs["ball_tex_classic"] = [] { return BowlingBall(Hex(0x061a55), Hex(0x3a74e8), 1001); };
  designs["ball_tex_minibowling"] = [] { return BowlingBall(Hex(0x3a0a3a), Hex(0xf06ab0), 1011); };

  designs["ball_tex_bling"] = [] {
    // Spread once for each texture, outside the function that runs for each pixel.
    const auto points = SpreadPoints(110, 3);
    return PaintSphere([&](glm::vec3 d, float, float) {
      const Nearest n = FindNearest(points, d);
      // Distance from the stone's centre in units of 0.15 radians: stone up to 0.74, blending into
      // plain gold by 0.8.
      const float r = n.distFirst / 0.15f;
      const glm::vec3 gold = Mix3(Hex(0x8a6414), Hex(0xf7d66a), Fbm3(d * 20.0f, 5, 3));
      const glm::vec3 stones[4] = {Hex(0xdfe8ff), Hex(0xff3aa8), Hex(0x9a5cff), Hex(0x3ad0ff)};
      // A domed rhinestone in a gold setting: dark rim, bright table, a point of light.
      glm::vec3 stone = stones[n.first % 4] * (1.15f - 0.6f * r);
      const glm::vec3 q = d - points[n.first];
      const Tangent t = TangentAt(points[n.first]);
      // The offset is measured along the stone's own east and north axes, so the highlight at
      // (-0.25, 0.25) sits to the north-west on each stone wherever it lies on the ball.
      const glm::vec2 p(glm::dot(q, t.east) / 0.15f, glm::dot(q, t.north) / 0.15f);
      stone = Mix3(stone, glm::vec3(1.0f), SmoothStep(0.22f, 0.1f, glm::length(p - glm::vec2(-0.25f, 0.25f))));
      // The two steps multiply to a thin bright ring, at full strength for r between 0.8 and 0.85.
      const float setting = SmoothStep(0.74f, 0.8f, r) * SmoothStep(0.95f, 0.85f, r);
      glm::vec3 c = Mix3(gold, stone, SmoothStep(0.8f, 0.74f, r));
      return Opaque(Mix3(c, Hex(0xfff0b0), setting * 0.6f));
    });
  };

  designs["ball_tex_eightball"] = [] {
    Image t = PaintSphere([](glm::vec3 d, float, float) { return Opaque(Hex(0x0b0b10) * (0.9f + 0.2f * Fbm3(d * 3.0f, 9, 3))); });
    const Image circle = EightCircle();
    ApplyDecals(t, {DecalAt(circle, 0.5f, 0.5f, 0.42f)});
    return t;
  };

  designs["ball_tex_giantmarble"] = [] {
    return PaintSphere([](glm::vec3 d, float, float) {
      glm::vec3 c = Mix3(Hex(0xcfe9f2), Hex(0xf3fbff), Fbm3(d * 3.0f, 21, 3));
      const glm::vec3 colours[3] = {Hex(0xe0242c), Hex(0x1f5fd6), Hex(0xf2c21b)};
      for (int k = 0; k < 3; ++k) {
        // Ribbons twisting around the ball's axis.
        const float ang = std::atan2(d.x, d.z) + d.y * 3.2f + k * 2.094f + (Fbm3(d * 2.0f, 23 + k, 3) - 0.5f) * 1.5f;
        // The absolute sine is zero twice in a turn, so each colour makes two ribbons. Steps of
        // 2.094, a third of a turn, space the six evenly before the noise bends them.
        const float band = std::abs(std::sin(ang * 0.5f * 2.0f));
        // Ribbons fade out between |y| 0.8 and 0.98, where they would crowd together at the poles;
        // later colours cover earlier ones.
        c = Mix3(c, colours[k], SmoothStep(0.22f, 0.08f, band) * SmoothStep(0.98f, 0.8f, std::abs(d.y)));
      }
      return Opaque(c);
    });
  };

  designs["ball_RXSmiley"] = [] {
    Image t = PaintSphere([](glm::vec3 d, float, float) {
      return Opaque(Mix3(Hex(0xf7b500), Hex(0xffe23a), 0.5f + 0.5f * d.y * 0.6f + 0.1f * Fbm3(d * 4.0f, 31, 3)));
    });
    const Image face = Smiley(false), wink = Smiley(true);
    // The winking face is centred on u = 0, the far side of the ball. Decals are sampled by
    // direction, so the texture's seam does not cut it.
    ApplyDecals(t, {DecalAt(face, 0.5f, 0.5f, 0.95f), DecalAt(wink, 0.0f, 0.5f, 0.95f)});
    return t;
  };

  designs["ball_tex_plasma"] = [] {
    return PaintSphere([](glm::vec3 d, float, float) {
      const glm::vec3 w = d * 2.0f + glm::vec3(Fbm3(d * 2.5f, 41, 4), Fbm3(d * 2.5f, 42, 4), Fbm3(d * 2.5f, 43, 4)) * 2.5f;
      const float a = Ridged3(w, 44, 5), b = Ridged3(w * 1.7f, 45, 4);
      glm::vec3 c = Mix3(Hex(0x12002e), Hex(0x4a0a8c), Fbm3(d * 2.0f, 46, 3));
      c += Hex(0x35d6ff) * std::pow(a, 4.0f) + Hex(0xff4fe0) * std::pow(b, 5.0f) * 0.8f;
      // The two glows are added to the base colour and can pass 1 where they cross, hence the
      // clamp.
      return Opaque(glm::clamp(c, 0.0f, 1.0f));
    });
  };

  designs["ball_tex_rainbow"] = [] {
    const std::vector<std::uint32_t> bands = {0xe8202a, 0xf57c1f, 0xf7d21e, 0x3fb84a, 0x2a7de1, 0x4b3bb5, 0x8e3bb5};
    return PaintSphere([&](glm::vec3 d, float, float v) {
      // The cap at 0.9999 keeps the index in range: times seven bands it is 6.9993, so `i` is at
      // most 6. Near the poles the value saturates, which widens the end colours.
      const float t = std::clamp((v - 0.08f) / 0.84f + (Fbm3(d * 3.0f, 51, 3) - 0.5f) * 0.04f, 0.0f, 0.9999f) * bands.size();
      const int i = static_cast<int>(t);
      const float f = t - i;
      glm::vec3 c = Hex(bands[i]);
      // The last tenth of a band blends into the next one; the final band has none to blend into.
      if (f > 0.9f && i + 1 < static_cast<int>(bands.size())) c = Mix3(c, Hex(bands[i + 1]), (f - 0.9f) * 10.0f);
      return Opaque(c);
    });
  };

  designs["ball_tex_red_white"] = [] {
    const glm::vec3 axis = glm::normalize(glm::vec3(0.45f, 1.0f, 0.3f));
    return PaintSphere([&](glm::vec3 d, float, float) {
      // The dot product runs from -1 to 1, which gives three full waves: three red and three white
      // bands.
      const float s = std::sin(glm::dot(d, axis) * kPi * 3.0f);
      return Opaque(Mix3(Hex(0xd7141f), Hex(0xfaf7f2), SmoothStep(-0.06f, 0.06f, s)));
    });
  };

  designs["ball_tex_zebra"] = [] {
    return PaintSphere([](glm::vec3 d, float, float) {
      const float w = (Fbm3(d * 1.6f, 61, 4) - 0.5f) * 1.6f + (Fbm3(d * 5.0f, 62, 3) - 0.5f) * 0.25f;
      const float s = std::sin((d.y * 0.7f + d.x * 0.3f + w) * 15.0f);
      // Shifts the threshold between black and white, so stripes swell and thin instead of keeping
      // one width.
      const float thick = 0.15f * (Fbm3(d * 3.0f, 63, 3) - 0.5f);
      return Opaque(Mix3(Hex(0x111111), Hex(0xf4f0e6), SmoothStep(-0.08f, 0.08f, s + thick)));
    });
  };

  designs["ball_tex_diamond"] = [] {
    const auto points = SpreadPoints(170, 7);
    return PaintSphere([&](glm::vec3 d, float, float) {
      glm::vec3 c = Facets(d, points, Hex(0x46689a), Hex(0xf4fbff), 0.1f);
      return Opaque(Mix3(c, glm::vec3(1.0f), SmoothStep(0.88f, 0.95f, Noise3(d * 70.0f, 72))));  // glints
    });
  };

  designs["ball_tex_gold_disco"] = [] {
    return PaintSphere([](glm::vec3 d, float u, float v) {
      // Rows of mirror tiles, fewer per row toward the poles, as on a real mirror ball.
      constexpr int kRows = 22;
      const float rowF = v * kRows;
      const int row = static_cast<int>(rowF);
      const float lat = kPi * (0.5f - (row + 0.5f) / kRows);
      // The first and last rows are single round caps over the poles.
      const bool cap = row == 0 || row == kRows - 1;
      // Tiles keep about the same width at each latitude: 44 in a row next to the equator, 9 in
      // the row beside a cap.
      const int count = cap ? 1 : std::max(3, static_cast<int>(std::lround(kRows * 2 * std::cos(lat))));
      const float colF = u * count;
      const int col = static_cast<int>(colF) % count;
      const float fx = colF - std::floor(colF), fy = rowF - row;
      const float across = cap ? 1.0f : std::min(fx, 1 - fx) * count / (kRows * 2 * std::max(0.05f, std::cos(lat)));
      // A cap has a gap only on the side facing the next row; the side at the pole has no
      // neighbour.
      const float gap = std::min(across, row == 0 ? 1 - fy : (row == kRows - 1 ? fy : std::min(fy, 1 - fy)));
      const float b = Hash01(col, row, 81);
      glm::vec3 c = Mix3(Hex(0x8c5a12), Hex(0xffe08a), b);
      if (b > 0.93f) c = glm::vec3(1.0f, 0.98f, 0.9f);
      return Opaque(Mix3(Hex(0x3a2608), c, SmoothStep(0.03f, 0.08f, gap)));
    });
  };

  designs["ball_tex_shield"] = [] {
    Image t = PaintSphere([&](glm::vec3 d, float, float) {
      // The noise is sampled far more coarsely along y than across, which stretches it into
      // upright streaks like brushed metal.
      glm::vec3 c = Mix3(Hex(0x6d737c), Hex(0xc9ced6), Fbm3(d * glm::vec3(40.0f, 2.0f, 40.0f), 91, 3) * 0.5f + 0.25f);
      const float band = std::abs(d.y);
      if (band < 0.06f) c = Hex(0xc49a2c) * (0.9f + 0.2f * Fbm3(d * 30.0f, 92, 2));
      for (int k = 0; k < 18; ++k) {
        // The half step of 1/36 puts the rivets on either side of u = 0 and 0.5, where the crests
        // are centred.
        const glm::vec3 p = SphereDir(k / 18.0f + 1.0f / 36.0f, 0.5f);
        if (glm::length(d - p) < 0.035f) c = Mix3(Hex(0xf2e1a0), Hex(0x8a6a20), glm::length(d - p) / 0.035f);
      }
      return Opaque(c);
    });
    const Image crest = Shield();
    ApplyDecals(t, {DecalAt(crest, 0.5f, 0.5f, 0.7f), DecalAt(crest, 0.0f, 0.5f, 0.7f)});
    return t;
  };

  designs["fruit_ball_apple"] = [] {
    Image t = PaintSphere([](glm::vec3 d, float, float) {
      const float streak = Noise3(glm::vec3(d.x * 14.0f, d.y * 2.0f, d.z * 14.0f), 101);
      glm::vec3 c = Mix3(Hex(0x8e0a18), Hex(0xd9182c), Fbm3(d * 3.0f, 102, 4));
      // The streaks weaken toward the bottom and are gone below y = -0.6.
      c = Mix3(c, Hex(0xe8a236), SmoothStep(0.62f, 0.85f, streak) * 0.45f * SmoothStep(-0.6f, 0.5f, d.y));
      c = Mix3(c, Hex(0xc7b23a), SmoothStep(0.8f, 0.97f, d.y) * 0.8f);
      c = Mix3(c, Hex(0x5a3a1a), SmoothStep(-0.94f, -0.99f, d.y));
      const Cell dots = Cells3(d * 22.0f, 103);
      c = Mix3(c, Hex(0xf5d58a), SmoothStep(0.12f, 0.05f, dots.f1) * 0.6f);
      return Opaque(c);
    });
    const Image top = AppleTop();
    // Centred on the pole at v = 0, where a flat drawing on the texture would be smeared along the
    // whole top row.
    ApplyDecals(t, {DecalAt(top, 0.5f, 0.0f, 0.7f)});
    return t;
  };

  designs["fruit_ball_orange"] = [] {
    return PaintSphere([](glm::vec3 d, float, float) {
      const Cell dimple = Cells3(d * 38.0f, 111);
      glm::vec3 c = Mix3(Hex(0xe8700c), Hex(0xffa225), Fbm3(d * 3.0f, 112, 4));
      // Multiplying keeps the hue and only darkens the pits, down to 0.84 where `f1` is smallest.
      c *= 0.84f + 0.16f * SmoothStep(0.05f, 0.55f, dimple.f1);
      c = Mix3(c, Hex(0x6f7a1c), SmoothStep(0.975f, 0.99f, d.y));
      c = Mix3(c, Hex(0xb55a0c), SmoothStep(-0.97f, -0.995f, d.y));
      return Opaque(c);
    });
  };

  designs["fruit_ball_melon"] = [] {
    return PaintSphere([](glm::vec3 d, float, float) {
      const float lon = std::atan2(d.x, d.z);
      const float wiggle = std::sin(d.y * 9.0f + lon * 3.0f) * 0.18f + (Fbm3(d * 6.0f, 121, 4) - 0.5f) * 0.9f;
      // Eight dark stripes run from pole to pole. The factors on `lon`, 8 here and 3 in the
      // wiggle, must stay whole numbers, or the pattern would break where the angle jumps from pi
      // to -pi.
      const float s = std::sin(lon * 8.0f + wiggle);
      glm::vec3 c = Mix3(Hex(0x8cc45a), Hex(0xb6dc7a), Fbm3(d * 5.0f, 122, 3));
      c = Mix3(c, Hex(0x1f4d17), SmoothStep(0.05f, 0.3f, s) * SmoothStep(0.97f, 0.85f, std::abs(d.y)));
      c = Mix3(c, Hex(0x6a8a3a), SmoothStep(0.9f, 0.99f, std::abs(d.y)));  // stalk and blossom ends
      return Opaque(c);
    });
  };
}

}  // namespace assetgen
