// The full-screen pictures (loading, menu and test-ad backgrounds), the logos and the small parts
// of the loading overlay.

#include <cmath>
#include <vector>

#include "theme_parts.h"
#include "ui_art.h"
#include "ui_paint.h"

namespace assetgen::ui {

namespace {
// Paints the game's full-screen pictures, logos and small overlay parts entirely in code, each
// function filling a fresh Image and returning it. Layers go on back to front, so the order of
// calls decides what covers what. The loading and menu backgrounds lay a shaded base, add light
// and decoration, then finish with a vignette and grain. Coordinates are pixels with y growing
// downward, and scattered details come from constant seeds rather than shared state. The logos and
// small parts start on transparent white instead, so their shapes stand free.
constexpr int kScreenW = 640, kScreenH = 960;

// Confetti picks from this with `k % 4`, so it must keep at least four entries.
const glm::vec3 kParty[] = {Hex(0xff3cac), Hex(0x2de2ff), Hex(0xffe02e), Hex(0x7cff4f)};

// Both axes are divided by the width, so the glow stays round on a tall canvas and `reach` counts
// in picture widths: 0.95 on a 640-pixel canvas ends the blend 608 pixels from `centre`. The noise
// scales the brightness slightly, and the clamp keeps the result a valid colour.
void RadialBackground(Image& img, glm::vec2 centre, glm::vec3 inner, glm::vec3 outer, float reach, std::uint32_t seed) {
  const glm::vec2 size(img.width(), img.height());
  img.Shade([&](float u, float v) {
    const float r = glm::length((glm::vec2(u, v) * size - centre) / size.x);
    const float n = Fbm(u * 5, v * 7, seed, 4) - 0.5f;
    return glm::vec4(glm::clamp(glm::mix(inner, outer, SmoothStep(0.0f, reach, r)) * (1.0f + n * 0.1f), 0.0f, 1.0f), 1.0f);
  });
}

// Lettering fitted to `maxWidth`, drawn with `style` at its fitted size.
void FittedLettering(Image& img, const std::string& text, glm::vec2 at, float maxWidth, Lettering style) {
  // The glow sticks out on both sides, so its width comes off the room twice: the test ad's 488
  // pixels less two glows of 10 leave 468 for the text. `style` is a copy, so the caller's size is
  // untouched.
  style.size = FitTextSize(text, style.size, maxWidth - 2 * style.glowWidth, style.outlineWidth);
  DrawLettering(img, text, at, style);
}
}  // namespace

// The cosine peaks `count` times per turn, and the smooth step cuts each peak into a soft-edged
// beam. As `count` is a whole number, the jump of atan2 at half a turn spans full periods and
// leaves no seam.
void Rays(Image& img, glm::vec2 origin, int count, glm::vec3 colour, float opacity, float reach, float twist) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const glm::vec2 d = glm::vec2(x + 0.5f, y + 0.5f) - origin;
      const float s = 0.5f + 0.5f * std::cos((std::atan2(d.y, d.x) + twist) * count);
      const float beam = SmoothStep(0.35f, 0.75f, s);
      // `reach` is in pixels from the origin, and nothing is added beyond it.
      const float fade = 1.0f - SmoothStep(0.0f, reach, glm::length(d));
      img.Blend(x, y, glm::vec4(colour, opacity * beam * fade));
    }
}

void Vignette(Image& img, float strength) {
  const glm::vec2 size(img.width(), img.height());
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const glm::vec2 q = (glm::vec2(x + 0.5f, y + 0.5f) / size - 0.5f) * 2.0f;
      // `q` runs from -1 to 1 across the picture. Lengths under 0.5 stay untouched; the middle of
      // a side edge gives 1.0, the middle of the top 0.85 and a corner about 1.31, so the corners
      // darken most without getting the full `strength`.
      const float k = 1.0f - strength * SmoothStep(0.5f, 1.5f, glm::length(q * glm::vec2(1.0f, 0.85f)));
      glm::vec4& c = img.at(x, y);
      c = glm::vec4(glm::vec3(c) * k, c.a);
    }
}

