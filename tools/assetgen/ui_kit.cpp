// The controls of the menus and the HUD: buttons, the window panel and its header ribbon, toggles,
// sliders and small icons. Labels are drawn by the game over the plain middle of each control.

#include <cmath>
#include <functional>
#include <vector>

#include "theme_parts.h"
#include "ui_art.h"
#include "ui_paint.h"

namespace assetgen::ui {

using theme::GlossyStar;

namespace {

// Gold leaves the switch and takes the final return, so a value without a case of its own also
// gets the gold colours. Only the colours are set here; the remaining Face fields keep their
// defaults until a caller changes them.
Face FaceOf(ButtonColour colour) {
  switch (colour) {
    case ButtonColour::Green: return {Hex(0x8aff5a), Hex(0x138a2a), Hex(0xe0ffc0), Hex(0x0a5a1a)};
    case ButtonColour::Purple: return {Hex(0xc46aff), Hex(0x4a12a0), Hex(0xf0d0ff), Hex(0x2a0a5a)};
    case ButtonColour::Gold: break;
  }
  return {Hex(0xffe88a), Hex(0xe0840e), Hex(0xfff8d8), Hex(0x7a4a08)};
}

// The face shifted down by `depth` in a darker colour, so a button stands up off the screen.
template <class Sdf>
void Lip(Image& img, glm::vec2 min, glm::vec2 max, Sdf&& sdf, float depth, glm::vec3 colour, float outline) {
  // Sampling the shape `depth` higher moves it down by that much, as y grows downward. The bounds
  // passed below are stretched by the same amount to hold the moved shape.
  auto below = [&](glm::vec2 p) { return sdf(p - glm::vec2(0, depth)); };
  DropShadow(img, [&](Image& t) { PaintShape(t, min, max + glm::vec2(0, depth), below, [](glm::vec2, float) { return glm::vec4(1); }); },
             {0, 3}, 2, 0.45f);
  // Ink goes over the full shape first, then the colour over a copy shrunk by `outline`, which
  // leaves an ink border that wide. Callers must paint the face after this, since it has to cover
  // all but the strip at the bottom.
  PaintShape(img, min, max + glm::vec2(0, depth), below, [&](glm::vec2, float) { return glm::vec4(kInk, 1.0f); });
  PaintShape(img, min, max + glm::vec2(0, depth), [&](glm::vec2 p) { return below(p) + outline; },
             [&](glm::vec2, float) { return glm::vec4(colour, 1.0f); });
}

// Paints two upright bars placed in proportion to the icon radius r. With r = 30 the bars run from
// 9.6 to 2.4 pixels either side of the centre, which leaves a gap of 4.8.
void PauseSign(Image& img, glm::vec2 c, float r) {
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec2 a = c + glm::vec2(side * r * 0.2f - r * 0.12f, -r * 0.42f), b = c + glm::vec2(side * r * 0.2f + r * 0.12f, r * 0.42f);
    auto bar = [&](glm::vec2 p) { return SdBox(p, a, b, r * 0.06f); };
    // The dark backing is the bar moved down 2 pixels and grown by 1.5, so it reaches 3.5 pixels
    // below the bar and fits the 4 pixel margin of these bounds.
    PaintShape(img, a - 4.0f, b + 4.0f, [&](glm::vec2 p) { return bar(p - glm::vec2(0, 2.0f)) - 1.5f; },
               [](glm::vec2, float) { return glm::vec4(kInk, 0.7f); });
    BevelShape(img, a, b, bar, Hex(0xffffff), Hex(0xe4d8f4), 2.0f, 0.0f);
  }
}

void CloseSign(Image& img, glm::vec2 c, float r) {
  const float k = r * 0.36f, half = r * 0.12f;
  auto cross = [&](glm::vec2 p) {
    // The smaller of two distances is the union of the shapes, so both strokes are shaded as one
    // cross with no seam where they meet.
    return std::min(SdSegment(p, c + glm::vec2(-k, -k), c + glm::vec2(k, k), half),
                    SdSegment(p, c + glm::vec2(k, -k), c + glm::vec2(-k, k), half));
  };
  PaintShape(img, c - r, c + r, [&](glm::vec2 p) { return cross(p - glm::vec2(0, 2.0f)) - 1.5f; },
             [](glm::vec2, float) { return glm::vec4(kInk, 0.7f); });
  BevelShape(img, c - k - half, c + k + half, cross, Hex(0xffffff), Hex(0xf0e0e0), 2.0f, 0.0f);
}

// Builds the cup as one distance function from simple parts, so backing and bevel follow a single
// outline, then sets a star on the bowl. Coordinates are fractions of r from the centre, with
// negative y upward.
void Trophy(Image& img, glm::vec2 c, float r) {
  auto at = [&](float x, float y) { return c + glm::vec2(x, y) * r; };
  auto cup = [&](glm::vec2 p) {
    // Taking the larger distance cuts away the part of the circle above y = -0.4, which leaves a
    // bowl. The parts after it overlap on purpose: the bowl ends at 0.26 and the stem starts at
    // 0.18, so no gap shows between them.
    float d = std::max(SdCircle(p, at(0, -0.14f), 0.4f * r), at(0, -0.4f).y - p.y);
    d = std::min(d, SdBox(p, at(-0.44f, -0.52f), at(0.44f, -0.38f), 0.04f * r));
    // The absolute value turns a filled circle into a ring, 0.055 r to each side of its radius.
    // The inner half of each ring merges with the bowl and the rest shows as a handle.
    for (float s : {-1.0f, 1.0f}) d = std::min(d, std::abs(SdCircle(p, at(s * 0.4f, -0.24f), 0.16f * r)) - 0.055f * r);
    d = std::min(d, SdBox(p, at(-0.07f, 0.18f), at(0.07f, 0.42f)));
    d = std::min(d, SdBox(p, at(-0.3f, 0.4f), at(0.3f, 0.56f), 0.05f * r));
    return d;
  };
  PaintShape(img, c - r, c + r, [&](glm::vec2 p) { return cup(p - glm::vec2(0, 1.5f)) - 2.0f; },
             [](glm::vec2, float) { return glm::vec4(kInk, 1.0f); });
  BevelShape(img, at(-0.6f, -0.55f), at(0.6f, 0.56f), cup, Hex(0xfff4b0), Hex(0xd08a10), 2.5f, 0.3f);
  GlossyStar(img, at(0, -0.14f), 0.2f * r, Hex(0xffffff), Hex(0xffe8a0));
}

}  // namespace

