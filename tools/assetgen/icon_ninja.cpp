// Ninja prizes: blades, throwing weapons, chains and hooks, and the outfit.

#include <algorithm>
#include <cmath>

#include "icon_art.h"

namespace assetgen {

namespace {
// Image y grows downward, so the negative angle points local +x to the upper right. One unit is
// 116 pixels: (1, 0) lands near (210, 46).
const Frame kDiagonal{{128, 128}, -kPi / 4, 116};

std::vector<glm::vec2> Band(const Frame& f, float x0, float x1, float w0, float w1, float bend = 0.0f, int steps = 20) {
  std::vector<glm::vec2> top, bottom;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps, x = x0 + (x1 - x0) * t;
    const float w = (w0 + (w1 - w0) * t) * 0.5f, y = bend * t * t;
    top.push_back(f(x, y - w));
    bottom.push_back(f(x, y + w));
  }
  std::reverse(bottom.begin(), bottom.end());
  top.insert(top.end(), bottom.begin(), bottom.end());
  return top;
}

// Shades by signed pixel distance from the frame's axis, from light at 10 on the -y side to dark
// at 12 on the +y side. The frame is captured by value because the style outlives this call.
PieceStyle Steel(const Frame& f) {
  PieceStyle s = Metal(4);
  s.color = [f](glm::vec2 p) {
    const glm::vec2 q = p - f.origin;
    const float across = -q.x * std::sin(f.angle) + q.y * std::cos(f.angle);
    return Mix3(Hex(0xf2f6fa), Hex(0x707882), SmoothStep(-10.0f, 12.0f, across));
  };
  return s;
}

// A handle wrapped in cord: diamonds of the under-layer showing through crossed bands.
void WrappedGrip(Image& art, const Frame& f, float x0, float x1, float w, glm::vec3 cord, glm::vec3 under) {
  Piece(art, [&](Image& m) { FillPolygon(m, Band(f, x0, x1, w, w), kInk); }, under, Cloth(4));
  // Each crossing is about as long as the grip is wide. The kunai grip spans 0.6 with w = 0.11, so
  // 0.6 / 0.099 truncates to 6; a very short grip still gets 2.
  const int n = std::max(2, static_cast<int>((x1 - x0) / (w * 0.9f)));
  for (int i = 0; i < n; ++i) {
    const float a = x0 + (x1 - x0) * i / n, b = x0 + (x1 - x0) * (i + 1) / n;
    Piece(art, [&](Image& m) {
      StrokeLine(m, f(a, -w * 0.5f), f(b, w * 0.5f), f.Len(w * 0.3f), kInk);
      StrokeLine(m, f(a, w * 0.5f), f(b, -w * 0.5f), f.Len(w * 0.3f), kInk);
    }, cord, Cloth(3));
  }
}

// Spaces links 0.9 * link apart and carries the leftover distance across corners. With link 16 and
// a first segment of 40, links sit at 0, 14.4 and 28.8, and the next falls 3.2 into the second
// segment. link must be above zero, or next would not advance and the loop would not end.
void Chain(Image& art, const std::vector<glm::vec2>& path, float link, glm::vec3 colour) {
  float next = 0.0f, walked = 0.0f;  // distances along the whole path
  int index = 0;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const glm::vec2 a = path[i - 1], b = path[i];
    const float len = glm::length(b - a);
    if (len <= 0.0f) continue;
    for (; next < walked + len; next += link * 0.9f, ++index) {
      const float d = next - walked;
      const glm::vec2 p = glm::mix(a, b, d / len), dir = (b - a) / len;
      const float angle = std::atan2(dir.y, dir.x);
      Piece(art, [&](Image& m) {
        // Odd links are drawn flatter than even ones, so neighbours look turned edge-on to each
        // other.
        const auto ring = Ellipse(p, index % 2 ? glm::vec2(link * 0.55f, link * 0.16f) : glm::vec2(link * 0.6f, link * 0.34f), angle);
        for (std::size_t k = 0; k < ring.size(); ++k) StrokeLine(m, ring[k], ring[(k + 1) % ring.size()], link * 0.16f, kInk);
      }, colour, Metal(2));
    }
    walked += len;
  }
}