// `count` is an upper limit: a piece that lands in the box is dropped, not moved. Each piece
// hashes its own index, so changing the box leaves the others where they were.
void Confetti(Image& img, int count, std::uint32_t seed, glm::vec2 keepOutMin, glm::vec2 keepOutMax, float opacity) {
  for (int k = 0; k < count; ++k) {
    const glm::vec2 p(16 + Hash01(k, 0, seed) * (img.width() - 32), 16 + Hash01(k, 1, seed) * (img.height() - 32));
    // Only the centre is tested, so a piece just outside the box can still poke into it by its own
    // half length.
    if (p.x > keepOutMin.x && p.x < keepOutMax.x && p.y > keepOutMin.y && p.y < keepOutMax.y) continue;
    const float a = Hash01(k, 2, seed) * kPi, len = 5 + 4 * Hash01(k, 3, seed);
    // `d` is half the length and `n` the same vector turned a quarter and cut to 0.45, giving a
    // strip 10 to 18 pixels long. Half a turn of angles is enough, as the strip looks the same
    // upside down.
    const glm::vec2 d(std::cos(a) * len, std::sin(a) * len), n(-d.y * 0.45f, d.x * 0.45f);
    // Five and four share no factor, so the sparkles also pass through the whole palette: k = 0,
    // 5, 10, 15 take colours 0, 1, 2, 3.
    if (k % 5 == 0) Sparkle(img, p, len * 1.4f, kParty[k % 4], opacity);
    else FillPolygon(img, {p - d - n, p + d - n, p + d + n, p - d + n}, glm::vec4(kParty[k % 4], opacity));
  }
}

Image LoadingBackground(bool anniversary) {
  Image img(kScreenW, kScreenH);
  // The logo sits in the upper half and the loading text below the middle; the art keeps calm there.
  const glm::vec2 focus(kScreenW * 0.5f, 330);
  if (anniversary) {
    RadialBackground(img, focus, kPurpleLight, kPurpleDeep, 0.95f, 701);
    Rays(img, focus, 14, kMagenta, 0.11f, 900.0f);
    // A twist of pi / 14 is half the spacing of 14 beams, so the cyan fan falls in the gaps of the
    // magenta one.
    Rays(img, focus, 14, kCyan, 0.06f, 700.0f, kPi / 14);
    for (float r : {250.0f, 280.0f}) {
      // Each ring gets a layer of its own, so the blur softens the ring and not the background
      // already painted.
      Image ring(kScreenW, kScreenH, glm::vec4(0.0f));
      FillRing(ring, focus, r, 6, glm::vec4(r < 265 ? kMagenta : kCyan, 0.45f));
      Blur(ring, 6);
      img.Draw(ring, 0, 0, kScreenW, kScreenH);
    }
    Confetti(img, 90, 702, {90, 140}, {550, 720}, 0.85f);
    // The centre lies 40 pixels below the picture, so only the upper part of the glow shows.
    SoftSpot(img, {kScreenW * 0.5f, kScreenH + 40.0f}, 420, Hex(0xffb84a), 0.35f, 1.5f);
  } else {
    RadialBackground(img, focus, Hex(0x2f7a34), Hex(0x071a0a), 0.95f, 711);
    Rays(img, focus, 12, Hex(0xd8ffb0), 0.07f, 900.0f);
    // A fine diamond lattice, like the cloth of an old cabinet.
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x) {
        const float a = Fract((x + y) / 48.0f), b = Fract((x - y) / 48.0f);
        // `a` and `b` are positions between two diagonals 48 pixels apart along x; the smaller of
        // a and 1 - a is the distance to the nearest one. Taking the larger of the two lines keeps
        // the crossings from getting brighter.
        const float line = std::max(1.0f - SmoothStep(0.0f, 0.04f, std::min(a, 1 - a)), 1.0f - SmoothStep(0.0f, 0.04f, std::min(b, 1 - b)));
        img.Blend(x, y, glm::vec4(Hex(0xb8ff8a), 0.05f * line));
      }
    SoftSpot(img, {kScreenW * 0.5f, kScreenH + 40.0f}, 420, Hex(0xfff0b0), 0.2f, 1.5f);
  }
  Vignette(img, 0.55f);
  // Grain follows the vignette, so the darkening does not dim it in the corners.
  AddGrain(img, anniversary ? 703 : 713, 0.02f);
  return img;
}

