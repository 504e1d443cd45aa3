// Pictures of play: the bonus badges over the holes, the scoreboard's digits and frame, and the
// callouts' lettering.

#include <array>
#include <vector>
#include <cmath>

#include "effect_art.h"
#include "theme_paint.h"

namespace assetgen {

using namespace paint;

namespace {

// Paints the pictures laid over play: bonus badges, scoreboard digits and their frame, and callout
// lettering. Each public painter builds its own Image in layers from back to front, so the order
// of the drawing calls decides what covers what. Shapes are mostly given as signed distance
// functions, negative inside, together with a box that must enclose them. Pixel y grows downwards.
// The painters share no changing state, and their random variation comes from hashes with fixed
// seeds.
void GlossySphere(Image& img, glm::vec2 c, float r, glm::vec3 dark, glm::vec3 light) {
  // Light from the upper left and in front, as negative y points up in the picture.
  const glm::vec3 lightDir = glm::normalize(glm::vec3(-0.45f, -0.7f, 0.6f));
  PaintShape(img, c - r, c + r, [&](glm::vec2 p) { return SdCircle(p, c, r); }, [&](glm::vec2 p, float) {
    const glm::vec2 q = (p - c) / r;
    // Rebuilds the sphere's surface normal from the flat position: q = (0.6, 0) gives z = 0.8. The
    // max keeps the root real for edge pixels that lie just outside the circle.
    const glm::vec3 n(q, std::sqrt(std::max(0.0f, 1 - glm::dot(q, q))));
    const float diffuse = std::max(0.0f, glm::dot(n, lightDir));
    // Uses the half vector between the light and a viewer along z; the power of 50 shrinks the
    // highlight to a small spot.
    const float spec = std::pow(std::max(0.0f, glm::dot(n, glm::normalize(lightDir + glm::vec3(0, 0, 1)))), 50.0f);
    // Adds light towards the silhouette: 0.4 at the edge, where z is 0, but only about 0.003 at z
    // = 0.8.
    const float rim = std::pow(1.0f - n.z, 3.0f) * 0.4f;
    return glm::vec4(glm::clamp(glm::mix(dark, light, diffuse) + glm::vec3(spec * 0.9f + rim), 0.0f, 1.0f), 1.0f);
  });
}

}  // namespace

// The tickets argument matters only for the Tickets kind. The first switch picks the dome's
// colours, the second draws the emblem, and the gloss comes last so that it lies over the emblem
// too.
Image PaintBonusIcon(BonusKind kind, int tickets) {
  constexpr int n = 256;
  const glm::vec2 c(128, 124);
  Image img(n, n, glm::vec4(1, 1, 1, 0));
  glm::vec3 top, bottom;
  switch (kind) {
    case BonusKind::Multiplier: top = Hex(0xff6a3a), bottom = Hex(0xb0100e); break;
    case BonusKind::Ball: top = Hex(0x4ab8ff), bottom = Hex(0x0c3a9a); break;
    case BonusKind::Tickets: top = Hex(0x6ee05a), bottom = Hex(0x0e7a2a); break;
  }
  DropShadow(img, [&](Image& t) { FillCircle(t, c, 112, glm::vec4(1.0f)); }, {0, 8}, 6, 0.55f);
  // Gold rim, then the coloured dome with its gloss.
  BevelShape(img, c - 114.0f, c + 114.0f, [&](glm::vec2 p) { return SdCircle(p, c, 112); }, Hex(0xfff0a0), Hex(0xa06a10), 14, 0.0f);
  // Passes the dome's colours the other way round, dark above and bright below, so the ring left
  // visible between radius 88 and 94 looks sunk between rim and dome.
  BevelShape(img, c - 96.0f, c + 96.0f, [&](glm::vec2 p) { return SdCircle(p, c, 94); }, bottom * 0.7f, top, 8, 0.0f);
  BevelShape(img, c - 90.0f, c + 90.0f, [&](glm::vec2 p) { return SdCircle(p, c, 88); }, top, bottom, 0, 0.0f);
  for (int i = 0; i < 12; ++i) {  // faint sunburst on the dome
    // Twelve rays start 30 degrees apart, and each is 0.13 radians wide, about 7 degrees.
    const float a = i * kPi / 6;
    const glm::vec2 d(std::cos(a), std::sin(a)), e(std::cos(a + 0.13f), std::sin(a + 0.13f));
    FillPolygon(img, {c, c + d * 88.0f, c + e * 88.0f}, glm::vec4(1, 1, 1, 0.08f));
  }
  switch (kind) {
    case BonusKind::Multiplier: {
      Lettering s{.size = 118, .top = Hex(0xffffff), .bottom = Hex(0xffe08a), .outline = Hex(0x4a0806), .outlineWidth = 7,
                  .glow = Hex(0x000000), .glowWidth = 8, .glowOpacity = 0.35f};
      DrawLettering(img, "x2", {c.x, c.y + 2}, s);
      break;
    }
    case BonusKind::Ball: {
      DropShadow(img, [&](Image& t) { FillCircle(t, c + glm::vec2(-8, 6), 50, glm::vec4(1)); }, {4, 8}, 5, 0.5f);
      // The ball sits left of centre and low, leaving the upper right for the small "+1" disc.
      GlossySphere(img, c + glm::vec2(-8, 6), 50, Hex(0x2a2a3a), Hex(0xe8ecf4));
      BevelShape(img, c + glm::vec2(26, -80), c + glm::vec2(86, -20), [&](glm::vec2 p) { return SdCircle(p, c + glm::vec2(56, -50), 29); },
                 Hex(0xffd84a), Hex(0xe07a10), 5, 0.2f);
      Lettering s{.size = 40, .top = Hex(0xffffff), .bottom = Hex(0xfff0d0), .outline = Hex(0x5a2a04), .outlineWidth = 4,
                  .glow = Hex(0x000000), .glowWidth = 0, .glowOpacity = 0.0f};
      DrawLettering(img, "+1", c + glm::vec2(56, -50), s);
      break;
    }
    case BonusKind::Tickets: {
      auto stub = [&](glm::vec2 centre, float angle, glm::vec3 colTop, glm::vec3 colBottom) {
        // Unit axes along and across the tilted ticket.
        const glm::vec2 d(std::cos(angle), std::sin(angle)), nrm(-d.y, d.x);
        auto sdf = [&](glm::vec2 p) {
          // Moves p into the ticket's own axes, so the outline can be tested as an upright box
          // whatever the angle.
          const glm::vec2 q(glm::dot(p - centre, d), glm::dot(p - centre, nrm));
          float s = SdBox(q, {-58, -32}, {58, 32}, 5);
          // Taking the max with a negated circle cuts it away, leaving a round notch of radius 11
          // in each short side.
          for (float x : {-58.0f, 58.0f}) s = std::max(s, -SdCircle(q, {x, 0}, 11));
          return s;
        };
        DropShadow(img, [&](Image& t) { PaintShape(t, centre - 70.0f, centre + 70.0f, sdf, [](glm::vec2, float) { return glm::vec4(1); }); }, {3, 6}, 4, 0.5f);
        // The box of plus or minus 70 holds the ticket at any angle, as its half diagonal is about
        // 66.
        BevelShape(img, centre - 70.0f, centre + 70.0f, sdf, colTop, colBottom, 6, 0.2f);
        PaintShape(img, centre - 70.0f, centre + 70.0f, [&](glm::vec2 p) {
          const glm::vec2 q(glm::dot(p - centre, d), glm::dot(p - centre, nrm));
          return std::abs(SdBox(q, {-48, -22}, {48, 22}, 3)) - 1.2f;
        }, [&](glm::vec2, float) { return glm::vec4(colBottom * 0.6f, 0.9f); });
      };
      // The rear ticket comes first; the front one overlaps it and carries the number.
      stub(c + glm::vec2(-6, -22), -0.25f, Hex(0xffb04a), Hex(0xd0601a));
      stub(c + glm::vec2(6, 8), 0.12f, Hex(0xffd86a), Hex(0xe08a1a));
      Lettering s{.size = 56, .top = Hex(0xffffff), .bottom = Hex(0xfff0c0), .outline = Hex(0x5a2a04), .outlineWidth = 5,
                  .glow = Hex(0x000000), .glowWidth = 0, .glowOpacity = 0.0f};
      DrawLettering(img, "+" + std::to_string(tickets), c + glm::vec2(6, 10), s);
      break;
    }
  }
  // The dome's gloss over everything inside the rim.
  PaintShape(img, c - 90.0f, c + 90.0f, [&](glm::vec2 p) { return std::max(SdCircle(p, c, 86), -SdCircle(p, c + glm::vec2(0, 150), 190)); },
             [&](glm::vec2 p, float) { return glm::vec4(1, 1, 1, 0.32f * (1 - Clamp01((p.y - (c.y - 86)) / 80))); });
  return img;
}

namespace {
// Segments a..g: top, upper right, lower right, bottom, lower left, upper left, middle.
constexpr std::array<std::uint8_t, 10> kSegments = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

// Returns the six corners of one segment, a bar with pointed ends. The index s is also the bit
// number tested in kSegments, so both must keep the same order. Any value outside 0 to 5 gives the
// middle bar.
std::vector<glm::vec2> SegmentShape(int s) {
  // The gap pulls each tip back from the corner where bars would meet: the top bar runs from x =
  // 16.5 to 47.5 rather than 14 to 50, so neighbours stay apart.
  constexpr float left = 14, right = 50, top = 11, mid = 48, bottom = 85, half = 4.5f, gap = 2.5f;
  auto horizontal = [&](float y) {
    return std::vector<glm::vec2>{{left + gap, y}, {left + gap + half, y - half}, {right - gap - half, y - half},
                                  {right - gap, y}, {right - gap - half, y + half}, {left + gap + half, y + half}};
  };
  auto vertical = [&](float x, float y0, float y1) {
    return std::vector<glm::vec2>{{x, y0 + gap}, {x + half, y0 + gap + half}, {x + half, y1 - gap - half},
                                  {x, y1 - gap}, {x - half, y1 - gap - half}, {x - half, y0 + gap + half}};
  };
  switch (s) {
    case 0: return horizontal(top);
    case 1: return vertical(right, top, mid);
    case 2: return vertical(right, mid, bottom);
    case 3: return horizontal(bottom);
    case 4: return vertical(left, mid, bottom);
    case 5: return vertical(left, top, mid);
    default: return horizontal(mid);
  }
}
}  // namespace

Image PaintScoreDigit(int digit) {
  constexpr int w = 64, h = 96;
  Image img(w, h);
  img.Shade([&](float u, float v) {
    // The grain depends only on the pixel, so the background is identical for every digit and does
    // not flicker when the number changes.
    const float grid = (Hash01(static_cast<int>(u * w), static_cast<int>(v * h), 601) - 0.5f) * 0.02f;
    return glm::vec4(glm::vec3(0.03f, 0.025f, 0.035f) + glm::vec3(0.015f) * (1 - v) + grid, 1.0f);
  });
  // The range test comes before the table lookup, so no other value can index outside the array.
  const std::uint8_t lit = (digit >= 0 && digit <= 9) ? kSegments[digit] : 0;
  // Starts with the glow's own orange at zero alpha, so blurring softens the edge without mixing
  // in black.
  Image glow(w, h, glm::vec4(Hex(0xff5a10), 0.0f));
  for (int s = 0; s < 7; ++s) {
    const auto shape = SegmentShape(s);
    const bool on = lit & (1u << s);
    if (on) FillPolygon(glow, shape, glm::vec4(Hex(0xff5a10), 1.0f));
    // Unlit segments are drawn as well, in dark brown, like the dead bars of a real display.
    BevelShape(img, {0, 0}, {w, h}, [&](glm::vec2 p) { return SdPolygon(p, shape); },
               on ? Hex(0xffd890) : Hex(0x3a1711), on ? Hex(0xff8a2a) : Hex(0x28100b), 2.0f, 0.0f);
  }
  if (lit) {
    Blur(glow, 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        glm::vec4& c = img.at(x, y);
        // Adds the glow as light, weighted by its alpha, and caps each channel at 1. Alpha is set
        // to 1, so the digit stays opaque.
        c = glm::vec4(glm::min(glm::vec3(c) + glm::vec3(glow.at(x, y)) * glow.at(x, y).a * 0.7f, glm::vec3(1.0f)), 1.0f);
      }
  }
  return img;
}

// A slim frame: the digits take most of the width, so they stay large where the board has
// little room beside the tower.
Image PaintScorePanel(int w, int h) {
  Image img(w, h, glm::vec4(0.1f, 0.1f, 0.12f, 0.0f));
  // The plate that follows ends 5 pixels above the bottom edge, which leaves room for this shadow,
  // shifted down by 4.
  DropShadow(img, [&](Image& t) { FillRect(t, {3, 3}, {w - 3.0f, h - 3.0f}, glm::vec4(1), 16); }, {0, 4}, 3, 0.6f);
  BevelShape(img, {1, 1}, {w - 1.0f, h - 1.0f}, [&](glm::vec2 p) { return SdBox(p, {2, 2}, {w - 2.0f, h - 5.0f}, 14); },
             Hex(0x5a5e6a), Hex(0x1a1c22), 5, 0.0f);
  // Brushed metal on the frame face.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      glm::vec4& c = img.at(x, y);
      // The noise changes slowly along x and quickly along y, which draws it out into level brush
      // strokes. This runs before the lip and recess are painted, so those stay smooth.
      if (c.a > 0) c = glm::vec4(glm::vec3(c) * (0.92f + 0.12f * NoiseP(x * 0.02f, y * 0.7f, 611, 11, 135)), c.a);
    }
  // The gold lip and the dark recess the digits sit in.
  BevelShape(img, {5, 5}, {w - 5.0f, h - 8.0f}, [&](glm::vec2 p) { return SdBox(p, {6, 6}, {w - 6.0f, h - 9.0f}, 10); },
             Hex(0xffe27a), Hex(0x8a5a10), 3, 0.0f);
  // The recess is inset by 10 at the sides and top and 13 at the bottom, so w must exceed 20 and h
  // 23. The shadow that follows starts at the same y = 10 and fades from 0.6 to nothing over 16
  // rows.
  BevelShape(img, {10, 10}, {w - 10.0f, h - 13.0f}, [&](glm::vec2 p) { return SdBox(p, {10, 10}, {w - 10.0f, h - 13.0f}, 6); },
             Hex(0x050406), Hex(0x16141a), 0, 0.0f);
  // Inner shadow along the recess's top edge.
  for (int y = 10; y < 26; ++y)
    for (int x = 10; x < w - 10; ++x) img.Blend(x, y, glm::vec4(0, 0, 0, 0.6f * (1 - (y - 10) / 16.0f)));
  return img;
}