void Cord(Image& art, const std::vector<glm::vec2>& path, float width, glm::vec3 colour) {
  PieceStyle rope = Cloth(4);
  // Brightness swings from 0.75 to 1.10 of the colour along x + y. The stripes follow image
  // position, not the path, so they keep one slant all round a coil.
  rope.color = [colour](glm::vec2 p) { return colour * (0.75f + 0.35f * (0.5f + 0.5f * std::sin((p.x + p.y) * 0.6f))); };
  Piece(art, [&](Image& m) {
    for (std::size_t i = 1; i < path.size(); ++i) StrokeLine(m, path[i - 1], path[i], width, kInk);
  }, colour, rope);
}

Image Katana(float length, glm::vec3 wrap, glm::vec3 scabbard, bool sheathed) {
  Image art(256, 256);
  const Frame f{{128, 128}, -kPi / 4, 124};
  // A shorter sword moves the guard toward the tip: length 0.55 puts it at -0.37 with the grip
  // from about -0.89 to -0.41, while length 1 gives -0.55 and -1.0 to -0.59.
  const float guard = -0.55f + (1.0f - length) * 0.4f;
  if (sheathed) {
    Piece(art, [&](Image& m) { FillPolygon(m, Band(f, guard + 0.04f, 1.02f, 0.18f, 0.15f, -0.06f), kInk); }, scabbard, Plastic(6));
    StrokeLine(art, f(guard + 0.25f, -0.07f), f(guard + 0.3f, 0.07f), 5, Rgb(0xd8b050));
  } else {
    Piece(art, [&](Image& m) {
      auto pts = Band(f, guard + 0.04f, length, 0.13f, 0.09f, -0.07f);
      // Band's default 20 steps give 21 points on the first edge, so index 21 falls between the
      // two edges at the far end. A different step count needs a different index, or the tip would
      // sprout from the blade's side.
      pts.insert(pts.begin() + 21, f(length + 0.07f, -0.1f));
      FillPolygon(m, pts, kInk);
    }, Hex(0xd8dee6), Steel(f));
    StrokeLine(art, f(guard + 0.1f, 0.012f), f(length - 0.05f, -0.04f), 1.5f, Rgb(0xffffff, 0.8f));
  }
  Piece(art, [&](Image& m) { FillPolygon(m, Ellipse(f(guard, 0), {f.Len(0.035f), f.Len(0.2f)}, f.angle), kInk); }, Hex(0x2a2a2a), Metal(4));
  // The collar starts inside the guard's thickness and overlaps the blade or scabbard, which
  // begins at guard + 0.04, so it hides the joint and must follow both.
  Piece(art, [&](Image& m) { FillPolygon(m, Band(f, guard + 0.02f, guard + 0.07f, 0.12f, 0.12f), kInk); }, Hex(0xd8b050), Metal(3));
  WrappedGrip(art, f, -1.0f + (1.0f - length) * 0.25f, guard - 0.04f, 0.15f, wrap, Hex(0xf2ecd8));
  return art;
}

Image Kunai(glm::vec3 wrap, glm::vec3 blade, float bladeLength) {
  Image art(256, 256);
  const Frame f = kDiagonal;
  PieceStyle s = Steel(f);
  // PaintPiece prefers a style's colour function to the base colour, so a blade that is not the
  // default steel has to replace the function; passing blade to Piece would not be enough.
  if (blade != Hex(0xd8dee6)) s.color = [blade](glm::vec2) { return blade; };
  Piece(art, [&](Image& m) {
    FillPolygon(m, f(std::vector<glm::vec2>{{-0.15f, -0.05f}, {0.05f, -0.2f}, {bladeLength, 0.0f}, {0.05f, 0.2f}, {-0.15f, 0.05f}}), kInk);
  }, blade, s);
  StrokeLine(art, f(-0.1f, 0), f(bladeLength - 0.1f, 0), 2, Rgb(0xffffff, 0.5f));
  WrappedGrip(art, f, -0.72f, -0.12f, 0.11f, wrap, Hex(0x2a2a2a));
  Piece(art, [&](Image& m) { FillRing(m, f(-0.88f, 0), f.Len(0.13f), 8, kInk); }, Hex(0x8a929c), Metal(3));
  return art;
}