Image MenuBackground() {
  Image img(kScreenW, kScreenH);
  // The line where wall meets floor. The vanishing point sits higher, at 470, so the floor lines
  // are still spread apart where they begin.
  constexpr float horizon = 600;
  const glm::vec2 vanish(kScreenW * 0.5f, 470);
  // The back wall and the floor of a dim arcade hall.
  img.Shade([&](float u, float v) {
    const float y = v * kScreenH;
    const float n = Fbm(u * 6, v * 9, 721, 4) - 0.5f;
    const glm::vec3 c = y < horizon ? glm::mix(Hex(0x06030f), Hex(0x22104a), SmoothStep(0.0f, horizon, y))
                                    : glm::mix(Hex(0x1a0b3a), Hex(0x07030f), SmoothStep(horizon, kScreenH, y));
    return glm::vec4(glm::clamp(c * (1.0f + n * 0.12f), 0.0f, 1.0f), 1.0f);
  });
  // Neon grid on the floor, converging on the far wall.
  for (int k = -10; k <= 10; ++k) {
    const glm::vec2 foot(vanish.x + k * 110.0f, kScreenH + 0.0f);
    // Starts each line where it crosses the horizon, 130 / 490 or about 0.27 of the way to its
    // foot. For k = 10 the foot is at x = 1420, far outside the picture, and the start near x =
    // 612.
    const glm::vec2 start = glm::mix(vanish, foot, (horizon - vanish.y) / (foot.y - vanish.y));
    StrokeLine(img, start, foot, 2.0f, glm::vec4(kMagenta, 0.28f));
  }
  for (int k = 1; k < 9; ++k) {
    // Squaring k widens the gaps toward the viewer: k = 1 lands near y = 606, k = 4 at 690 and k =
    // 8 on the bottom edge at 960.
    const float y = horizon + (kScreenH - horizon) * (k * k) / 64.0f;
    StrokeLine(img, {0, y}, {float(kScreenW), y}, 1.5f + k * 0.2f, glm::vec4(kMagenta, 0.22f));
  }
  // Rows of cabinets along both walls, each with a lit marquee and a neon edge.
  for (float side : {-1.0f, 1.0f})
    for (int k = 2; k >= 0; --k) {  // far ones first, so nearer ones cover them
      const float scale = 1.0f - k * 0.24f;
      // The near cabinet spans x 30 to 150 and the next one starts at 125, so they overlap and
      // rely on the far-to-near order.
      const float inner = 30 + k * 95.0f, width = 120 * scale, top = horizon - 250 * scale, bottom = horizon + 60 * scale - k * 18.0f;
      auto X = [&](float x) { return side < 0 ? x : kScreenW - x; };
      const float x0 = X(inner), x1 = X(inner + width);
      // Mirroring swaps left and right on the far wall, so the corners are sorted again before
      // they serve as a box.
      const glm::vec2 lo(std::min(x0, x1), top), hi(std::max(x0, x1), bottom);
      auto body = [&](glm::vec2 p) { return SdBox(p, lo, hi, 6); };
      PaintShape(img, lo, hi, body, [&](glm::vec2 p, float) {
        return glm::vec4(glm::mix(Hex(0x120628), Hex(0x05020c), Clamp01((p.y - lo.y) / (hi.y - lo.y))), 1.0f);
      });
      // Colours alternate along a wall, and the two walls start on different ones, so facing
      // cabinets never match.
      const glm::vec3 neon = (k + (side > 0)) % 2 ? kCyan : kMagenta;
      NeonLine(img, lo, hi, body, neon, 0.8f, 6.0f, 0.55f * scale);
      const glm::vec2 mlo(lo.x + 10 * scale, lo.y + 10 * scale), mhi(hi.x - 10 * scale, lo.y + 46 * scale);
      // The halo goes down before the marquee panel, which then covers its middle.
      SoftSpot(img, (mlo + mhi) * 0.5f, 90 * scale, neon, 0.25f * scale);
      FillRect(img, mlo, mhi, glm::vec4(glm::mix(neon, glm::vec3(1), 0.35f), 0.75f * scale), 4);
      const glm::vec2 slo(lo.x + 14 * scale, lo.y + 62 * scale), shi(hi.x - 14 * scale, lo.y + 150 * scale);
      FillRect(img, slo, shi, glm::vec4(Hex(0x2a1a6a), 0.9f), 6);
      SoftSpot(img, (slo + shi) * 0.5f, 50 * scale, kPurpleLight, 0.5f);
    }
  // Light falling from the ceiling, soft and dusty.
  Image light(kScreenW, kScreenH, glm::vec4(1, 0.9f, 1, 0));
  for (auto [x, spread] : {std::pair{140.0f, 0.16f}, std::pair{320.0f, 0.2f}, std::pair{500.0f, 0.16f}}) {
    // The source is above the top edge, so the beams already have some width when they enter the
    // picture.
    const glm::vec2 src(x, -60);
    for (int y = 0; y < kScreenH; ++y)
      for (int xx = 0; xx < kScreenW; ++xx) {
        const glm::vec2 d = glm::vec2(xx + 0.5f, y + 0.5f) - src;
        // With x passed first, atan2 measures the angle from straight down. The subtracted tilt is
        // about -0.14 radians for the lamp at 140, 0 for the middle one and 0.14 for the one at
        // 500, so the outer beams lean outward.
        const float ang = std::abs(std::atan2(d.x, d.y) - (x - kScreenW * 0.5f) / kScreenW * 0.5f);
        const float beam = 1.0f - SmoothStep(spread * 0.5f, spread, ang);
        const float fade = 1.0f - SmoothStep(100.0f, 900.0f, d.y);
        light.Blend(xx, y, glm::vec4(Hex(0xd8b8ff), 0.16f * beam * fade));
      }
  }
  // The beams gather on their own layer, so this blur leaves the cabinets sharp.
  Blur(light, 6);
  img.Draw(light, 0, 0, kScreenW, kScreenH);
  for (int k = 0; k < 70; ++k) {
    const glm::vec2 p(Hash01(k, 0, 722) * kScreenW, Hash01(k, 1, 722) * horizon);
    FillCircle(img, p, 0.8f + Hash01(k, 2, 722) * 1.2f, glm::vec4(1, 0.95f, 1, 0.15f + 0.25f * Hash01(k, 3, 722)));
  }
  Vignette(img, 0.6f);
  AddGrain(img, 723, 0.02f);
  return img;
}