// Paints a button with fully round ends: the lip first, then the face over it. For 280 x 88 the
// depth is 5, the face spans y = 3 to 74 and the lip reaches 79, which leaves 9 pixels below for
// the shadow.
Image PillButton(int w, int h, ButtonColour colour) {
  Image img(w, h, glm::vec4(1, 1, 1, 0));
  const Face f = FaceOf(colour);
  const float depth = std::round(h * 0.06f);
  const glm::vec2 min(5, 3), max(w - 5.0f, h - 9.0f - depth);
  const float radius = (max.y - min.y) * 0.5f;
  auto sdf = [&](glm::vec2 p) { return SdBox(p, min, max, radius); };
  Lip(img, min, max, sdf, depth, f.bottom * 0.55f, f.outline);
  Face face = f;
  // Lip has already cast the shadow for the whole button, so the face must not cast a second one
  // onto the lip.
  face.shadow = 0.0f;
  PaintBody(img, min, max, sdf, face);
  BleedEdges(img);
  return img;
}

// Shared painter for round buttons: lip, face, icon, then gloss. The caller's face supplies the
// colours, while rim, shadow and gloss are overwritten here. An empty paintIcon gives a button
// without a sign.
Image RoundButtonWith(int size, Face f, const std::function<void(Image&, glm::vec2, float)>& paintIcon) {
  Image img(size, size, glm::vec4(1, 1, 1, 0));
  const float depth = std::round(size * 0.04f);
  // Room under the lip for its shadow, so the picture's edge stays clear.
  const glm::vec2 c(size * 0.5f, size * 0.5f - depth * 0.5f - 2.5f);
  // At size 96 the depth is 4, the centre is at y = 43.5 and r is 39, so the face spans 4.5 to
  // 82.5 and the lip ends at 86.5.
  const float r = size * 0.5f - 5.0f - depth;
  auto sdf = [&](glm::vec2 p) { return SdCircle(p, c, r); };
  // The rim grows with the button but never gets thinner than 2.5 pixels: size 96 gives 4.32, and
  // the minimum takes over below about 56.
  f.rim = std::max(2.5f, size * 0.045f);
  f.shadow = 0.0f;
  Lip(img, c - r, c + r, sdf, depth, f.bottom * 0.5f, f.outline);
  // The face's own gloss is turned off because GlossCap is painted after the icon, so the
  // highlight lies across the sign as well.
  f.gloss = 0.0f;
  PaintBody(img, c - r, c + r, sdf, f);
  if (paintIcon) paintIcon(img, c, r - f.outline - f.rim);
  GlossCap(img, c - r, c + r, sdf, f.outline + f.rim + 1.5f, 0.38f, 0.45f);
  BleedEdges(img);
  return img;
}

