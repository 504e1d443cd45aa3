// Pirate designs: emblems on painted, metal, wooden and sea grounds.

#include <algorithm>
#include <cmath>

#include "ball_designs.h"
#include "icon_paint.h"

namespace assetgen {

namespace {
// Draws pirate emblems on small square canvases and sets them on painted balls. An emblem is
// mostly built as a mask that PaintPiece turns into a shaded piece, with flat details painted on
// top afterwards. The registering function stores generators that draw nothing until called. Many
// come from one local helper that joins a ground painter, an emblem function and a list of
// placements; the rest paint directly, often by giving each pixel the look of its nearest spread
// point. Canvas y grows downward, so larger y values are lower on the emblem.
Image Anchor() {
  Image art(256, 256);
  Image m = MaskOf(256, 256, [](Image& i) {
    FillRing(i, {128, 44}, 18, 10, kInk);
    FillRect(i, {118, 60}, {138, 214}, kInk, 4);
    FillRect(i, {70, 84}, {186, 102}, kInk, 8);
    std::vector<glm::vec2> arc;
    for (int k = 0; k <= 24; ++k) {
      // The arc spans 18 to 162 degrees, so it starts near (48, 172), dips to y = 220 in the
      // middle and ends near (208, 172). The two flukes below are placed around those ends.
      const float a = kPi * (0.1f + 0.8f * k / 24.0f);
      arc.push_back({128 - std::cos(a) * 84, 150 + std::sin(a) * 70});
    }
    for (std::size_t k = 1; k < arc.size(); ++k) StrokeLine(i, arc[k - 1], arc[k], 16, kInk);
    FillPolygon(i, {{34, 150}, {66, 160}, {40, 180}}, kInk);
    FillPolygon(i, {{222, 150}, {190, 160}, {216, 180}}, kInk);
  });
  PaintPiece(art, m, Hex(0xe8c25a), {.bevel = 6, .gloss = 0.7f});
  return art;
}

Image CoinFace() {
  Image art(256, 256);
  Image m = MaskOf(256, 256, [](Image& i) { FillCircle(i, {128, 128}, 118, kInk); });
  PaintPiece(art, m, Hex(0xe6b422), {.bevel = 14, .gloss = 0.8f});
  FillRing(art, {128, 128}, 98, 5, Rgb(0x9a6a10));
  for (int k = 0; k < 24; ++k) {
    // Beads sit every 15 degrees at radius 108, between the inner ring at 98 and the coin's edge
    // at 118.
    const float a = k * kPi / 12.0f;
    FillCircle(art, {128 + std::cos(a) * 108, 128 + std::sin(a) * 108}, 3.5f, Rgb(0xfff0a0));
  }
  // A skull stamped in the middle.
  Image s = MaskOf(256, 256, [](Image& i) {
    FillCircle(i, {128, 112}, 46, kInk);
    FillRect(i, {100, 130}, {156, 172}, kInk, 10);
  });
  // The skull is a second piece with its own bevel over the finished coin. Eyes, nose and teeth
  // are flat dark shapes, so they must follow it or be covered.
  PaintPiece(art, s, Hex(0xf6d866), {.bevel = 6, .gloss = 0.6f});
  FillCircle(art, {110, 112}, 13, Rgb(0x8a5a08));
  FillCircle(art, {146, 112}, 13, Rgb(0x8a5a08));
  FillPolygon(art, {{128, 126}, {121, 140}, {135, 140}}, Rgb(0x8a5a08));
  for (int k = 0; k < 4; ++k) StrokeLine(art, {110 + k * 12.0f, 152}, {110 + k * 12.0f, 170}, 3, Rgb(0x8a5a08));
  return art;
}

Image CompassRose() {
  Image art(256, 256);
  FillCircle(art, {128, 128}, 122, Rgb(0x7a5a22));
  FillCircle(art, {128, 128}, 112, Rgb(0xf0e2bc));
  FillRing(art, {128, 128}, 92, 2, Rgb(0x5a4020));
  for (int k = 0; k < 8; ++k) {
    // Subtracting a quarter turn makes k = 0 point up, which is north here. Even points reach 90
    // pixels, just inside the ring at 92; odd ones stop at 60.
    const float a = k * kPi / 4.0f - kPi / 2.0f, r = (k % 2) ? 60.0f : 90.0f;
    const glm::vec2 tip(128 + std::cos(a) * r, 128 + std::sin(a) * r);
    const glm::vec2 l(128 + std::cos(a - 0.5f) * 16, 128 + std::sin(a - 0.5f) * 16);
    const glm::vec2 rr(128 + std::cos(a + 0.5f) * 16, 128 + std::sin(a + 0.5f) * 16);
    // Each point is two triangles sharing the line from centre to tip, one darker than the other,
    // which makes it look folded.
    FillPolygon(art, {{128, 128}, l, tip}, k == 0 ? Rgb(0xc0201e) : Rgb(0x2a2a2a));
    FillPolygon(art, {{128, 128}, tip, rr}, k == 0 ? Rgb(0xe8605a) : Rgb(0x8a8a8a));
  }
  // The four letters are centred 104 pixels from the middle, between the ring at 92 and the dial's
  // edge at 112.
  DrawText(art, "N", {128, 24}, 24, Rgb(0xc0201e));
  DrawText(art, "S", {128, 232}, 22, Rgb(0x2a2a2a));
  DrawText(art, "E", {232, 128}, 22, Rgb(0x2a2a2a));
  DrawText(art, "W", {24, 128}, 22, Rgb(0x2a2a2a));
  return art;
}

Image Hook() {
  Image art(256, 256);
  Image m = MaskOf(256, 256, [](Image& i) {
    FillRect(i, {110, 20}, {146, 60}, kInk, 6);
    StrokeLine(i, {128, 60}, {128, 150}, 18, kInk);
    std::vector<glm::vec2> arc;
    for (int k = 0; k <= 24; ++k) {
      const float a = kPi * (1.0f * k / 24.0f);
      // At a = 0 this is (128, 150), exactly where the shank ends, so the bend joins it. It swings
      // down to y = 200 and back up to (40, 150).
      arc.push_back({128 - 44 + 44 * std::cos(a) + 0.0f, 150 + std::sin(a) * 50});
    }
    // The stroke thins from 17.55 on the first segment to 7.2 on the last, giving a pointed end.
    for (std::size_t k = 1; k < arc.size(); ++k) StrokeLine(i, arc[k - 1], arc[k], 18 - k * 0.45f, kInk);
  });
  PaintPiece(art, m, Hex(0xc8ccd4), {.bevel = 6, .gloss = 0.9f, .shine = 40});
  Image cuff = MaskOf(256, 256, [](Image& i) { FillRect(i, {96, 4}, {160, 30}, kInk, 6); });
  PaintPiece(art, cuff, Hex(0x5a3a1a), {.bevel = 5});
  return art;
}

Image ShipWheel() {
  Image art(256, 256);
  Image m = MaskOf(256, 256, [](Image& i) {
    for (int k = 0; k < 8; ++k) {
      const float a = k * kPi / 4.0f;
      const glm::vec2 dir(std::cos(a), std::sin(a));
      // Spokes start 20 pixels from the centre, inside the hub's radius of 24, so the hub painted
      // later hides their inner ends.
      StrokeLine(i, glm::vec2(128) + dir * 20.0f, glm::vec2(128) + dir * 118.0f, 16, kInk);
      FillCircle(i, glm::vec2(128) + dir * 110.0f, 13, kInk);
    }
    FillRing(i, {128, 128}, 72, 24, kInk);
  });
  PaintPiece(art, m, Hex(0x8a5226), {.bevel = 6, .gloss = 0.3f});
  Image hub = MaskOf(256, 256, [](Image& i) { FillCircle(i, {128, 128}, 24, kInk); });
  PaintPiece(art, hub, Hex(0xd8aa3a), {.bevel = 8, .gloss = 0.8f});
  return art;
}

Image Starfish(glm::vec3 colour) {
  Image art(256, 256);
  std::vector<glm::vec2> pts;
  for (int k = 0; k < 10; ++k) {
    const float a = k * kPi / 5.0f - kPi / 2.0f, r = (k % 2) ? 42.0f : 118.0f;
    pts.push_back({128 + std::cos(a) * r, 132 + std::sin(a) * r});
  }
  Image m = MaskOf(256, 256, [&](Image& i) { FillPolygon(i, pts, kInk); });
  PaintPiece(art, m, colour, {.bevel = 22, .relief = 0.7f, .gloss = 0.3f, .grain = 0.15f});
  for (int k = 0; k < 5; ++k) {
    // Steps of 72 degrees from straight up hit the arm tips and skip the notches, so the dots run
    // along the middle of each arm at 22, 44, 66 and 88 pixels.
    const float a = k * 2.0f * kPi / 5.0f - kPi / 2.0f;
    for (int j = 1; j <= 4; ++j) FillCircle(art, {128 + std::cos(a) * j * 22.0f, 132 + std::sin(a) * j * 22.0f}, 5, Rgb(0xffe0b0));
  }
  return art;
}

Image CrossedSwords() {
  Image art(256, 256);
  for (int side = 0; side < 2; ++side) {
    // Mirrors the sword about x = 128. The second pass paints its blade and hilt over the first
    // sword, which makes them cross.
    const float s = side ? -1.0f : 1.0f;
    Image blade = MaskOf(256, 256, [&](Image& i) {
      std::vector<glm::vec2> pts;
      for (int k = 0; k <= 12; ++k) {
        const float t = k / 12.0f;
        pts.push_back({128 + s * (-80 + t * 170), 200 - t * 170 - std::sin(t * kPi) * 14});
      }
      for (int k = 12; k >= 0; --k) {
        const float t = k / 12.0f;
        // The return edge is offset by (16, 26) at the hilt and shrinks with 1 - t, so both edges
        // meet at the tip. For s = 1 the blade starts at (48, 200) and (64, 226) and ends at (218,
        // 30).
        pts.push_back({128 + s * (-80 + t * 170) + s * 16 * (1 - t), 200 - t * 170 - std::sin(t * kPi) * 14 + 26 * (1 - t)});
      }
      FillPolygon(i, pts, kInk);
    });
    PaintPiece(art, blade, Hex(0xd8dce4), {.bevel = 4, .gloss = 0.9f});
    Image hilt = MaskOf(256, 256, [&](Image& i) {
      StrokeLine(i, {128 + s * -114, 236}, {128 + s * -84, 204}, 18, kInk);
      StrokeLine(i, {128 + s * -108, 180}, {128 + s * -58, 226}, 14, kInk);
    });
    PaintPiece(art, hilt, Hex(0xd8a62a), {.bevel = 4, .gloss = 0.7f});
  }
  return art;
}

Image Skull(bool smiley) {
  Image art(512, 512);
  Image m = MaskOf(512, 512, [](Image& i) {
    FillCircle(i, {256, 230}, 170, kInk);
    FillRect(i, {156, 280}, {356, 430}, kInk, 40);
  });
  PaintPiece(art, m, Hex(0xf2eee2), {.bevel = 16, .gloss = 0.3f});
  FillCircle(art, {190, 250}, 50, Rgb(0x0c0c0c));
  FillCircle(art, {322, 250}, 50, Rgb(0x0c0c0c));
  FillPolygon(art, {{256, 300}, {236, 340}, {276, 340}}, Rgb(0x0c0c0c));
  if (smiley) {
    std::vector<glm::vec2> mouth;
    for (int k = 0; k <= 20; ++k) {
      const float a = kPi * (0.15f + 0.7f * k / 20.0f);
      mouth.push_back({256 - std::cos(a) * 110, 350 + std::sin(a) * 50});
    }
    for (std::size_t k = 1; k < mouth.size(); ++k) StrokeLine(art, mouth[k - 1], mouth[k], 14, Rgb(0x0c0c0c));
    // Tooth lines shorten towards the corners to follow the smile: 30 pixels long at k = 0 and 21
    // at k = 3 or -3.
    for (int k = -3; k <= 3; ++k) StrokeLine(art, {256 + k * 28.0f, 370 + std::abs(k) * -4.0f}, {256 + k * 28.0f, 400 - std::abs(k) * 7.0f}, 6, Rgb(0x0c0c0c));
  }
  return art;
}

Image Crossbones() {
  Image art(256, 256);
  Image m = MaskOf(256, 256, [](Image& i) {
    for (int s : {-1, 1}) {
      StrokeLine(i, {128 - s * 90.0f, 40}, {128 + s * 90.0f, 216}, 22, kInk);
      for (glm::vec2 e : {glm::vec2(128 - s * 90.0f, 40), glm::vec2(128 + s * 90.0f, 216)}) {
        FillCircle(i, e + glm::vec2(-12, 8) * static_cast<float>(s), 16, kInk);
        FillCircle(i, e + glm::vec2(12, -8) * static_cast<float>(s), 16, kInk);
      }
    }
  });
  // Both bones are in one mask, so they are painted as a single crossed piece with neither lying
  // over the other.
  PaintPiece(art, m, Hex(0xf2eee2), {.bevel = 8});
  return art;
}

Image ParrotFace() {
  Image art(512, 512);
  FillCircle(art, {230, 240}, 175, Rgb(0xf4f0e6));
  for (int k = 0; k < 6; ++k) StrokeLine(art, {110, 170.0f + k * 22}, {175, 176.0f + k * 22}, 5, Rgb(0x2a2a2a));
  FillCircle(art, {230, 200}, 44, Rgb(0xf2d21e));
  FillCircle(art, {230, 200}, 21, Rgb(0x0a0a0a));
  FillCircle(art, {222, 190}, 7, Rgb(0xffffff));
  // The beak is painted last and overlaps the right side of the white face patch.
  Image beak = MaskOf(512, 512, [](Image& i) {
    FillPolygon(i, {{290, 170}, {420, 200}, {470, 290}, {440, 400}, {400, 330}, {320, 330}}, kInk);
  });
  PaintPiece(art, beak, Hex(0x2a2a2a), {.bevel = 12, .gloss = 0.7f});
  return art;
}

Image MapMarks() {
  Image art(512, 512);
  for (int k = 0; k < 14; ++k) {
    const float t = k / 13.0f;
    // The trail weaves a little over one sine wave, from (60, 400) to about (390, 219), and so
    // stops just beside the cross centred on (420, 180).
    const glm::vec2 p(60 + t * 330, 400 - t * 220 + std::sin(t * 7.0f) * 60);
    FillCircle(art, p, 7, Rgb(0x7a2a12));
  }
  StrokeLine(art, {380, 140}, {460, 220}, 22, Rgb(0xc81e14));
  StrokeLine(art, {460, 140}, {380, 220}, 22, Rgb(0xc81e14));
  return art;
}
}  // namespace

void AddPirateDesigns(BallDesigns& designs) {
  auto withDecals = [](auto base, std::function<Image()> art, std::vector<glm::vec3> placements) {
    // Captures by value because the generator runs after AddPirateDesigns has returned, when
    // references to these parameters would dangle.
    return [base, art, placements] {
      Image t = PaintSphere(base);
      // The emblem is drawn once per run and shared by every placement. It stays alive in this
      // local until ApplyDecals has finished.
      const Image a = art();
      std::vector<Decal> decals;
      // A placement holds the two texture coordinates in x and y and the decal's size in z.
      for (auto p : placements) decals.push_back(DecalAt(a, p.x, p.y, p.z));
      ApplyDecals(t, decals);
      return t;
    };
  };
  // Horizontal positions 0.5 and 0.0 are half a turn apart, so one emblem shows from either side.
  const std::vector<glm::vec3> frontBack = {{0.5f, 0.5f, 0.72f}, {0.0f, 0.5f, 0.72f}};

  designs["pirate_ball_eyeball"] = [] {
    return PaintSphere([](glm::vec3 d, float, float) {
      const glm::vec3 front = SphereDir(0.5f, 0.5f);
      const float a = std::acos(std::clamp(glm::dot(d, front), -1.0f, 1.0f));
      glm::vec3 c = Mix3(Hex(0xfafaf6), Hex(0xe6e2dc), Fbm3(d * 3.0f, 1101, 3));
      // Veins need both a strong ridge and distance from the pupil: they fade in between 0.8 and
      // 2.0 radians, leaving the white around the iris plain.
      c = Mix3(c, Hex(0xc83a3a), SmoothStep(0.85f, 0.98f, Ridged3(d * 4.0f, 1102, 3)) * SmoothStep(0.8f, 2.0f, a) * 0.7f);
      const float ang = std::atan2(d.y, d.x);
      // The rays turn about the z axis, so they centre on the pupil only while the front direction
      // lies along z. Below 0.1 radians they flatten to an even mix, where the angle changes too
      // quickly to draw.
      const glm::vec3 iris = Mix3(Hex(0x123a8a), Hex(0x4a9af0), 0.5f + 0.5f * std::sin(ang * 36.0f) * SmoothStep(0.1f, 0.4f, a));
      c = Mix3(c, iris, SmoothStep(0.46f, 0.43f, a));
      // A rising and a falling step multiplied make a dark band from 0.41 to 0.5 that covers the
      // iris's soft edge. Pupil and highlight follow, as they must lie on top.
      c = Mix3(c, Hex(0x06122a), SmoothStep(0.41f, 0.46f, a) * SmoothStep(0.5f, 0.45f, a));
      c = Mix3(c, Hex(0x050505), SmoothStep(0.2f, 0.18f, a));
      c = Mix3(c, glm::vec3(1.0f), SmoothStep(0.06f, 0.03f, glm::length(d - SphereDir(0.47f, 0.44f))));
      return Opaque(c);
    });
  };

  designs["pirate_ball_anchor"] = withDecals(
      [](glm::vec3 d, float, float) {
        const float stripe = std::sin(d.y * 40.0f);
        return Opaque(Mix3(Hex(0x14244a), Hex(0x1e3466), SmoothStep(0.5f, 0.7f, stripe)));
      },
      Anchor, frontBack);

  designs["pirate_ball_cannonball"] = [] {
    return PaintSphere([](glm::vec3 d, float, float) {
      glm::vec3 c = Mix3(Hex(0x1e1e22), Hex(0x4a4a52), Fbm3(d * 5.0f, 1111, 5));
      c = Mix3(c, Hex(0x6a3a1e), SmoothStep(0.6f, 0.75f, Fbm3(d * 3.0f, 1112, 4)) * 0.6f);
      const Cell pit = Cells3(d * 16.0f, 1113);
      // Cells with an id up to 0.5 stay smooth. In the others the metal is halved in brightness
      // within 0.08 of the cell point, and the pit is gone by 0.18.
      c *= 1.0f - 0.5f * SmoothStep(0.18f, 0.08f, pit.f1) * (pit.id > 0.5f ? 1.0f : 0.0f);
      if (std::abs(d.y) < 0.015f) c *= 0.5f;  // casting seam
      return Opaque(c);
    });
  };

  designs["pirate_ball_coin"] = withDecals(
      [](glm::vec3 d, float, float) {
        // Noise that changes far faster along y than across it gives thin streaks running round
        // the ball.
        return Opaque(Mix3(Hex(0xa8780e), Hex(0xf0c84a), Fbm3(d * glm::vec3(3.0f, 40.0f, 3.0f), 1121, 3)));
      },
      CoinFace, {{0.5f, 0.5f, 0.62f}, {0.0f, 0.5f, 0.62f}, {0.25f, 0.2f, 0.4f}, {0.75f, 0.8f, 0.4f}});

  designs["pirate_ball_compass"] = withDecals(
      [](glm::vec3 d, float, float) { return Opaque(Mix3(Hex(0x7a5220), Hex(0xc89a4a), Fbm3(d * 4.0f, 1131, 4))); },
      CompassRose, {{0.5f, 0.5f, 0.62f}, {0.0f, 0.5f, 0.62f}});

  designs["pirate_ball_gem"] = [] {
    const auto points = SpreadPoints(60, 17);
    return PaintSphere([&](glm::vec3 d, float, float) {
      const Nearest n = FindNearest(points, d);
      // The hash takes the point's index, not d, so a whole facet gets one flat shade.
      const float lit = Hash01(n.first, 1, 1141);
      glm::vec3 c = Mix3(Hex(0x04401e), Hex(0x3ee08a), lit);
      // The two nearest distances are equal on the border between facets, so a small difference
      // marks an edge.
      c = Mix3(c, Hex(0xc8ffe0), SmoothStep(0.025f, 0.0f, n.distSecond - n.distFirst) * 0.7f);
      return Opaque(c);
    });
  };

  designs["pirate_ball_ruby"] = [] {
    const auto points = SpreadPoints(110, 19);
    return PaintSphere([&](glm::vec3 d, float, float) {
      const Nearest n = FindNearest(points, d);
      const float lit = Hash01(n.first, 2, 1151);
      // Squaring pushes the facets towards the dark colour: 0.5 becomes 0.25, while values near 1
      // stay bright.
      glm::vec3 c = Mix3(Hex(0x4a0210), Hex(0xff3a5a), lit * lit);
      c = Mix3(c, Hex(0xffc0d0), SmoothStep(0.02f, 0.0f, n.distSecond - n.distFirst) * 0.6f);
      return Opaque(c);
    });
  };

  designs["pirate_ball_hook"] = withDecals(
      [](glm::vec3 d, float, float) {
        glm::vec3 c = Mix3(Hex(0x3a0c10), Hex(0x6a1a20), Fbm3(d * 4.0f, 1161, 4));
        // Taking the absolute value twice gives two thin bands, at y = 0.55 and y = -0.55.
        return Opaque(Mix3(c, Hex(0xd8b050), SmoothStep(0.02f, 0.0f, std::abs(std::abs(d.y) - 0.55f))));
      },
      Hook, frontBack);

  designs["pirate_ball_mermaid"] = [] {
    const auto points = SpreadPoints(520, 23);
    return PaintSphere([&](glm::vec3 d, float, float) {
      const Nearest n = FindNearest(points, d);
      const glm::vec3 q = d - points[n.first];
      // Dividing by 0.09 brings the offset to about -1 to 1 across a scale, since 520 points lie
      // about 0.155 apart on average. Changing the count calls for a new divisor.
      const float down = -glm::dot(q, TangentAt(points[n.first]).north) / 0.09f;  // toward the scale's lower edge
      const glm::vec3 hue = Mix3(Hex(0x1a9a9a), Hex(0x8a4ad0), SmoothStep(-0.6f, 0.8f, d.y + 0.3f * std::sin(d.x * 4.0f)));
      glm::vec3 c = hue * (0.6f + 0.55f * SmoothStep(-0.8f, 0.8f, down));
      c = Mix3(c, Hex(0xe0fff8), SmoothStep(0.012f, 0.0f, n.distSecond - n.distFirst) * 0.6f);
      return Opaque(c);
    });
  };

  designs["pirate_ball_parrot"] = withDecals(
      [](glm::vec3 d, float u, float) {
        const float feathers = std::sin(d.y * 50.0f + Fbm3(d * 6.0f, 1175, 3) * 8.0f);
        glm::vec3 c = Mix3(Hex(0xc81414), Hex(0xf0302a), 0.5f + 0.5f * feathers);
        const float back = std::abs(u - 0.5f) * 2.0f;  // 0 at the face, 1 at the back
        // The wing colours take the back part, where u is under 0.225 or over 0.775, and stop
        // short of the poles. The same feather wave shades all three bands, so its lines run on
        // across the colour changes.
        if (back > 0.55f && std::abs(d.y) < 0.75f) {
          if (d.y > 0.1f) c = Mix3(Hex(0xf2c21e), Hex(0xffe05a), 0.5f + 0.5f * feathers);
          else if (d.y > -0.3f) c = Mix3(Hex(0x1e5ad0), Hex(0x3a8af0), 0.5f + 0.5f * feathers);
          else c = Mix3(Hex(0x1a8a3a), Hex(0x3ab85a), 0.5f + 0.5f * feathers);
        }
        return Opaque(c);
      },
      ParrotFace, {{0.5f, 0.5f, 0.9f}});

  designs["pirate_ball_seaweed"] = [] {
    return PaintSphere([](glm::vec3 d, float u, float v) {
      glm::vec3 c = Mix3(Hex(0x0a2a3a), Hex(0x1e6a7a), SmoothStep(1.0f, 0.1f, v));
      for (int k = 0; k < 11; ++k) {
        const float x = k / 11.0f + std::sin(v * 12.0f + k * 1.7f) * 0.02f;
        float dx = std::fmod(std::abs(u - x), 1.0f);
        // Distance round the ball, taking the shorter way: u = 0.98 and x = 0.01 differ by 0.97,
        // which becomes 0.03. The fmod before it handles a stem that has swayed below 0, where the
        // difference can pass 1.
        dx = std::min(dx, 1.0f - dx);
        const float height = 0.15f + 0.2f * Hash01(k, 0, 1171);
        // Here height is the row where the tip begins, so a smaller value means a taller plant.
        // Width grows from 0 there to its full size at v = 0.8, then closes again at the bottom
        // pole. Above the tip it is 0, so the test below fails.
        const float width = 0.028f * SmoothStep(height, 0.8f, v) * SmoothStep(1.0f, 0.94f, v);
        if (dx < width) c = Mix3(Hex(0x2a6a1a), Hex(0x7ab83a), dx / std::max(width, 1e-4f)) * (0.8f + 0.3f * Noise3(d * 30.0f, 1172));
      }
      const Cell bubble = Cells3(d * 14.0f, 1173);
      // Tints a ring and not a disc: full strength for f1 from 0.05 to 0.19, nothing at the
      // bubble's centre or beyond 0.22.
      if (bubble.id > 0.85f) c = Mix3(c, Hex(0xc8f4ff), SmoothStep(0.1f, 0.07f, std::abs(bubble.f1 - 0.12f)) * 0.8f);
      return Opaque(c);
    });
  };

  designs["pirate_ball_shipwheel"] = withDecals(
      [](glm::vec3 d, float, float) {
        const float grain = Fbm3(glm::vec3(d.x * 3.0f, d.y * 30.0f, d.z * 3.0f), 1181, 4);
        glm::vec3 c = Mix3(Hex(0x5a341a), Hex(0xa06a3a), grain);
        // Adding 2 keeps the argument of fmod positive. Without it the remainder would change sign
        // at the equator, and the absolute value would make the joint there twice as thick.
        if (std::abs(std::fmod(d.y + 2.0f, 0.2f)) < 0.008f) c *= 0.4f;  // plank joints
        return Opaque(c);
      },
      ShipWheel, frontBack);

  designs["pirate_ball_starfish"] = [] {
    Image t = PaintSphere([](glm::vec3 d, float, float) {
      return Opaque(Mix3(Hex(0xd8c08a), Hex(0xf2e2b8), Fbm3(d * 6.0f, 1191, 4)) * (0.9f + 0.15f * Noise3(d * 120.0f, 1192)));
    });
    const Image orange = Starfish(Hex(0xf07a22)), red = Starfish(Hex(0xd83a3a)), purple = Starfish(Hex(0x9a4ac8));
    std::vector<Decal> decals;
    const Image* arts[3] = {&orange, &red, &purple};
    int k = 0;
    for (auto p : SpreadPoints(8, 29)) {
      const glm::vec2 uv = SphereUv(p);
      // Skips points whose row is within 0.2 of a pole. As k does not advance for them, the
      // colours still take turns among the starfish that are placed.
      if (std::abs(uv.y - 0.5f) > 0.3f) continue;
      decals.push_back(DecalAt(*arts[k % 3], uv.x, uv.y, 0.42f, k * 0.7f));
      ++k;
    }
    decals.push_back(DecalAt(orange, 0.5f, 0.5f, 0.5f));
    ApplyDecals(t, decals);
    return t;
  };

  designs["pirate_ball_sword"] = withDecals(
      [](glm::vec3 d, float, float) {
        glm::vec3 c = Mix3(Hex(0x2a0608), Hex(0x5a0e14), Fbm3(d * 4.0f, 1201, 4));
        return Opaque(Mix3(c, Hex(0xd8a62a), SmoothStep(0.025f, 0.01f, std::abs(std::abs(d.y) - 0.62f))));
      },
      CrossedSwords, frontBack);

  designs["pirate_ball_treauremap"] = withDecals(
      [](glm::vec3 d, float, float) {
        glm::vec3 c = Mix3(Hex(0xc8a868), Hex(0xecd8a4), Fbm3(d * 4.0f, 1211, 5));
        const float land = Fbm3(d * 2.6f, 1212, 5);
        if (land > 0.56f) c = Mix3(Hex(0x9aa85a), Hex(0x6a8a3a), SmoothStep(0.56f, 0.7f, land));
        // The coast follows the same 0.56 level that splits land from sea above, so the two
        // numbers must change together.
        c = Mix3(c, Hex(0x5a3a1a), SmoothStep(0.01f, 0.0f, std::abs(land - 0.56f)) * 0.9f);  // coastline
        // Rises from 0.4 to 0.49 and falls by 0.51, leaving a faint blue band in the sea just off
        // the coast.
        c = Mix3(c, Hex(0x7a9ab0), SmoothStep(0.51f, 0.49f, land) * SmoothStep(0.4f, 0.49f, land) * 0.35f);
        return Opaque(c);
      },
      MapMarks, {{0.5f, 0.5f, 0.8f}});

  designs["pirate_ball_RXSmiley"] = [] {
    Image t = PaintSphere([](glm::vec3 d, float, float) { return Opaque(Hex(0x101014) * (0.9f + 0.2f * Fbm3(d * 4.0f, 1221, 3))); });
    const Image skull = Skull(true), bones = Crossbones();
    // Front and back carry different emblems, which the shared helper cannot do because it repeats
    // one.
    ApplyDecals(t, {DecalAt(skull, 0.5f, 0.5f, 0.85f), DecalAt(bones, 0.0f, 0.5f, 0.6f)});
    return t;
  };
}

}  // namespace assetgen