Image TestAdBackground() {
  Image img(kScreenW, kScreenH);
  img.Shade([&](float u, float v) {
    // The sum of pixel x and y makes diagonal stripes that repeat every 80 pixels along either
    // axis.
    const float stripe = SmoothStep(0.45f, 0.55f, Fract((u * kScreenW + v * kScreenH) / 80.0f));
    const glm::vec3 base = glm::mix(Hex(0x0e7a8a), Hex(0x4a1a9a), v);
    return glm::vec4(base * (0.88f + 0.12f * stripe), 1.0f);
  });
  // A dashed border, the mark of a placeholder.
  for (int x = 24; x < kScreenW - 24; x += 40) {
    FillRect(img, {float(x), 20}, {x + 24.0f, 28}, glm::vec4(1, 1, 1, 0.8f));
    FillRect(img, {float(x), kScreenH - 28.0f}, {x + 24.0f, kScreenH - 20.0f}, glm::vec4(1, 1, 1, 0.8f));
  }
  for (int y = 24; y < kScreenH - 24; y += 40) {
    FillRect(img, {20, float(y)}, {28, y + 24.0f}, glm::vec4(1, 1, 1, 0.8f));
    FillRect(img, {kScreenW - 28.0f, float(y)}, {kScreenW - 20.0f, y + 24.0f}, glm::vec4(1, 1, 1, 0.8f));
  }
  // The card with the words.
  const glm::vec2 min(56, 290), max(kScreenW - 56.0f, 650);
  auto card = [&](glm::vec2 p) { return SdBox(p, min, max, 28); };
  // The numbers follow the order of Face: rim 4, outline 3, then no bevel and no gloss for a flat
  // card, and shadow 0.6.
  PaintBody(img, min, max, card, {Hex(0xfff8e8), Hex(0xf0dcc0), kGoldLight, kGoldDark, 4.0f, 3.0f, 0.0f, 0.0f, 0.6f});
  FittedLettering(img, "TEST AD", {kScreenW * 0.5f, 420}, max.x - min.x - 40,
                  {.size = 130, .top = Hex(0xff6ac8), .bottom = Hex(0xa8107a), .outline = kInk, .outlineWidth = 7,
                   .glow = kGoldLight, .glowWidth = 10, .glowOpacity = 0.7f});
  DrawText(img, "Rolvex sandbox", {kScreenW * 0.5f, 560}, 50, glm::vec4(kInk, 1.0f));
  // Colour bars along the bottom, as on a test card.
  const glm::vec3 bars[] = {Hex(0xffffff), Hex(0xffe02e), Hex(0x2de2ff), Hex(0x7cff4f), Hex(0xff3cac), Hex(0xff4a3a), Hex(0x3a5aff)};
  // The bars share the 520 pixels between the 60-pixel margins. The 7 here and in the loop must
  // match the length of `bars`.
  const float barW = (kScreenW - 120.0f) / 7;
  for (int k = 0; k < 7; ++k)
    FillRect(img, {60 + k * barW, 760}, {60 + (k + 1) * barW, 860}, glm::vec4(bars[k], 1.0f));
  StrokeLine(img, {60, 760}, {kScreenW - 60.0f, 760}, 3, glm::vec4(kInk, 1.0f));
  StrokeLine(img, {60, 860}, {kScreenW - 60.0f, 860}, 3, glm::vec4(kInk, 1.0f));
  for (glm::vec2 p : {glm::vec2(120, 160), glm::vec2(520, 180), glm::vec2(320, 110), glm::vec2(110, 700), glm::vec2(530, 710)})
    Sparkle(img, p, 22, kYellow);
  return img;
}

