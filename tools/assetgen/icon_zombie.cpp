// Zombie prizes: survival gear, tools and weapons.

#include <algorithm>
#include <cmath>

#include "icon_art.h"

namespace assetgen {

namespace {
// The negative angle points x to the upper right: x = 1 lands near (209, 47), x = -1 near (47,
// 209). Lengths given in this frame are units of 114 pixels.
const Frame kDiagonal{{128, 128}, -kPi / 4, 114};

// Builds a closed strip outline: one edge from x0 to x1, then the other edge back. w0 and w1 are
// full widths in frame units, and steps must be above 0 because it is a divisor.
std::vector<glm::vec2> Taper(const Frame& f, float x0, float x1, float w0, float w1, float bend = 0.0f, int steps = 16) {
  std::vector<glm::vec2> top, bottom;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps, x = x0 + (x1 - x0) * t;
    // Widths are halved to lie either side of the centre line. The bend starts at 0 and reaches
    // its full value at t = 1; halfway it is only about 0.35 of that, so the curve gathers towards
    // the far end.
    const float w = (w0 + (w1 - w0) * t) * 0.5f, y = bend * std::sin(t * kPi * 0.5f) * t;
    top.push_back(f(x, y - w));
    bottom.push_back(f(x, y + w));
  }
  // Without the reversal the outline would jump from the far end back to the start and cross
  // itself.
  std::reverse(bottom.begin(), bottom.end());
  top.insert(top.end(), bottom.begin(), bottom.end());
  return top;
}

// Band 0 is even and takes b, so the colours run b, a, b. A single band shows only b, and 0 bands
// draw nothing.
void Tape(Image& art, const Frame& f, float x0, float x1, float w, glm::vec3 a, glm::vec3 b, int bands) {
  for (int i = 0; i < bands; ++i) {
    const float s = x0 + (x1 - x0) * i / bands, e = x0 + (x1 - x0) * (i + 1) / bands;
    Piece(art, [&](Image& m) { FillPolygon(m, Taper(f, s, e - 0.01f, w, w), kInk); }, i % 2 ? a : b, Cloth(4));
  }
}

// Both packs share the handle, body, side pockets and front pocket; hiking chooses the colour and
// what lies across the top. Pieces are painted back to front, so later ones cover the joints of
// earlier ones.
Image Backpack(bool hiking) {
  Image art(256, 256);
  const glm::vec3 body = hiking ? Hex(0xc8342a) : Hex(0x5a6a3a), dark = body * 0.7f;
  Piece(art, [](Image& m) { FillRing(m, {128, 50}, 16, 8, kInk); }, Hex(0x2a2a2a), Cloth(4));
  // Body and side pockets go into one mask, so the bevel follows their joint outline and no seam
  // shows between them.
  Piece(art, [](Image& m) {
    FillRect(m, {64, 62}, {192, 230}, kInk, 30);
    FillRect(m, {46, 120}, {70, 210}, kInk, 10);
    FillRect(m, {186, 120}, {210, 210}, kInk, 10);
  }, body, Cloth(12));
  Piece(art, [](Image& m) { FillRect(m, {88, 148}, {168, 218}, kInk, 16); }, dark, Cloth(8));
  StrokeLine(art, {96, 160}, {160, 160}, 3, Rgb(0x202020));
  if (hiking) {
    Piece(art, [](Image& m) {
      FillRect(m, {52, 28}, {204, 72}, kInk, 22);
    }, Hex(0x2a6ad0), Cloth(10));
    for (float x : {96.0f, 160.0f}) StrokeLine(art, {x, 26}, {x, 74}, 6, Rgb(0x1a1a1a));
  } else {
    Piece(art, [](Image& m) { FillRect(m, {62, 58}, {194, 122}, kInk, 26); }, dark, Cloth(10));
    for (float x : {100.0f, 156.0f}) {
      StrokeLine(art, {x, 80}, {x, 150}, 10, Rgb(0x3a4426));
      Piece(art, [&](Image& m) { FillRect(m, {x - 9, 120}, {x + 9, 134}, kInk, 2); }, Hex(0xb0b4b8), Metal(3));
    }
  }
  return art;
}

Image Bat() {
  Image art(256, 256);
  const Frame f = kDiagonal;
  // The end circles join the taper in one mask. The far one has radius 0.12, half the taper's end
  // width of 0.24, so it rounds the tip off flush, while the 12 pixel one stands out from the thin
  // handle as a knob.
  Piece(art, [&](Image& m) {
    FillPolygon(m, Taper(f, -0.92f, 0.98f, 0.08f, 0.24f), kInk);
    FillCircle(m, f(-0.96f, 0), 12, kInk);
    FillCircle(m, f(0.96f, 0), f.Len(0.12f), kInk);
  }, Hex(0xc89a5a), Wood(Hex(0xd8aa6a), Hex(0xa07038), f, 5));
  Tape(art, f, -0.9f, -0.45f, 0.1f, Hex(0x1a1a1a), Hex(0x3a3a3a), 5);
  for (int i = 0; i < 6; ++i) {
    // s alternates, so the spikes leave the wood on both sides in turn. They start at 0.08 across,
    // inside the wood, whose half width at x = 0.4 is about 0.096, so no gap shows at the root.
    const float x = 0.4f + i * 0.1f, s = (i % 2) ? 1.0f : -1.0f;
    const glm::vec2 a = f(x, s * 0.08f), b = f(x + 0.02f, s * 0.24f);
    Piece(art, [&](Image& m) {
      StrokeLine(m, a, b, 4, kInk);
      FillCircle(m, b, 5, kInk);
    }, Hex(0x9aa0a8), Metal(2));
  }
  FillCircle(art, f(0.65f, 0.05f), 6, Rgb(0x8a1010, 0.8f));
  return art;
}

Image Bottle() {
  Image art(256, 256);
  PieceStyle plastic = Plastic(14);
  plastic.gloss = 0.9f;
  Piece(art, [](Image& m) {
    FillRect(m, {88, 76}, {168, 234}, kInk, 24);
    FillPolygon(m, {{96, 84}, {112, 52}, {144, 52}, {160, 84}}, kInk);
  }, Hex(0x7ad0f4), plastic);
  for (float y : {100.0f, 200.0f, 215.0f}) StrokeLine(art, {94, y}, {162, y}, 2, Rgb(0xd8f4ff, 0.6f));
  Piece(art, [](Image& m) { FillRect(m, {108, 28}, {148, 56}, kInk, 5); }, Hex(0x1e5ad0), Plastic(5));
  Piece(art, [](Image& m) { FillRect(m, {88, 122}, {168, 180}, kInk); }, Hex(0xf4f8fb), Cloth(3));
  DrawText(art, "H2O", {128, 151}, 28, Rgb(0x1e5ad0));
  return art;
}

Image Chainsaw() {
  Image art(256, 256);
  const Frame f{{128, 136}, -0.45f, 100};
  // The bar starts at -0.05, under the casing painted later, whose front edge lies between 0.08
  // and 0.16. Painting the bar last would lay it over the casing.
  Piece(art, [&](Image& m) { FillPolygon(m, Taper(f, -0.05f, 1.08f, 0.3f, 0.22f), kInk); }, Hex(0xa0a6ae), Metal(5));
  for (int i = 0; i < 14; ++i) {
    const float x = 0.0f + i * 0.077f;
    FillPolygon(art, {f(x, -0.15f), f(x + 0.05f, -0.2f), f(x + 0.06f, -0.14f)}, Rgb(0x2a2a2a));
    FillPolygon(art, {f(x, 0.12f), f(x + 0.05f, 0.17f), f(x + 0.06f, 0.11f)}, Rgb(0x2a2a2a));
  }
  Piece(art, [&](Image& m) {
    FillRing(m, f(-0.5f, -0.42f), f.Len(0.3f), 14, kInk);
  }, Hex(0x222222), Plastic(5));
  Piece(art, [&](Image& m) { FillPolygon(m, f(std::vector<glm::vec2>{{-1.05f, -0.4f}, {0.08f, -0.5f}, {0.16f, 0.38f}, {-0.95f, 0.52f}}), kInk); },
       Hex(0xf07a1e), Plastic(12));
  // Cooling fins and the starter cover.
  for (int i = 0; i < 4; ++i) StrokeLine(art, f(-0.8f + i * 0.16f, -0.25f), f(-0.78f + i * 0.16f, 0.3f), 4, Rgb(0x8a3a08));
  Piece(art, [&](Image& m) { FillCircle(m, f(-0.22f, 0.05f), f.Len(0.17f), kInk); }, Hex(0x2a2a2a), Plastic(6));
  // Only the centre goes through the frame. The corners are offsets of 10 pixels on screen, so the
  // button stays upright while the saw is tilted.
  Piece(art, [&](Image& m) { FillRect(m, f(-0.1f, -0.55f) - 10.0f, f(-0.1f, -0.55f) + 10.0f, kInk, 3); }, Hex(0xd81e1e), Plastic(3));
  return art;
}

Image FoodCan() {
  Image art(256, 256);
  // The pouch starts at x = 128 but the can, painted later, reaches 160, so the can seems to stand
  // in front.
  Piece(art, [](Image& m) { FillRect(m, {128, 70}, {226, 150}, kInk, 6); }, Hex(0x6a7a3a), Cloth(6));
  DrawText(art, "MRE", {178, 110}, 26, Rgb(0x2a3018));
  // The ellipses are as wide as the rectangle, 60 to each side of x = 100, so the three shapes
  // merge into one cylinder with rounded ends.
  Piece(art, [](Image& m) {
    FillRect(m, {40, 96}, {160, 228}, kInk);
    FillPolygon(m, Ellipse({100, 96}, {60, 16}), kInk);
    FillPolygon(m, Ellipse({100, 228}, {60, 16}), kInk);
  }, Hex(0xc0c6cc), Metal(6));
  FillPolygon(art, Ellipse({100, 96}, {52, 12}), Rgb(0xe8ecf0));
  Piece(art, [](Image& m) { FillRect(m, {40, 128}, {160, 200}, kInk); }, Hex(0xc8281e), Cloth(3));
  DrawText(art, "FOOD", {100, 164}, 30, Rgb(0xfff4d0));
  return art;
}

Image AidKit() {
  Image art(256, 256);
  Piece(art, [](Image& m) { FillRing(m, {128, 70}, 30, 12, kInk); }, Hex(0x2a2a2a), Plastic(5));
  Piece(art, [](Image& m) { FillRect(m, {34, 78}, {222, 222}, kInk, 20); }, Hex(0xd8281e), Plastic(12));
  StrokeLine(art, {40, 112}, {216, 112}, 3, Rgb(0x8a1010));
  // Both bars centre on (128, 166). Sharing a mask gives the cross one continuous bevel; two
  // pieces would show an edge where they overlap.
  Piece(art, [](Image& m) {
    FillRect(m, {110, 124}, {146, 208}, kInk, 4);
    FillRect(m, {86, 148}, {170, 184}, kInk, 4);
  }, Hex(0xf6f6f6), Plastic(6));
  for (float x : {58.0f, 198.0f}) Piece(art, [&](Image& m) { FillRect(m, {x - 10, 100}, {x + 10, 124}, kInk, 3); }, Hex(0xc8ccd2), Metal(3));
  return art;
}

Image Radio() {
  Image art(256, 256);
  // Painted first, so the case and its top strip cover the foot of the antenna at (180, 100).
  Piece(art, [](Image& m) { StrokeLine(m, {180, 100}, {226, 24}, 6, kInk); FillCircle(m, {226, 24}, 7, kInk); }, Hex(0xc8ccd2), Metal(3));
  Piece(art, [](Image& m) { FillRect(m, {30, 92}, {226, 222}, kInk, 22); }, Hex(0xf2c21e), Plastic(12));
  Piece(art, [](Image& m) { FillRect(m, {44, 76}, {212, 100}, kInk, 10); }, Hex(0x2a2a2a), Plastic(5));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) FillCircle(art, {62.0f + x * 14, 122.0f + y * 18}, 4.5f, Rgb(0x2a2a2a));
  Piece(art, [](Image& m) { FillRect(m, {140, 116}, {210, 152}, kInk, 4); }, Hex(0xf4ecc8), Plastic(3));
  for (int i = 0; i < 7; ++i) StrokeLine(art, {146.0f + i * 10, 118}, {146.0f + i * 10, 128}, 2, Rgb(0x2a2a2a));
  StrokeLine(art, {170, 118}, {176, 150}, 3, Rgb(0xd81e1e));
  for (float x : {158.0f, 194.0f}) Piece(art, [&](Image& m) { FillCircle(m, {x, 186}, 15, kInk); }, Hex(0x3a3a3a), Plastic(6));
  return art;
}