// Close is handled by the final return, so a value without a case also gets the red close button.
Image RoundButton(int size, RoundIcon icon) {
  switch (icon) {
    case RoundIcon::Pause: return RoundButtonWith(size, {Hex(0xff7ad2), Hex(0xa8107a), kGoldLight, kGoldDark}, PauseSign);
    case RoundIcon::Trophy: return RoundButtonWith(size, {Hex(0xa65aff), Hex(0x3a0e8a), kGoldLight, kGoldDark}, Trophy);
    case RoundIcon::Close: break;
  }
  return RoundButtonWith(size, {Hex(0xff7a5a), Hex(0xb0121e), Hex(0xffe0d0), Hex(0x5a0a0a)}, CloseSign);
}

Image ScorePlate() {
  constexpr int w = 320, h = 64;
  Image img(w, h, glm::vec4(1, 1, 1, 0));
  const glm::vec2 min(7, 4), max(w - 7.0f, h - 10.0f);
  auto sdf = [&](glm::vec2 p) { return SdBox(p, min, max, 21); };
  PaintBody(img, min, max, sdf, {kPurple, kPurpleDeep, kGoldLight, kGoldDark, 3.0f, 2.5f, 0.0f, 0.0f, 0.55f});
  // The recess the score sits in: darker under its top edge, with a neon line round it.
  auto recess = [&](glm::vec2 p) { return sdf(p) + 5.5f; };
  // The shade is strongest at the recess's top edge, y = 9.5, and gone 14 pixels lower. The factor
  // with d fades it in over the first 2 pixels inside the outline, so the recess has no hard edge.
  PaintShape(img, min, max, recess, [&](glm::vec2 p, float d) {
    const float shade = 1.0f - Clamp01((p.y - min.y - 5.5f) / 14.0f);
    return glm::vec4(kPurpleDeep * 0.6f, 0.55f * shade * Clamp01(-d / 2.0f));
  });
  NeonLine(img, min, max, [&](glm::vec2 p) { return sdf(p) + 8.5f; }, kCyan, 0.6f, 4.0f, 0.8f);
  GlossCap(img, min, max, recess, 0.0f, 0.12f, 0.4f);
  BleedEdges(img);
  return img;
}