Image PaintCallout(const std::string& text, CalloutStyle style) {
  constexpr int w = 512, h = 256;
  Image img(w, h, glm::vec4(1, 1, 1, 0));
  Lettering s;
  switch (style) {
    // Each case assigns a whole new Lettering, which resets the members it does not name; the
    // widths and opacity must therefore be set after the switch.
    case CalloutStyle::Bonus: s = {.top = Hex(0xffffff), .bottom = Hex(0x4ab8ff), .outline = Hex(0x06164a), .glow = Hex(0x2ee6ff)}; break;
    case CalloutStyle::Tickets: s = {.top = Hex(0xfff8c0), .bottom = Hex(0x6ee05a), .outline = Hex(0x063a12), .glow = Hex(0xb8ff4a)}; break;
    case CalloutStyle::Score: s = {.top = Hex(0xfff6c8), .bottom = Hex(0xf0a818), .outline = Hex(0x4a1a04), .glow = Hex(0xffd84a)}; break;
    case CalloutStyle::Fire: s = {.top = Hex(0xfff8b0), .bottom = Hex(0xff5a10), .outline = Hex(0x3a0804), .glow = Hex(0xff3a0a)}; break;
    case CalloutStyle::BlueFire: s = {.top = Hex(0xffffff), .bottom = Hex(0x3a8aff), .outline = Hex(0x040c3a), .glow = Hex(0x4ac8ff)}; break;
    case CalloutStyle::Perfect: s = {.top = Hex(0xffffff), .bottom = Hex(0xff4ac8), .outline = Hex(0x3a0630), .glow = Hex(0xffe27a)}; break;
  }
  s.outlineWidth = 8;
  s.glowWidth = 22;
  s.glowOpacity = 0.85f;
  // Long callouts take two lines, so the letters stay big enough to read at a glance.
  std::vector<std::string> lines{text};
  const std::size_t space = text.find(' ');
  // Breaks only at the first space, so a three-word text puts two words on the second line. A long
  // text without a space stays on one line and is shrunk to fit instead.
  if (text.size() > 9 && space != std::string::npos) lines = {text.substr(0, space), text.substr(space + 1)};
  // Room for the letters once outline and glow are taken off both sides: 512 - 60 - 8 = 444
  // pixels.
  const float maxWidth = w - 2 * (s.outlineWidth + s.glowWidth) - 8;
  const float maxSize = lines.size() > 1 ? 92.0f : 110.0f;
  s.size = maxSize;
  // The tightest line sets the size for all, so both lines match in height.
  for (const auto& line : lines) s.size = std::min(s.size, FitTextSize(line, maxSize, maxWidth, s.outlineWidth));
  // With two lines at size 92 the last is centred at y = 169 and the first about 85 higher up,
  // which balances the pair around the middle of the picture.
  const glm::vec2 at(w * 0.5f, lines.size() > 1 ? h * 0.5f + s.size * 0.45f : h * 0.56f);  // the last line's centre
  std::size_t longest = 0;
  for (const auto& line : lines) longest = std::max(longest, line.size());
  if (style == CalloutStyle::Fire || style == CalloutStyle::BlueFire) {
    // Tongues of flame rising behind the letters.
    const glm::vec3 hot = style == CalloutStyle::Fire ? Hex(0xffd030) : Hex(0x6ac8ff);
    const glm::vec3 cool = style == CalloutStyle::Fire ? Hex(0xd02008) : Hex(0x1a3ad0);
    // Estimates the text's width as 0.32 of the letter size per character of the longest line; the
    // flames spread slightly beyond it.
    const float span = s.size * 0.32f * static_cast<float>(longest);
    for (int k = 0; k < 14; ++k) {
      const float x = at.x + (k / 13.0f - 0.5f) * span * 1.1f + (Hash01(k, 0, 621) - 0.5f) * 20;
      float tall = s.size * (0.7f + 0.6f * Hash01(k, 1, 621)) * (lines.size() > 1 ? 1.3f : 1.0f), wide = s.size * (0.15f + 0.08f * Hash01(k, 2, 621));
      const float base = at.y + s.size * 0.25f, lean = (Hash01(k, 3, 621) - 0.5f) * 30;
      tall = std::min(tall, base - 14.0f);  // tips stay inside the picture
      const float phase = Hash01(k, 4, 621) * 6.28f;
      const auto tongue = [&](glm::vec2 p) {
        // A tongue that narrows upward and sways, round at its foot.
        const float t = Clamp01((base - p.y) / tall);
        // Lean and sway both vanish at t = 0, so the foot stays put while the tip moves. Together
        // they shift it by less than 27 pixels, within the 40 pixel margin of the painted box.
        const float cx = x + lean * t * t + std::sin(t * 7.0f + phase) * wide * 0.45f * t;
        const float half = wide * std::pow(1.0f - t, 0.7f);
        // The second term cuts the shape off above the tip, where t is clamped and can no longer
        // narrow it.
        const float body = std::max(std::abs(p.x - cx) - half, base - tall - p.y);
        return std::min(body, SdCircle(p, {x, base}, wide * 1.05f));
      };
      // Hot at the foot, which fades into the glow, darker toward the tips.
      PaintShape(img, {x - wide - 40, base - tall - 4}, {x + wide + 40, base + wide * 1.1f}, tongue, [&](glm::vec2 p, float d) {
        const float t = Clamp01((base - p.y) / tall);
        // Brightness climbs from 75 percent at the edge to full 4 pixels inside.
        const float rim = Clamp01(-d / 4.0f);
        const glm::vec3 c = glm::mix(hot, cool, std::pow(t, 0.7f)) * (0.75f + 0.25f * rim);
        // Opacity reaches zero at base + wide, just before the painted box ends at 1.1 times wide,
        // so no hard lower edge shows.
        return glm::vec4(c, 1.0f - SmoothStep(base - wide * 0.6f, base + wide, p.y));
      });
    }
  }
  if (style == CalloutStyle::Perfect) {
    const glm::vec2 mid(w * 0.5f, h * 0.5f);
    // The outer radius of 125 fits the picture's half height of 128. The burst is drawn before the
    // lettering so that the words stay in front.
    const auto burst = StarPoints(mid, 14, 125, 86, 0.1f);
    Image back(w, h, glm::vec4(1, 1, 1, 0));
    BevelShape(back, mid - 126.0f, mid + 126.0f, [&](glm::vec2 p) { return SdPolygon(p, burst); }, Hex(0xfff0a0), Hex(0xf0a818), 6, 0.0f, 0.9f);
    img.Draw(back, 0, 0, w, h);
  }
  // Counts lines upwards from the last, whose centre is the anchor; each earlier one sits 0.92 of
  // the letter size higher.
  for (std::size_t i = 0; i < lines.size(); ++i)
    DrawLettering(img, lines[i], at - glm::vec2(0, (lines.size() - 1 - i) * s.size * 0.92f), s);
  if (style == CalloutStyle::Perfect || style == CalloutStyle::Score)
    for (glm::vec2 p : {glm::vec2(40, 60), glm::vec2(470, 70), glm::vec2(60, 210), glm::vec2(455, 200)}) {
      // A soft glow goes under each four-pointed sparkle; both come after the lettering and may
      // overlap it.
      SoftSpot(img, p, 26, glm::vec3(1.0f), 0.7f, 3.0f);
      FillPolygon(img, StarPoints(p, 4, 22, 4), glm::vec4(1, 1, 1, 0.95f));
    }
  return img;
}

}  // namespace assetgen