Image FlareGun() {
  Image art(256, 256);
  Piece(art, [](Image& m) {
    FillPolygon(m, {{70, 120}, {120, 120}, {112, 226}, {60, 226}}, kInk);
  }, Hex(0xe85a14), Plastic(10));
  Piece(art, [](Image& m) { FillRing(m, {128, 150}, 22, 8, kInk); }, Hex(0xd04a10), Plastic(4));
  // Covers the grip's top edge: the grip starts at y = 120 and the barrel ends at 124, so no gap
  // opens between them.
  Piece(art, [](Image& m) { FillRect(m, {50, 66}, {226, 124}, kInk, 12); }, Hex(0xf07a1e), Plastic(12));
  FillPolygon(art, Ellipse({222, 95}, {8, 26}), Rgb(0x2a1a10));
  Piece(art, [](Image& m) { FillRect(m, {54, 52}, {80, 72}, kInk, 4); }, Hex(0x3a3a3a), Metal(3));
  return art;
}

Image Flashlight(bool lantern) {
  Image art(256, 256);
  if (lantern) {
    Piece(art, [](Image& m) { FillRing(m, {128, 60}, 44, 14, kInk); }, Hex(0x2a2a2a), Plastic(5));
    Piece(art, [](Image& m) { FillRect(m, {50, 70}, {206, 226}, kInk, 26); }, Hex(0xf2c21e), Plastic(14));
    Piece(art, [](Image& m) { FillCircle(m, {128, 150}, 56, kInk); }, Hex(0x3a3a3a), Plastic(8));
    Piece(art, [](Image& m) { FillCircle(m, {128, 150}, 44, kInk); }, Hex(0xfff8c8), Plastic(10));
    FillCircle(art, {128, 150}, 14, Rgb(0xffffff));
    return art;
  }
  const Frame f = kDiagonal;
  // The beam goes down first at 35% opacity. It starts at x = 0.55, under the head that reaches
  // 0.6, and its far corners lie off the canvas, so neither end shows.
  FillPolygon(art, {f(0.55f, -0.2f), f(1.25f, -0.6f), f(1.25f, 0.6f), f(0.55f, 0.2f)}, Rgb(0xfff2a0, 0.35f));
  Piece(art, [&](Image& m) {
    FillPolygon(m, Taper(f, -0.95f, 0.3f, 0.22f, 0.22f), kInk);
    FillPolygon(m, Taper(f, 0.25f, 0.6f, 0.26f, 0.4f), kInk);
  }, Hex(0x2a2e34), Metal(6));
  for (int i = 0; i < 6; ++i) StrokeLine(art, f(-0.8f + i * 0.12f, -0.1f), f(-0.8f + i * 0.12f, 0.1f), 3, Rgb(0x14161a));
  // Passing the frame's angle turns the ellipse with the torch: its radius is 0.06 along it and
  // 0.19 across, just inside the head's half width of 0.2.
  Piece(art, [&](Image& m) { FillPolygon(m, Ellipse(f(0.6f, 0), {f.Len(0.06f), f.Len(0.19f)}, f.angle), kInk); }, Hex(0xfffad0), Plastic(4));
  Piece(art, [&](Image& m) { FillRect(m, f(-0.2f, -0.13f) - 7.0f, f(-0.2f, -0.13f) + 7.0f, kInk, 3); }, Hex(0xd81e1e), Plastic(3));
  return art;
}