Image Sai(bool pair) {
  Image art(256, 256);
  for (int k = 0; k < (pair ? 2 : 1); ++k) {
    // Upright is -pi/2. In a pair the first leans left from a centre 12 pixels right of the middle
    // and the second mirrors it, so the blades cross about 0.28 units above their centres.
    const float angle = pair ? (k ? -kPi / 2 + 0.45f : -kPi / 2 - 0.45f) : -kPi / 2;
    const Frame f{{128 + (pair ? (k ? -12.0f : 12.0f) : 0.0f), 150}, angle, pair ? 100.0f : 112.0f};
    Piece(art, [&](Image& m) {
      FillPolygon(m, Band(f, -0.1f, 0.95f, 0.09f, 0.04f), kInk);
      FillPolygon(m, f(std::vector<glm::vec2>{{0.88f, -0.04f}, {1.02f, 0.0f}, {0.88f, 0.04f}}), kInk);
      for (float s : {-1.0f, 1.0f}) {
        std::vector<glm::vec2> tine;
        for (int i = 0; i <= 12; ++i) {
          const float t = i / 12.0f;
          // The prong swings out to about 0.275 from the axis, then comes back to about 0.2 at its
          // end as the last factor falls to 0.6.
          tine.push_back(f(-0.08f + t * 0.42f, s * (0.05f + std::sin(t * kPi * 0.6f) * 0.3f) * (1.0f - 0.4f * t * t)));
        }
        for (std::size_t i = 1; i < tine.size(); ++i) StrokeLine(m, tine[i - 1], tine[i], f.Len(0.055f), kInk);
      }
    }, Hex(0xc8ced6), Metal(4));
    WrappedGrip(art, f, -0.7f, -0.1f, 0.11f, k ? Hex(0x2a3a8a) : Hex(0x8a1a1a), Hex(0x1a1a1a));
    Piece(art, [&](Image& m) { FillCircle(m, f(-0.75f, 0), f.Len(0.07f), kInk); }, Hex(0xb0b6be), Metal(3));
  }
  return art;
}

Image Shuriken(bool round) {
  Image art(256, 256);
  std::vector<glm::vec2> pts;
  const int points = round ? 8 : 4;
  for (int i = 0; i < points * 2; ++i) {
    // Even indices are tips at radius 112 and odd ones are notches, cut to 34 on the four-pointed
    // star but only to 62 on the eight-pointed one.
    const float a = i * kPi / points - kPi / 2 + 0.2f, r = (i % 2) ? (round ? 62.0f : 34.0f) : 112.0f;
    pts.push_back({128 + std::cos(a) * r, 128 + std::sin(a) * r});
  }
  Piece(art, [&](Image& m) { FillPolygon(m, pts, kInk); }, Hex(0x9aa2ac), Metal(10));
  for (int i = 0; i < points; ++i) {
    const float a = (2 * i) * kPi / points - kPi / 2 + 0.2f;
    StrokeLine(art, {128, 128}, {128 + std::cos(a) * 100, 128 + std::sin(a) * 100}, 2, Rgb(0xffffff, 0.5f));
  }
  FillCircle(art, {128, 128}, 16, Rgb(0x1a1a1a));
  FillRing(art, {128, 128}, 24, 5, Rgb(0x5a626c));
  if (round)
    for (int i = 0; i < 4; ++i) FillCircle(art, {128 + std::cos(i * kPi / 2) * 42, 128 + std::sin(i * kPi / 2) * 42}, 6, Rgb(0x1a1a1a));
  return art;
}

Image Claws() {
  Image art(256, 256);
  for (int i = 0; i < 4; ++i) {
    const float x = 74 + i * 36.0f;
    Piece(art, [&](Image& m) {
      std::vector<glm::vec2> claw;
      for (int k = 0; k <= 12; ++k) {
        const float t = k / 12.0f;
        claw.push_back({x + std::sin(t * 1.4f) * 30 * t, 130 - t * 105});
      }
      // Thins from about 15 pixels at the root to 3.5 at the tip; k stays below claw.size(), so
      // the width does not reach zero.
      for (std::size_t k = 1; k < claw.size(); ++k) StrokeLine(m, claw[k - 1], claw[k], 16 * (1.0f - 0.85f * k / claw.size()), kInk);
    }, Hex(0xc8ced6), Metal(4));
  }
  Piece(art, [](Image& m) { FillRect(m, {50, 120}, {206, 170}, kInk, 14); }, Hex(0x2a2a2a), Metal(6));
  Piece(art, [](Image& m) { FillRect(m, {62, 166}, {194, 232}, kInk, 20); }, Hex(0x6a3a1e), Cloth(10));
  for (float y : {186.0f, 212.0f}) StrokeLine(art, {66, y}, {190, y}, 5, Rgb(0x3a1e0e));
  return art;
}