Image Panel() {
  constexpr int w = 480, h = 600;
  Image img(w, h, glm::vec4(1, 1, 1, 0));
  // Every layer follows the outline at a fixed inset with colours that do not change along an
  // edge, so the straight parts of the border stretch cleanly when the window is 9-sliced.
  const glm::vec2 min(6, 5), max(w - 6.0f, h - 8.0f);
  auto sdf = [&](glm::vec2 p) { return SdBox(p, min, max, 34); };
  DropShadow(img, [&](Image& t) { PaintShape(t, min, max, sdf, [](glm::vec2, float) { return glm::vec4(1); }); }, {0, 3}, 2, 0.5f);
  PaintShape(img, min, max, sdf, [&](glm::vec2, float) { return glm::vec4(kInk, 1.0f); });
  const glm::vec3 gold = glm::mix(kGoldLight, kGoldDark, 0.35f);
  // Both bevel colours are the same gold, because a blend from top to bottom would change along
  // the side edges and show when they are stretched.
  BevelShape(img, min, max, [&](glm::vec2 p) { return sdf(p) + 3.0f; }, gold, gold, 5.0f, 0.0f);
  PaintShape(img, min, max, [&](glm::vec2 p) { return std::abs(sdf(p) + 9.5f) - 0.8f; },
             [&](glm::vec2, float) { return glm::vec4(Hex(0xfff4c0), 0.8f); });
  // The window's face: plain in the middle, shaded in toward the frame.
  const glm::vec3 centre = Hex(0x2a0e56);
  PaintShape(img, min, max, [&](glm::vec2 p) { return sdf(p) + 15.0f; }, [&](glm::vec2, float d) {
    // Squaring keeps the dark tone close to the frame: it is 0.9 at the edge, 0.225 six pixels in
    // and zero from twelve, so the stretched middle is one flat colour.
    const float edge = 1.0f - Clamp01(-d / 12.0f);
    return glm::vec4(glm::mix(centre, Hex(0x0a0220), edge * edge * 0.9f), 1.0f);
  });
  NeonLine(img, min, max, [&](glm::vec2 p) { return sdf(p) + 29.0f; }, kMagenta, 1.0f, 8.0f, 0.9f);
  // Gems on the frame's corners.
  const glm::vec3 gems[4] = {kCyan, kMagenta, kMagenta, kCyan};
  int k = 0;
  for (glm::vec2 g : {glm::vec2(min.x + 10, min.y + 10), glm::vec2(max.x - 10, min.y + 10), glm::vec2(min.x + 10, max.y - 10),
                      glm::vec2(max.x - 10, max.y - 10)}) {
    FillCircle(img, g, 8.0f, glm::vec4(kInk, 1.0f));
    BevelShape(img, g - 7.0f, g + 7.0f, [&](glm::vec2 p) { return SdCircle(p, g, 6.0f); }, glm::mix(gems[k], glm::vec3(1), 0.5f),
               gems[k] * 0.6f, 2.0f, 0.45f);
    ++k;
  }
  BleedEdges(img);
  return img;
}

Image PanelHeader() {
  constexpr int w = 480, h = 96;
  Image img(w, h, glm::vec4(1, 1, 1, 0));
  // The ribbon's tails behind the band, each folded under it.
  for (float side : {-1.0f, 1.0f}) {
    // Mirrors x for the right tail, so one set of coordinates serves both sides: 4 becomes 476.
    // The point at 24 cuts the notch into the tail's outer end.
    auto X = [&](float x) { return side < 0 ? x : w - x; };
    const std::vector<glm::vec2> tail{{X(4), 30}, {X(78), 30}, {X(78), 86}, {X(4), 86}, {X(24), 58}};
    auto sdf = [&](glm::vec2 p) { return SdPolygon(p, tail); };
    DropShadow(img, [&](Image& t) { FillPolygon(t, tail, glm::vec4(1)); }, {0, 3}, 2, 0.45f);
    PaintShape(img, {0, 26}, {float(w), 90}, sdf, [&](glm::vec2, float) { return glm::vec4(kInk, 1.0f); });
    BevelShape(img, {0, 26}, {float(w), 90}, [&](glm::vec2 p) { return sdf(p) + 2.5f; }, Hex(0xb01a88), Hex(0x5a0a4a), 3.0f, 0.0f);
    // The dark fold under the band. The band ends at y = 78 and is painted later, so it hides the
    // top of this triangle and leaves the part below it showing.
    FillPolygon(img, {{X(44), 76}, {X(78), 76}, {X(78), 88}}, glm::vec4(kInk, 1.0f));
  }
  const glm::vec2 min(40, 6), max(w - 40.0f, 78);
  auto band = [&](glm::vec2 p) { return SdBox(p, min, max, 10); };
  PaintBody(img, min, max, band, {Hex(0xff6ac8), Hex(0xa8107a), kGoldLight, kGoldDark, 3.0f, 2.5f, 3.0f, 0.3f, 0.45f});
  NeonLine(img, min, max, [&](glm::vec2 p) { return band(p) + 9.0f; }, Hex(0xffd0f0), 0.5f, 2.5f, 0.6f);
  for (float x : {58.0f, w - 58.0f}) Sparkle(img, {x, 42}, 9.0f, kYellow);
  BleedEdges(img);
  return img;
}