Image Shovel() {
  Image art(256, 256);
  const Frame f = kDiagonal;
  Piece(art, [&](Image& m) { FillPolygon(m, Taper(f, -0.75f, 0.4f, 0.1f, 0.1f), kInk); }, Hex(0x4a5a2a), Plastic(5));
  Piece(art, [&](Image& m) { FillRing(m, f(-0.9f, 0), f.Len(0.15f), 10, kInk); }, Hex(0x3a4a22), Plastic(5));
  // The shaft runs to 0.4 and the blade begins at 0.35; the overlap avoids a gap, and the round
  // joint painted last covers it.
  Piece(art, [&](Image& m) {
    FillPolygon(m, f(std::vector<glm::vec2>{{0.35f, -0.3f}, {0.85f, -0.32f}, {1.08f, 0.0f}, {0.85f, 0.32f}, {0.35f, 0.3f}}), kInk);
  }, Hex(0x6a7060), Metal(8));
  Piece(art, [&](Image& m) { FillCircle(m, f(0.35f, 0), 11, kInk); }, Hex(0xb0b4ba), Metal(4));
  return art;
}

Image Machete() {
  Image art(256, 256);
  const Frame f = kDiagonal;
  PieceStyle steel = Metal(6);
  steel.color = [f](glm::vec2 p) {
    const glm::vec2 q = p - f.origin;
    // The colour function gets image coordinates, so the pixel offset is projected on the frame's
    // y axis here, still in pixels. At -45 degrees the offset (10, 10) gives about 14, where the
    // blend is already 94% dark. The shading thus runs across the blade along its whole length.
    const float across = -q.x * std::sin(f.angle) + q.y * std::cos(f.angle);
    return Mix3(Hex(0xe8ecf2), Hex(0x6a727c), SmoothStep(-20.0f, 20.0f, across));
  };
  Piece(art, [&](Image& m) { FillPolygon(m, Taper(f, -0.45f, 1.1f, 0.2f, 0.34f, -0.1f), kInk); }, Hex(0xc0c6ce), steel);
  Piece(art, [&](Image& m) { FillPolygon(m, Taper(f, -1.05f, -0.42f, 0.2f, 0.22f), kInk); }, Hex(0x1e1e1e), Plastic(6));
  for (float x : {-0.85f, -0.6f}) FillCircle(art, f(x, 0), 5, Rgb(0xc8ccd2));
  return art;
}