Image GrapplingHook() {
  Image art(256, 256);
  std::vector<glm::vec2> coil;
  for (int i = 0; i <= 90; ++i) {
    // Two turns that shrink from 42 by 24 to 30 by 18 and rise 10 pixels, so the loops do not lie
    // on one another.
    const float t = i / 90.0f, a = t * 4.0f * kPi;
    coil.push_back({80 + std::cos(a) * (42 - t * 12), 180 + std::sin(a) * (24 - t * 6) - t * 10});
  }
  coil.push_back({150, 110});
  Cord(art, coil, 8, Hex(0xb88a4a));
  const glm::vec2 base(160, 100);
  Piece(art, [&](Image& m) {
    StrokeLine(m, base, {196, 52}, 12, kInk);
    for (int k = 0; k < 3; ++k) {
      const float a = -kPi / 4 + (k - 1) * 1.1f;
      const glm::vec2 dir(std::cos(a), std::sin(a)), side(-dir.y, dir.x);
      const glm::vec2 tip = glm::vec2(196, 52) + dir * 34.0f;
      StrokeLine(m, {196, 52}, tip, 10, kInk);
      StrokeLine(m, tip, tip - dir * 10.0f + side * 22.0f, 8, kInk);
    }
  }, Hex(0x5a626c), Metal(4));
  Piece(art, [&](Image& m) { FillRing(m, base, 10, 5, kInk); }, Hex(0x8a929c), Metal(3));
  return art;
}

Image Kusarigama() {
  Image art(256, 256);
  const Frame handle{{96, 150}, -kPi / 2 + 0.35f, 100};
  // The chain goes first so that the weight covers its last link and the handle its first.
  Chain(art, {handle(-0.75f, 0), {110, 226}, {190, 214}, {214, 170}}, 16, Hex(0x8a929c));
  Piece(art, [](Image& m) { FillCircle(m, {214, 160}, 18, kInk); }, Hex(0x4a4e56), Metal(6));
  Piece(art, [&](Image& m) { FillPolygon(m, Band(handle, -0.75f, 0.85f, 0.13f, 0.13f), kInk); }, Hex(0x8a5226),
       Wood(Hex(0xa86a36), Hex(0x6a3a1a), handle, 3));
  const glm::vec2 top = handle(0.8f, 0);
  Piece(art, [&](Image& m) {
    std::vector<glm::vec2> pts;
    for (int i = 0; i <= 16; ++i) {
      const float t = i / 16.0f;
      pts.push_back(top + glm::vec2(t * 120, -std::sin(t * kPi * 0.8f) * 36 + t * 30));
    }
    // The return edge repeats the curve lowered by 26 * (1 - t), so the blade is 26 pixels deep at
    // the handle and narrows to a 2-pixel end.
    for (int i = 16; i >= 0; --i) {
      const float t = i / 16.0f;
      pts.push_back(top + glm::vec2(t * 118, -std::sin(t * kPi * 0.8f) * 36 + t * 30 + 26 * (1 - t)));
    }
    FillPolygon(m, pts, kInk);
  }, Hex(0xd0d6de), Metal(4));
  return art;
}

