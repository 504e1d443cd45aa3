#pragma once

// The UI kit's palette and the layered look every control shares: a soft drop shadow, a dark ink
// outline, a lighter rim, a gradient face with a bevel, and a crisp gloss cap on its upper part.

#include <cstdint>
#include <functional>
#include <string>

#include "theme_paint.h"

namespace assetgen::ui {

using namespace paint;

// The default table's colours.
inline const glm::vec3 kInk = Hex(0x1a0633);
inline const glm::vec3 kGoldLight = Hex(0xffe27a), kGoldDark = Hex(0x8a5a10);
inline const glm::vec3 kPurpleDeep = Hex(0x12042a), kPurple = Hex(0x3a1270), kPurpleLight = Hex(0x6a1fa0);
inline const glm::vec3 kMagenta = Hex(0xff3cac), kCyan = Hex(0x2de2ff), kYellow = Hex(0xffe02e), kLime = Hex(0x7cff4f);

struct Face {
  glm::vec3 top, bottom;          // the face's gradient
  glm::vec3 rimTop, rimBottom;    // the ring between the outline and the face
  float rim = 2.5f, outline = 2.5f, bevel = 4.0f, gloss = 0.5f;
  float shadow = 0.5f;            // drop shadow opacity, 0 for none
};

// A glossy cap over the upper part of a shape: the shape, inset by `inset`, cut by a wide ellipse
// ending `reach` of the way down its box, brightest at the top.
template <class Sdf>
void GlossCap(Image& img, glm::vec2 min, glm::vec2 max, Sdf&& sdf, float inset, float strength, float reach = 0.48f) {
  const glm::vec2 size = max - min;
  const glm::vec2 centre((min.x + max.x) * 0.5f, min.y - size.y * 0.8f);
  const glm::vec2 radii(size.x * 0.62f + size.y * 0.3f, size.y * (0.8f + reach));
  PaintShape(img, min, max, [&](glm::vec2 p) { return std::max(sdf(p) + inset, SdEllipse(p, centre, radii)); },
             [&](glm::vec2 p, float) {
               const float t = Clamp01((p.y - min.y) / std::max(1.0f, size.y * reach));
               return glm::vec4(1, 1, 1, strength * (1.0f - 0.8f * t));
             });
}

// Paints a control's body in the shared layers; `sdf` is its outer silhouette.
template <class Sdf>
void PaintBody(Image& img, glm::vec2 min, glm::vec2 max, Sdf&& sdf, const Face& f) {
  if (f.shadow > 0.0f)
    DropShadow(img, [&](Image& t) { PaintShape(t, min, max, sdf, [](glm::vec2, float) { return glm::vec4(1); }); }, {0, 3}, 2,
               f.shadow);
  PaintShape(img, min, max, sdf, [&](glm::vec2, float) { return glm::vec4(kInk, 1.0f); });
  const float r = f.outline, face = f.outline + f.rim;
  BevelShape(img, min, max, [&](glm::vec2 p) { return sdf(p) + r; }, f.rimTop, f.rimBottom, f.rim, 0.0f);
  BevelShape(img, min, max, [&](glm::vec2 p) { return sdf(p) + face; }, f.top, f.bottom, f.bevel, 0.0f);
  if (f.gloss > 0.0f) GlossCap(img, min, max, [&](glm::vec2 p) { return sdf(p) + face; }, 1.5f, f.gloss);
}

// A glow of `colour` around the shape `sdf`: strongest on its edge, fading over `width` pixels.
template <class Sdf>
void NeonLine(Image& img, glm::vec2 min, glm::vec2 max, Sdf&& sdf, glm::vec3 colour, float core, float width, float opacity = 1.0f) {
  PaintShape(img, min - width, max + width, [&](glm::vec2 p) { return std::abs(sdf(p)) - width; }, [&](glm::vec2 p, float) {
    const float d = std::abs(sdf(p));
    const float glow = std::pow(1.0f - Clamp01((d - core) / (width - core)), 2.0f) * 0.6f;
    const float line = 1.0f - Clamp01(d - core + 0.5f);
    const glm::vec3 c = glm::mix(colour, glm::vec3(1.0f), line * 0.55f);
    return glm::vec4(c, opacity * std::max(line, glow));
  });
}

// A four-pointed sparkle with a soft halo.
inline void Sparkle(Image& img, glm::vec2 c, float r, glm::vec3 colour, float opacity = 1.0f) {
  SoftSpot(img, c, r * 0.9f, colour, 0.5f * opacity, 2.0f);
  FillPolygon(img, StarPoints(c, 4, r, r * 0.2f), glm::vec4(glm::mix(colour, glm::vec3(1), 0.6f), opacity));
}

// A round button of the kit's look in the colours of `face`, with `paintIcon` drawing its sign
// inside the face (given the centre and the face's radius).
Image RoundButtonWith(int size, Face face, const std::function<void(Image&, glm::vec2, float)>& paintIcon);

// Rays from `origin`: `count` soft-edged beams of `colour` over what is there, fading with distance.
void Rays(Image& img, glm::vec2 origin, int count, glm::vec3 colour, float opacity, float reach, float twist = 0.0f);
// Darkens toward the corners.
void Vignette(Image& img, float strength);
// Scattered confetti pieces in the party colours, kept out of the box [keepOutMin, keepOutMax].
void Confetti(Image& img, int count, std::uint32_t seed, glm::vec2 keepOutMin, glm::vec2 keepOutMax, float opacity);

}  // namespace assetgen::ui