Image MultiTool() {
  Image art(256, 256);
  for (float s : {-1.0f, 1.0f}) {
    // x points up the screen, 16 degrees to either side, and the handles use mostly negative x.
    // They therefore spread downwards from the shared origin at (128, 140).
    const Frame f{{128, 140}, -kPi / 2 + s * 0.28f, 100};
    Piece(art, [&](Image& m) { FillPolygon(m, Taper(f, -0.9f, 0.1f, 0.22f, 0.18f), kInk); }, Hex(0xb0b6be), Metal(5));
    Piece(art, [&](Image& m) { FillPolygon(m, Taper(f, -0.85f, -0.2f, 0.14f, 0.12f), kInk); }, Hex(0x2a2a2a), Plastic(4));
  }
  Piece(art, [](Image& m) {
    FillPolygon(m, {{116, 132}, {110, 62}, {126, 50}, {131, 124}}, kInk);
    FillPolygon(m, {{140, 132}, {146, 62}, {130, 50}, {125, 124}}, kInk);
  }, Hex(0xd0d6de), Metal(4));
  for (int i = 0; i < 5; ++i) StrokeLine(art, {118, 70.0f + i * 10}, {138, 70.0f + i * 10}, 2, Rgb(0x5a626c));  // jaw teeth
  // A blade folded out of one handle.
  Piece(art, [](Image& m) { FillPolygon(m, {{150, 150}, {226, 104}, {234, 112}, {158, 162}}, kInk); }, Hex(0xe0e6ee), Metal(3));
  Piece(art, [](Image& m) { FillCircle(m, {128, 134}, 12, kInk); }, Hex(0x8a9098), Metal(4));
  return art;
}