Image HookSword(bool dark) {
  Image art(256, 256);
  const Frame f{{146, 108}, -kPi / 4, 92};
  std::vector<glm::vec2> cord;
  for (int i = 0; i <= 30; ++i) {
    const float t = i / 30.0f;
    cord.push_back(f(-0.55f - t * 0.9f, std::sin(t * 5.0f) * 0.3f));
  }
  const glm::vec2 ringAt = cord.back();
  if (dark) Chain(art, cord, 14, Hex(0x5a626c));
  else Cord(art, cord, 8, Hex(0xc8281e));
  Piece(art, [&](Image& m) { FillRing(m, ringAt, 22, 9, kInk); }, dark ? Hex(0xd8b050) : Hex(0x8a929c), Metal(4));
  Piece(art, [&](Image& m) {
    FillPolygon(m, Band(f, -0.55f, 1.05f, 0.22f, 0.08f), kInk);
    std::vector<glm::vec2> hook;
    for (int i = 0; i <= 14; ++i) {
      const float t = i / 14.0f;
      hook.push_back(f(-0.3f + t * 0.7f, 0.05f + std::sin(t * kPi * 0.9f) * 0.45f));
    }
    for (std::size_t i = 1; i < hook.size(); ++i) StrokeLine(m, hook[i - 1], hook[i], f.Len(0.11f) * (1.0f - 0.6f * i / hook.size()), kInk);
  }, Hex(0xc8ced6), Steel(f));
  // Painted last to hide where the cord and the blade both start, at -0.55.
  Piece(art, [&](Image& m) { FillPolygon(m, Band(f, -0.7f, -0.5f, 0.22f, 0.22f), kInk); }, dark ? Hex(0x1a1a1a) : Hex(0x6a3a1e), Cloth(4));
  return art;
}

Image WeightedChain() {
  Image art(256, 256);
  std::vector<glm::vec2> path;
  for (int i = 0; i <= 20; ++i) {
    const float t = i / 20.0f;
    // The sine term adds up to 50 to y and makes the chain sag: its midpoint is (128, 175), not
    // (128, 125).
    path.push_back({50 + t * 156, 200 - t * 150 + std::sin(t * kPi) * 50});
  }
  Chain(art, path, 18, Hex(0x9aa2ac));
  for (glm::vec2 end : {path.front(), path.back()}) {
    Piece(art, [&](Image& m) { FillRect(m, end - glm::vec2(18, 24), end + glm::vec2(18, 24), kInk, 8); }, Hex(0x4a4e56), Metal(8));
    // The signs give both ends of a stroke the same y, so these are level grooves 10 pixels above
    // and below the weight's centre.
    StrokeLine(art, end - glm::vec2(14, 10), end + glm::vec2(14, -10), 3, Rgb(0x8a929c));
    StrokeLine(art, end - glm::vec2(14, -10), end + glm::vec2(14, 10), 3, Rgb(0x8a929c));
  }
  return art;
}

Image Gi() {
  Image art(256, 256);
  Piece(art, [](Image& m) {
    FillPolygon(m, {{84, 40}, {172, 40}, {236, 92}, {210, 138}, {184, 116}, {184, 232}, {72, 232}, {72, 116}, {46, 138}, {20, 92}}, kInk);
  }, Hex(0x1e2230), Cloth(10));
  // The lapels end at y 150 and the belt starts at 146, so the belt must be painted later to hide
  // their ends.
  Piece(art, [](Image& m) {
    FillPolygon(m, {{100, 40}, {128, 40}, {164, 150}, {146, 150}}, kInk);
    FillPolygon(m, {{156, 40}, {128, 40}, {100, 150}, {92, 130}}, kInk);
  }, Hex(0x2e3448), Cloth(5));
  Piece(art, [](Image& m) { FillRect(m, {70, 146}, {186, 170}, kInk, 4); }, Hex(0x8a1a1a), Cloth(5));
  Piece(art, [](Image& m) { FillPolygon(m, {{150, 166}, {168, 166}, {178, 210}, {160, 212}}, kInk); }, Hex(0x8a1a1a), Cloth(4));
  return art;
}