Image Ticket() {
  constexpr int w = 96, h = 64;
  Image img(w, h, glm::vec4(1, 1, 1, 0));
  const glm::vec2 min(6, 7), max(w - 6.0f, h - 10.0f), mid((min + max) * 0.5f);
  auto sdf = [&](glm::vec2 p) {
    float d = SdBox(p, min, max, 4);
    // The larger of the body's distance and the negated circle's subtracts the circle, which bites
    // a notch of radius 8 out of each short side at mid height.
    for (float x : {min.x, max.x}) d = std::max(d, -SdCircle(p, {x, mid.y}, 8));
    return d;
  };
  PaintBody(img, min, max, sdf, {Hex(0xffd86a), Hex(0xe07a14), Hex(0xfff4c8), Hex(0x8a4a08), 2.0f, 2.0f, 2.0f, 0.35f, 0.5f});
  // Perforation between the stub and the body, and a star on the body.
  for (float y = min.y + 7; y < max.y - 5; y += 6) FillCircle(img, {30, y}, 1.4f, glm::vec4(Hex(0x8a4a08), 0.9f));
  const glm::vec2 star(62, mid.y);
  FillPolygon(img, StarPoints(star + glm::vec2(0, 1.5f), 5, 14, 6.3f), glm::vec4(Hex(0x8a4a08), 0.8f));
  GlossyStar(img, star, 12.0f, Hex(0xffffff), Hex(0xff9ad8));
  BleedEdges(img);
  return img;
}

Image Star() {
  constexpr int n = 64;
  Image img(n, n, glm::vec4(1, 1, 1, 0));
  const glm::vec2 c(32, 33);
  const auto outline = StarPoints(c, 5, 29, 13.0f);
  // The shadow and the ink use the same 29 pixel star. The glossy one on top has a radius of 26,
  // so the ink shows as an outline.
  DropShadow(img, [&](Image& t) { FillPolygon(t, outline, glm::vec4(1)); }, {0, 2}, 1, 0.5f);
  FillPolygon(img, outline, glm::vec4(kInk, 1.0f));
  GlossyStar(img, c, 26.0f, Hex(0xfff6c0), Hex(0xe09a10));
  BleedEdges(img);
  return img;
}

// Paints the whole switch in one state, word included, so the two pictures must share the same
// track geometry to swap without a jump.
Image Toggle(bool on) {
  constexpr int w = 120, h = 64;
  Image img(w, h, glm::vec4(1, 1, 1, 0));
  const glm::vec2 min(4, 6), max(w - 4.0f, h - 10.0f);
  const float radius = (max.y - min.y) * 0.5f;
  auto sdf = [&](glm::vec2 p) { return SdBox(p, min, max, radius); };
  const Face track = on ? Face{Hex(0x178a2a), Hex(0x5ae04a), kGoldLight, kGoldDark, 2.5f, 2.5f, 0.0f, 0.0f, 0.45f}
                        : Face{Hex(0x140630), Hex(0x3a2266), Hex(0xb8a8d8), Hex(0x3a2a5a), 2.5f, 2.5f, 0.0f, 0.0f, 0.45f};
  PaintBody(img, min, max, sdf, track);
  // Inner shadow under the top edge: the track is sunk into the screen.
  PaintShape(img, min, max, [&](glm::vec2 p) { return sdf(p) + 5.0f; }, [&](glm::vec2 p, float) {
    return glm::vec4(0, 0, 0, 0.45f * (1.0f - Clamp01((p.y - min.y - 5.0f) / 12.0f)));
  });
  const float knobR = radius - 4.0f;
  // The knob sits one radius in from the end, at x = 92 when on and 28 when off. The word goes on
  // the free side, at x = 44 or 76, and the knob is painted after it.
  const glm::vec2 knob(on ? max.x - radius : min.x + radius, (min.y + max.y) * 0.5f);
  const glm::vec2 label(on ? min.x + (max.x - min.x - 2 * radius) * 0.5f + 8.0f : max.x - (max.x - min.x - 2 * radius) * 0.5f - 8.0f,
                        knob.y + 1.0f);
  if (on) DrawOutlinedText(img, "ON", label, 20, glm::vec4(1.0f), glm::vec4(Hex(0x0a4a14), 1.0f), 2.0f);
  else DrawText(img, "OFF", label, 18, glm::vec4(Hex(0xb8a8d8), 1.0f));
  auto ksdf = [&](glm::vec2 p) { return SdCircle(p, knob, knobR); };
  PaintBody(img, knob - knobR, knob + knobR, ksdf, {Hex(0xffffff), Hex(0xcfc4e4), Hex(0xffffff), Hex(0x8a80a0), 1.5f, 2.0f, 3.0f, 0.35f, 0.55f});
  BleedEdges(img);
  return img;
}