Image PaperTowels() {
  Image art(256, 256);
  Piece(art, [](Image& m) { FillPolygon(m, {{180, 150}, {214, 160}, {206, 238}, {170, 226}}, kInk); }, Hex(0xf6f6f2), Cloth(5));
  PieceStyle paper = Cloth(14);
  paper.color = [](glm::vec2 p) {
    // The product peaks where both sines are at 1 or both at -1, which staggers the dots; each
    // sine repeats about every 12.6 pixels. Only values above 0.5 are tinted.
    const float dots = std::sin(p.x * 0.5f) * std::sin(p.y * 0.5f);
    return Mix3(Hex(0xfafaf6), Hex(0xd8dce4), SmoothStep(0.5f, 0.9f, dots));
  };
  Piece(art, [](Image& m) {
    FillRect(m, {62, 64}, {194, 216}, kInk);
    FillPolygon(m, Ellipse({128, 216}, {66, 18}), kInk);
  }, Hex(0xf6f6f2), paper);
  Piece(art, [](Image& m) { FillPolygon(m, Ellipse({128, 64}, {66, 18}), kInk); }, Hex(0xffffff), Cloth(5));
  FillPolygon(art, Ellipse({128, 64}, {20, 6}), Rgb(0x8a6a42));
  FillPolygon(art, Ellipse({128, 64}, {14, 4}), Rgb(0x3a2a1a));
  StrokeLine(art, {128, 110}, {128, 200}, 2, Rgb(0xa0a8b4, 0.5f));
  return art;
}

Image PipeBomb() {
  Image art(256, 256);
  const Frame f{{118, 150}, -0.5f, 100};
  Piece(art, [&](Image& m) { FillPolygon(m, Taper(f, -0.7f, 0.7f, 0.42f, 0.42f), kInk); }, Hex(0x8a9098), Metal(10));
  for (float x : {-0.82f, 0.82f}) Piece(art, [&](Image& m) { FillPolygon(m, Taper(f, x - 0.14f, x + 0.14f, 0.52f, 0.52f), kInk); }, Hex(0x5a6068), Metal(6));
  for (int i = 0; i < 4; ++i) StrokeLine(art, f(-0.35f + i * 0.25f, -0.21f), f(-0.35f + i * 0.25f, 0.21f), 3, Rgb(0x5a4030, 0.7f));
  std::vector<glm::vec2> fuse;
  for (int i = 0; i <= 12; ++i) {
    const float t = i / 12.0f;
    // The sine term is 0 at both ends, so it only arches the middle. The fuse starts at 0.95, on
    // the cap, and ends at (1.3, -0.3) in the frame.
    fuse.push_back(f(0.95f + t * 0.35f, -std::sin(t * kPi) * 0.4f - t * 0.3f));
  }
  // The dark stroke is finished along the whole fuse before the light one starts. In a shared
  // loop, each dark segment would cover the end of the light one before it. The widths 8 and 5
  // leave a rim of 1.5 pixels.
  for (std::size_t i = 1; i < fuse.size(); ++i) StrokeLine(art, fuse[i - 1], fuse[i], 8, Rgb(0x2a1a0a));
  for (std::size_t i = 1; i < fuse.size(); ++i) StrokeLine(art, fuse[i - 1], fuse[i], 5, Rgb(0xd8b070));
  const glm::vec2 spark = fuse.back();
  for (int i = 0; i < 8; ++i) {
    const float a = i * kPi / 4;
    StrokeLine(art, spark, spark + glm::vec2(std::cos(a), std::sin(a)) * (i % 2 ? 10.0f : 18.0f), 3, Rgb(0xffd23a));
  }
  FillCircle(art, spark, 6, Rgb(0xfff6c8));
  return art;
}