Image Mask() {
  Image art(256, 256);
  Piece(art, [](Image& m) {
    FillCircle(m, {128, 118}, 92, kInk);
    FillRect(m, {50, 120}, {206, 226}, kInk, 40);
  }, Hex(0x1e1e26), Cloth(14));
  Piece(art, [](Image& m) { FillRect(m, {58, 104}, {198, 150}, kInk, 22); }, Hex(0xe8bf92), {.bevel = 8, .gloss = 0.2f});
  // s mirrors each eye about x 128. The brow drops from y 110 outside to 120 near the nose, which
  // makes the frown.
  for (float s : {-1.0f, 1.0f}) {
    FillPolygon(art, Ellipse({128 + s * 36, 128}, {22, 10}, s * 0.15f), Rgb(0xfdf8ee));
    FillCircle(art, {128 + s * 34, 128}, 7, Rgb(0x1a1210));
    StrokeLine(art, {128 + s * 62, 110}, {128 + s * 14, 120}, 6, Rgb(0x1a1210));
  }
  for (float y : {180.0f, 200.0f}) StrokeLine(art, {70, y}, {186, y - 6}, 2, Rgb(0x3a3a48, 0.7f));
  return art;
}

Image Tabi() {
  Image art(256, 256);
  Piece(art, [](Image& m) {
    FillRect(m, {70, 30}, {150, 170}, kInk, 16);
    FillPolygon(m, Ellipse({140, 190}, {90, 40}), kInk);
  }, Hex(0x22242c), Cloth(12));
  StrokeLine(art, {200, 168}, {196, 222}, 4, Rgb(0x0e0e12));  // the split toe
  // Follows the foot and the toe line because it covers the lower end of both.
  Piece(art, [](Image& m) { FillRect(m, {52, 214}, {234, 236}, kInk, 10); }, Hex(0x4a4e56), Plastic(4));
  for (int i = 0; i < 5; ++i) FillCircle(art, {144, 48.0f + i * 22}, 4, Rgb(0xd8b050));
  return art;
}

Image Spikes() {
  Image art(256, 256);
  for (int k = 0; k < 3; ++k) {
    // The outer spikes are shifted and tilted to the same side, so the fan crosses about 0.58
    // units below the centres, within the wrapped grips.
    const Frame f{{128 + (k - 1) * 20.0f, 140}, -kPi / 2 + (k - 1) * 0.35f, 100};
    Piece(art, [&](Image& m) {
      FillPolygon(m, f(std::vector<glm::vec2>{{-0.9f, -0.05f}, {0.7f, -0.06f}, {1.0f, 0.0f}, {0.7f, 0.06f}, {-0.9f, 0.05f}}), kInk);
    }, Hex(0xb8c0ca), Steel(f));
    WrappedGrip(art, f, -0.95f, -0.45f, 0.12f, Hex(0x8a1a1a), Hex(0x1a1a1a));
  }
  return art;
}
}  // namespace

void AddNinjaIcons(IconDesigns& designs) {
  // Stores the painters without running them; the lambdas fix the arguments for those that take
  // parameters.
  const auto add = [&](const char* name, std::function<Image()> paint) { designs[name] = {IconFamily::Ninja, std::move(paint)}; };
  add("claws", Claws);
  add("kaginawa", GrapplingHook);
  add("kunai_A", [] { return Kunai(Hex(0xd8c8a0), Hex(0xd8dee6), 1.05f); });
  add("kunai_B", [] { return Kunai(Hex(0xc8141c), Hex(0x3a3e46), 1.15f); });
  add("kusarigama_A", Kusarigama);
  add("kyosetsu_shoge_hook", [] { return HookSword(false); });
  add("kyosetsu_shoge_hook_B", [] { return HookSword(true); });
  add("mariki_gusari", WeightedChain);
  add("sais_A", [] { return Sai(false); });
  add("sais_B", [] { return Sai(true); });
  add("shinobi_gi", Gi);
  add("shinobi_mask", Mask);
  add("shinobi_tabi_boots", Tabi);
  add("shuriken_A", [] { return Shuriken(false); });
  add("shuriken_B", [] { return Shuriken(true); });
  // The scabbard colour is read only when sheathed is true, so Hex(0) has no effect here.
  add("sword_gatana_A", [] { return Katana(1.0f, Hex(0x1a1a1a), Hex(0), false); });
  add("sword_gatana_B", [] { return Katana(1.0f, Hex(0x1a1a1a), Hex(0x9a1018), true); });
  add("sword_kodachi", [] { return Katana(0.55f, Hex(0x6a3a1e), Hex(0), false); });
  add("sword_wakizashi", [] { return Katana(0.75f, Hex(0x1e2a5a), Hex(0x1a1a1a), true); });
  add("throwing_spikes", Spikes);
}

}  // namespace assetgen