Image Spark() {
  constexpr int n = 32;
  Image img(n, n, glm::vec4(1, 1, 1, 0));
  const glm::vec2 c(16, 16);
  SoftSpot(img, c, 15, glm::vec3(1.0f), 0.45f, 2.5f);
  FillPolygon(img, StarPoints(c, 4, 14.5f, 2.6f), glm::vec4(1, 1, 1, 0.9f));
  FillCircle(img, c, 3.5f, glm::vec4(1.0f));
  return img;
}

Image Blocker(bool top) {
  constexpr int w = 640, h = 96;
  Image img(w, h, glm::vec4(1, 1, 1, 0));
  // Built as the top bar; the bottom one is its mirror. Plain along x, so it stretches to any width.
  constexpr float body = 82, trim = 4;
  for (int y = 0; y < h; ++y) {
    glm::vec4 c;
    const float fy = y + 0.5f;
    if (fy < body) c = glm::vec4(glm::mix(Hex(0x06021a), Hex(0x1e0b42), fy / body), 1.0f);
    else if (fy < body + trim) c = glm::vec4(glm::mix(kGoldLight, kGoldDark, (fy - body) / trim), 1.0f);
    else c = glm::vec4(kMagenta, 0.55f * std::pow(1.0f - (fy - body - trim) / (h - body - trim), 2.0f));
    // Overrides the last two body rows, 80 and 81, with a dark seam above the gold trim.
    if (fy >= body - 2 && fy < body) c = glm::vec4(kInk, 1.0f);
    // The bottom bar writes row y to h - 1 - y, which turns its trim and glow upward.
    for (int x = 0; x < w; ++x) img.at(x, top ? y : h - 1 - y) = c;
  }
  return img;
}