Image Revolver() {
  Image art(256, 256);
  // The frame given to Wood points at 1.6 radians, almost straight down, so it follows the grip
  // rather than the barrel.
  Piece(art, [](Image& m) { FillPolygon(m, {{70, 110}, {112, 112}, {104, 150}, {78, 226}, {36, 218}, {56, 150}}, kInk); },
       Hex(0x8a5226), Wood(Hex(0xa86a36), Hex(0x6a3a1a), Frame{{70, 170}, 1.6f, 1}, 9));
  Piece(art, [](Image& m) {
    FillRect(m, {60, 78}, {140, 118}, kInk, 8);
    FillRect(m, {130, 80}, {236, 100}, kInk, 4);
    FillPolygon(m, {{60, 84}, {48, 62}, {64, 58}, {76, 80}}, kInk);
  }, Hex(0xb8bec6), Metal(6));
  Piece(art, [](Image& m) { FillRect(m, {92, 72}, {144, 122}, kInk, 10); }, Hex(0x9aa0a8), Metal(6));
  for (float y : {84.0f, 97.0f, 110.0f}) StrokeLine(art, {98, y}, {138, y}, 3, Rgb(0x5a6068));
  Piece(art, [](Image& m) { FillRing(m, {104, 134}, 16, 6, kInk); }, Hex(0x9aa0a8), Metal(3));
  return art;
}

Image Rope() {
  Image art(256, 256);
  PieceStyle rope = Cloth(6);
  rope.color = [](glm::vec2 p) {
    // The stripes depend on x + y in image coordinates, so they run diagonally and keep one
    // direction round the whole coil, repeating each time the sum grows by about 14.
    const float twist = std::sin((p.x + p.y) * 0.45f);
    return Mix3(Hex(0xd89a4a), Hex(0x9a5a22), SmoothStep(-0.3f, 0.6f, twist));
  };
  // From the widest loop, 100 by 62, to the narrowest, 46 by 32. Each is 6 pixels higher than the
  // last and painted over it, which makes the coil look stacked.
  for (int k = 0; k < 4; ++k) {
    const float rx = 100.0f - k * 18, ry = 62.0f - k * 10;
    Piece(art, [&](Image& m) {
      const auto ring = Ellipse({128, 136 - k * 6.0f}, {rx, ry});
      // The modulo joins the last point to the first. Stroking the ring into one mask shades it as
      // a single tube, with no bevel between segments.
      for (std::size_t i = 0; i < ring.size(); ++i) StrokeLine(m, ring[i], ring[(i + 1) % ring.size()], 16, kInk);
    }, Hex(0xc88a3a), rope);
  }
  Piece(art, [](Image& m) {
    std::vector<glm::vec2> tail;
    for (int i = 0; i <= 16; ++i) {
      const float t = i / 16.0f;
      tail.push_back({200 + t * 30, 150 + t * 70 + std::sin(t * 6) * 10});
    }
    for (std::size_t i = 1; i < tail.size(); ++i) StrokeLine(m, tail[i - 1], tail[i], 14, kInk);
  }, Hex(0xc88a3a), rope);
  return art;
}

Image Shotgun(bool old) {
  Image art(256, 256);
  const Frame f{{128, 128}, -kPi / 4, 112};
  const glm::vec3 stockColour = old ? Hex(0x8a4a1e) : Hex(0x2a2c30);
  PieceStyle stock = old ? Wood(Hex(0xa86a36), Hex(0x6a3a1a), f, 4) : Plastic(6);
  Piece(art, [&](Image& m) {
    FillPolygon(m, f(std::vector<glm::vec2>{{-1.05f, -0.06f}, {-0.35f, -0.08f}, {-0.3f, 0.05f}, {-0.55f, 0.12f}, {-1.05f, 0.24f}}), kInk);
  }, stockColour, stock);
  Piece(art, [&](Image& m) {
    FillPolygon(m, Taper(f, -0.38f, 1.05f, 0.07f, 0.07f), kInk);
    // The old gun's wide strip covers the narrow one completely, and a line drawn later splits it
    // into two barrels. On the other gun it stops at 0.9, so the narrow tube shows on to 1.05.
    if (old) FillPolygon(m, Taper(f, -0.38f, 1.05f, 0.15f, 0.15f), kInk);
    else FillPolygon(m, Taper(f, -0.36f, 0.9f, 0.14f, 0.14f), kInk);
  }, old ? Hex(0x5a6068) : Hex(0x3a3e44), Metal(4));
  Piece(art, [&](Image& m) { FillPolygon(m, Taper(f, -0.4f, -0.12f, 0.2f, 0.2f), kInk); }, old ? Hex(0xb0b6be) : Hex(0x2a2c30), Metal(5));
  if (old) {
    Piece(art, [&](Image& m) { FillPolygon(m, Taper(f, -0.1f, 0.5f, 0.16f, 0.12f), kInk); }, Hex(0x8a4a1e), Wood(Hex(0xa86a36), Hex(0x6a3a1a), f, 6));
    StrokeLine(art, f(-0.38f, 0), f(1.05f, 0), 1.5f, Rgb(0x2a2e34));
  } else {
    Piece(art, [&](Image& m) { FillPolygon(m, Taper(f, 0.15f, 0.55f, 0.2f, 0.2f), kInk); }, Hex(0x1e2024), Plastic(4));
    for (int i = 0; i < 6; ++i) StrokeLine(art, f(0.18f + i * 0.065f, -0.1f), f(0.18f + i * 0.065f, 0.1f), 2, Rgb(0x4a4e54));
    Piece(art, [&](Image& m) { FillPolygon(m, f(std::vector<glm::vec2>{{-0.32f, 0.08f}, {-0.22f, 0.08f}, {-0.3f, 0.32f}, {-0.4f, 0.3f}}), kInk); },
         Hex(0x2a2c30), Plastic(4));
  }
  return art;
}