Image SliderTrack() {
  constexpr int w = 400, h = 24;
  Image img(w, h, glm::vec4(1, 1, 1, 0));
  const glm::vec2 min(3, 3), max(w - 3.0f, h - 3.0f);
  // The radius of 9 is half the track's height of 18, which makes the ends fully round.
  auto sdf = [&](glm::vec2 p) { return SdBox(p, min, max, 9); };
  // Sunk into the screen, so it casts no shadow.
  PaintBody(img, min, max, sdf, {Hex(0x08021a), Hex(0x24104a), kGoldLight, kGoldDark, 1.5f, 2.0f, 0.0f, 0.0f, 0.0f});
  PaintShape(img, min, max, [&](glm::vec2 p) { return sdf(p) + 3.5f; },
             [&](glm::vec2 p, float) { return glm::vec4(0, 0, 0, 0.5f * (1.0f - Clamp01((p.y - min.y - 3.5f) / 6.0f))); });
  BleedEdges(img);
  return img;
}

Image SliderKnob() {
  constexpr int n = 56;
  Image img(n, n, glm::vec4(1, 1, 1, 0));
  // The centre is above the middle: the knob spans y = 4 to 48 and leaves 8 pixels below for its
  // shadow.
  const glm::vec2 c(28, 26);
  const float r = 22;
  auto sdf = [&](glm::vec2 p) { return SdCircle(p, c, r); };
  PaintBody(img, c - r, c + r, sdf, {Hex(0xfff1a8), Hex(0xc98a10), Hex(0xfffbe0), kGoldDark, 2.0f, 2.5f, 4.0f, 0.0f, 0.55f});
  FillRing(img, c, 10.5f, 2.0f, glm::vec4(kGoldDark, 0.9f));
  BevelShape(img, c - 9.0f, c + 9.0f, [&](glm::vec2 p) { return SdCircle(p, c, 8.5f); }, Hex(0xff8ad8), Hex(0xa8107a), 2.5f, 0.4f);
  // Painted last so that one highlight crosses both the gold knob and the pink cap.
  GlossCap(img, c - r, c + r, sdf, 4.5f, 0.35f, 0.45f);
  BleedEdges(img);
  return img;
}

// Spreads colour outward one pixel per pass, diagonals included, and leaves alpha at zero.
// Painters call it last, since it works from the finished outline. Pixels farther out than
// `passes` keep their fill colour, and a fully transparent image is left unchanged.
void BleedEdges(Image& img, int passes) {
  const int w = img.width(), h = img.height();
  std::vector<char> known(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) known[static_cast<std::size_t>(y) * w + x] = img.at(x, y).a > 0.0f;
  for (int pass = 0; pass < passes; ++pass) {
    // New pixels are marked in a copy, so a pass reads only those known when it began. Marking
    // them in place would let colour run on across the image in scan order within one pass.
    std::vector<char> next = known;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (known[static_cast<std::size_t>(y) * w + x]) continue;
        glm::vec3 sum(0.0f);
        float weight = 0.0f;
        for (int j = -1; j <= 1; ++j)
          for (int i = -1; i <= 1; ++i) {
            const int xx = x + i, yy = y + j;
            if (xx < 0 || yy < 0 || xx >= w || yy >= h || !known[static_cast<std::size_t>(yy) * w + xx]) continue;
            // Opaque neighbours count most: their colour is the one a filter would mix in.
            const float wt = std::max(img.at(xx, yy).a, 0.05f);
            sum += glm::vec3(img.at(xx, yy)) * wt;
            weight += wt;
          }
        // A weight of zero means no known neighbour yet. The pixel is left for a later pass, which
        // also avoids dividing by zero.
        if (weight > 0.0f) {
          img.at(x, y) = glm::vec4(sum / weight, 0.0f);
          next[static_cast<std::size_t>(y) * w + x] = 1;
        }
      }
    known.swap(next);
  }
}

}  // namespace assetgen::ui