Image Logo(int w, int h, bool anniversary) {
  Image img(w, h, glm::vec4(1, 1, 1, 0));
  // The layout is drawn for 500 by 250, and the smaller ratio makes it fit both ways: a 500 by 125
  // canvas gives s = 0.5.
  const float s = std::min(w / 500.0f, h / 250.0f);
  const glm::vec2 c(w * 0.5f, h * 0.5f);
  if (anniversary) {
    // A ribbon under the name carries "ANNIVERSARY".
    const glm::vec2 bmin(c.x - 190 * s, c.y + 42 * s), bmax(c.x + 190 * s, c.y + 100 * s);
    for (float side : {-1.0f, 1.0f}) {
      auto X = [&](float dx) { return c.x + side * dx * s; };
      // The inner edge at 176 lies under the band, which reaches 190 and is painted later, so the
      // joint is hidden. The corner at 214 cuts the notch.
      const std::vector<glm::vec2> tail{{X(176), bmin.y + 14 * s}, {X(232), bmin.y + 14 * s}, {X(214), bmax.y - 8 * s + 14 * s * 0.5f},
                                        {X(232), bmax.y + 14 * s}, {X(176), bmax.y + 14 * s}};
      PaintShape(img, {0, 0}, {float(w), float(h)}, [&](glm::vec2 p) { return SdPolygon(p, tail) - 2.5f; },
                 [&](glm::vec2, float) { return glm::vec4(kInk, 1.0f); });
      BevelShape(img, {0, 0}, {float(w), float(h)}, [&](glm::vec2 p) { return SdPolygon(p, tail); }, Hex(0xb01a88), Hex(0x5a0a4a), 3, 0);
    }
    auto band = [&](glm::vec2 p) { return SdBox(p, bmin, bmax, 8 * s); };
    PaintBody(img, bmin, bmax, band, {Hex(0xff6ac8), Hex(0xa8107a), kGoldLight, kGoldDark, 2.5f * s, 2.5f, 3.0f, 0.3f, 0.5f});
    FittedLettering(img, "ANNIVERSARY", {c.x, (bmin.y + bmax.y) * 0.5f + 1}, bmax.x - bmin.x - 24 * s,
                    {.size = 40 * s, .top = Hex(0xffffff), .bottom = Hex(0xfff0c0), .outline = kInk, .outlineWidth = 3.5f * s,
                     .glow = kInk, .glowWidth = 0, .glowOpacity = 0});
    // Held to 460 * s even on a wider canvas, so the name stays in proportion to the ribbon; the
    // plain logo may use the whole width.
    FittedLettering(img, "ROLVEX", {c.x, c.y - 30 * s}, std::min(w - 40 * s, 460 * s),
                    {.size = 150 * s, .top = Hex(0xfff6c8), .bottom = Hex(0xf0a818), .outline = Hex(0x3a0a4a), .outlineWidth = 8 * s,
                     .glow = kMagenta, .glowWidth = 18 * s, .glowOpacity = 0.9f});
    for (auto [p, r] : {std::pair{glm::vec2(-205, -95), 16.0f}, std::pair{glm::vec2(212, -70), 12.0f}, std::pair{glm::vec2(-150, 30), 9.0f},
                        std::pair{glm::vec2(190, 20), 10.0f}})
      Sparkle(img, c + p * s, r * s, kYellow);
  } else {
    FittedLettering(img, "ROLVEX", {c.x, c.y - 8 * s}, w - 40 * s,
                    {.size = 160 * s, .top = Hex(0xffffff), .bottom = Hex(0xff5a3a), .outline = Hex(0x2a0a0a), .outlineWidth = 8 * s,
                     .glow = Hex(0xffb020), .glowWidth = 16 * s, .glowOpacity = 0.75f});
    // Two chrome stripes under the name, the old cabinets' trim.
    for (int k = 0; k < 2; ++k) {
      const glm::vec2 a(c.x - 180 * s, c.y + (62 + k * 16) * s), b(c.x + 180 * s, c.y + (70 + k * 16) * s);
      // The same box grown by 2.5 pixels, left showing as an outline once the chrome covers its
      // middle.
      FillRect(img, a - 2.5f, b + 2.5f, glm::vec4(Hex(0x2a0a0a), 1.0f), 6 * s);
      BevelShape(img, a, b, [&](glm::vec2 p) { return SdBox(p, a, b, 4 * s); }, Hex(0xffffff), Hex(0x9aa0b0), 2.0f, 0.0f);
    }
  }
  BleedEdges(img);
  return img;
}