Image Sledgehammer() {
  Image art(256, 256);
  const Frame f{{120, 136}, -kPi / 4, 114};
  Piece(art, [&](Image& m) { FillPolygon(m, Taper(f, -1.0f, 0.75f, 0.1f, 0.12f), kInk); }, Hex(0xc89a5a), Wood(Hex(0xd8aa6a), Hex(0xa07038), f, 8));
  Tape(art, f, -1.0f, -0.6f, 0.12f, Hex(0x1a1a1a), Hex(0x2a2a2a), 1);
  // A second frame turned a quarter turn from the handle, so the head's length lies across it. Its
  // origin comes from f and follows the handle, but its scale is 100, not 114.
  const Frame head{f(0.72f, 0), f.angle + kPi / 2, 100};
  Piece(art, [&](Image& m) { FillPolygon(m, Taper(head, -0.52f, 0.52f, 0.38f, 0.38f), kInk); }, Hex(0x4a4e56), Metal(10));
  for (float x : {-0.55f, 0.55f}) Piece(art, [&](Image& m) { FillPolygon(m, Taper(head, x - 0.05f, x + 0.05f, 0.42f, 0.42f), kInk); }, Hex(0x6a707a), Metal(4));
  return art;
}

Image SurvivalKnife() {
  Image art(256, 256);
  const Frame f = kDiagonal;
  PieceStyle steel = Metal(5);
  Piece(art, [&](Image& m) {
    std::vector<glm::vec2> pts = {f(-0.2f, 0.14f), f(0.6f, 0.14f), f(1.08f, -0.12f)};
    // Runs from the tip back towards the handle, continuing the loop begun by the edge points. Odd
    // steps lie at -0.19 and even ones at -0.14, which makes the teeth.
    for (int i = 0; i <= 10; ++i) pts.push_back(f(0.75f - i * 0.09f, -0.14f - (i % 2) * 0.05f));  // saw-back spine
    pts.push_back(f(-0.2f, -0.14f));
    FillPolygon(m, pts, kInk);
  }, Hex(0xc8ced6), steel);
  StrokeLine(art, f(-0.15f, 0.02f), f(0.75f, 0.02f), 3, Rgb(0x8a929c));
  Piece(art, [&](Image& m) { FillPolygon(m, Taper(f, -0.26f, -0.18f, 0.5f, 0.5f), kInk); }, Hex(0x4a4e54), Metal(4));
  Tape(art, f, -0.95f, -0.26f, 0.2f, Hex(0x3a5a2a), Hex(0x2a4420), 7);
  Piece(art, [&](Image& m) { FillCircle(m, f(-1.0f, 0), 17, kInk); }, Hex(0x4a4e54), Metal(5));
  FillCircle(art, f(-1.0f, 0), 8, Rgb(0xe8e0c0));
  // The offset is in screen pixels, not frame units, so the needle points straight up whatever the
  // knife's angle.
  StrokeLine(art, f(-1.0f, 0) - glm::vec2(0, 6), f(-1.0f, 0), 2, Rgb(0xc81e1e));
  return art;
}