Image Dot() {
  constexpr int n = 20;
  Image img(n, n, glm::vec4(1, 1, 1, 0));
  const glm::vec2 c(10, 10);
  BevelShape(img, c - 9.0f, c + 9.0f, [&](glm::vec2 p) { return SdCircle(p, c, 8.5f); }, glm::vec3(1.0f), glm::vec3(0.82f), 2.5f, 0.35f);
  BleedEdges(img);
  return img;
}

Image DownArrow() {
  constexpr int n = 44;
  Image img(n, n, glm::vec4(1, 1, 1, 0));
  const std::vector<glm::vec2> arrow{{16, 5}, {28, 5}, {28, 20}, {38, 20}, {22, 37}, {6, 20}, {16, 20}};
  // Growing the polygon by one pixel rounds its corners, and the box passed to PaintBody is its
  // bounds grown by the same pixel.
  auto sdf = [&](glm::vec2 p) { return SdPolygon(p, arrow) - 1.0f; };
  PaintBody(img, {5, 4}, {39, 38}, sdf, {Hex(0xfff1a8), Hex(0xf0a010), Hex(0xfffbe0), kGoldDark, 1.5f, 2.5f, 2.5f, 0.3f, 0.55f});
  BleedEdges(img);
  return img;
}

Image Device() {
  constexpr int w = 110, h = 160;
  Image img(w, h, glm::vec4(1, 1, 1, 0));
  const glm::vec2 min(20, 12), max(w - 20.0f, h - 14.0f);
  auto body = [&](glm::vec2 p) { return SdBox(p, min, max, 14); };
  // Painted before the body, which then hides the inner half of the glow.
  NeonLine(img, min, max, body, kCyan, 0.5f, 9.0f, 0.7f);
  PaintBody(img, min, max, body, {Hex(0x1a1040), Hex(0x0a0620), Hex(0xd8e0ff), Hex(0x4a5290), 3.0f, 2.0f, 0.0f, 0.0f, 0.0f});
  // The taller margins above and below the screen leave room for the slot and the ring painted
  // last.
  const glm::vec2 smin(min.x + 7, min.y + 16), smax(max.x - 7, max.y - 20);
  PaintShape(img, smin, smax, [&](glm::vec2 p) { return SdBox(p, smin, smax, 3); }, [&](glm::vec2 p, float) {
    return glm::vec4(glm::mix(Hex(0x3a1a8a), Hex(0x140630), Clamp01((p.y - smin.y) / (smax.y - smin.y))), 1.0f);
  });
  // On the screen: a ball and the upward swipe that rolls it.
  const float cx = (min.x + max.x) * 0.5f;
  // The dots climb from the ball toward the arrowhead, shrinking from 2.2 to 1.6 and fading from
  // 0.9 to 0.45.
  for (int k = 0; k < 4; ++k) FillCircle(img, {cx, smax.y - 26 - k * 14.0f}, 2.2f - k * 0.2f, glm::vec4(kCyan, 0.9f - k * 0.15f));
  FillPolygon(img, {{cx - 9, smin.y + 26}, {cx, smin.y + 12}, {cx + 9, smin.y + 26}}, glm::vec4(kCyan, 1.0f));
  BevelShape(img, {cx - 9, smax.y - 18}, {cx + 9, smax.y}, [&](glm::vec2 p) { return SdCircle(p, {cx, smax.y - 10}, 7.5f); },
             Hex(0xffffff), Hex(0xb0a0d0), 2.5f, 0.35f);
  FillRect(img, {cx - 10, min.y + 7}, {cx + 10, min.y + 10}, glm::vec4(Hex(0x4a5290), 1.0f), 1.5f);
  FillRing(img, {cx, max.y - 10}, 4.5f, 1.5f, glm::vec4(Hex(0x6a72b0), 1.0f));
  BleedEdges(img);
  return img;
}

}  // namespace assetgen::ui