Image SwissKnife() {
  Image art(256, 256);
  const Frame body{{118, 156}, -0.35f, 100};
  // The hinge is placed through body and moves with it, but the angle is absolute. Turning the
  // body alone would leave the blade pointing the same way. The two frames below work alike.
  const Frame blade{body(0.45f, -0.05f), -1.05f, 100};
  Piece(art, [&](Image& m) { FillPolygon(m, Taper(blade, 0.0f, 0.9f, 0.2f, 0.04f, -0.06f), kInk); }, Hex(0xd0d6de), Metal(4));
  const Frame small{body(-0.55f, -0.05f), -2.4f, 100};
  Piece(art, [&](Image& m) { FillPolygon(m, Taper(small, 0.0f, 0.55f, 0.14f, 0.04f), kInk); }, Hex(0xc0c6ce), Metal(4));
  const Frame tool{body(0.5f, 0.05f), 0.5f, 100};
  Piece(art, [&](Image& m) { FillPolygon(m, Taper(tool, 0.0f, 0.5f, 0.1f, 0.08f), kInk); FillCircle(m, tool(0.52f, 0), 7, kInk); }, Hex(0xb0b6be), Metal(3));
  // The circles have radius 0.22, half the body's width of 0.44, so they round its ends flush.
  // Painted after the tools, the body hides their roots.
  Piece(art, [&](Image& m) { FillPolygon(m, Taper(body, -0.75f, 0.75f, 0.44f, 0.44f), kInk); FillCircle(m, body(-0.75f, 0), body.Len(0.22f), kInk); FillCircle(m, body(0.75f, 0), body.Len(0.22f), kInk); },
       Hex(0xd8141e), Plastic(10));
  Piece(art, [&](Image& m) {
    const glm::vec2 c = body(0, 0);
    FillRect(m, c - glm::vec2(6, 16), c + glm::vec2(6, 16), kInk, 2);
    FillRect(m, c - glm::vec2(16, 6), c + glm::vec2(16, 6), kInk, 2);
  }, Hex(0xfafafa), Plastic(3));
  return art;
}

Image Matches() {
  Image art(256, 256);
  for (int i = 0; i < 5; ++i) {
    // The angles run from -0.35 to 0.33, measured from straight up, so the matches fan out almost
    // evenly about the middle one.
    const float a = -0.35f + i * 0.17f;
    const glm::vec2 base(128 + i * 6.0f - 12, 110), tip = base + glm::vec2(std::sin(a), -std::cos(a)) * 80.0f;
    Piece(art, [&](Image& m) { StrokeLine(m, base, tip, 7, kInk); }, Hex(0xe8d0a0), Wood(Hex(0xf0d8a8), Hex(0xd0b080), Frame{}, 3));
    Piece(art, [&](Image& m) { FillPolygon(m, Ellipse(tip, {7, 11}, a), kInk); }, Hex(0xd81e1e), Plastic(4));
  }
  // The box starts at y = 100 and the matches at 110, so painting it after them hides their lower
  // ends.
  Piece(art, [](Image& m) {
    FillRect(m, {78, 100}, {178, 232}, kInk, 10);
  }, Hex(0xf07a1e), Plastic(12));
  Piece(art, [](Image& m) { FillRect(m, {72, 196}, {184, 236}, kInk, 8); }, Hex(0xd0601a), Plastic(8));
  DrawText(art, "WATERPROOF", {128, 150}, 13, Rgb(0x3a1a08));
  StrokeLine(art, {90, 132}, {166, 132}, 2, Rgb(0x3a1a08, 0.6f));
  StrokeLine(art, {90, 168}, {166, 168}, 2, Rgb(0x3a1a08, 0.6f));
  return art;
}
}  // namespace

// The painters are stored, not run, so registering draws nothing. Those that take a flag are
// wrapped in a lambda, since a stored painter has no arguments.
void AddZombieIcons(IconDesigns& designs) {
  const auto add = [&](const char* name, std::function<Image()> paint) { designs[name] = {IconFamily::Zombie, std::move(paint)}; };
  add("backpack_A", [] { return Backpack(false); });
  add("backpack_B", [] { return Backpack(true); });
  add("baseball_bat", Bat);
  add("bottled_water", Bottle);
  add("chainsaw", Chainsaw);
  add("emergency_food_rations", FoodCan);
  add("emergency_kit", AidKit);
  add("emergency_radio", Radio);
  add("flare_gun", FlareGun);
  add("flashlight_A", [] { return Flashlight(false); });
  add("flashlight_B", [] { return Flashlight(true); });
  add("folding_shovel", Shovel);
  add("machete", Machete);
  add("multi_tool", MultiTool);
  add("paper_towels", PaperTowels);
  add("pipe_bomb", PipeBomb);
  add("revolver", Revolver);
  add("heavy_duty_rope", Rope);
  add("shotgun_combat", [] { return Shotgun(false); });
  add("shotgun_old", [] { return Shotgun(true); });
  add("sledgehammer", Sledgehammer);
  add("survival_knife", SurvivalKnife);
  add("swiss_army_knife", SwissKnife);
  add("waterproof_matches", Matches);
}

}  // namespace assetgen
