// Particle sprites, the blob shadow, the ball trails and the planet ring.

#include <cmath>

#include "effect_art.h"
#include "theme_paint.h"

namespace assetgen {

using namespace paint;

namespace {

// Keeps colour where the sprite is transparent, so filtering at its soft edge does not darken.
void FillTransparentColour(Image& img, glm::vec3 colour) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.at(x, y).a <= 0.0f) img.at(x, y) = glm::vec4(colour, 0.0f);
}

Image Confetti() {
  constexpr int n = 64;
  Image img(n, n, glm::vec4(1, 1, 1, 0));
  // A small paper square with a fold: one half catches the light, the other is in shade.
  const glm::vec2 c(32, 32);
  const std::vector<glm::vec2> paper{{12, 20}, {52, 14}, {54, 42}, {14, 50}};
  PaintShape(img, {8, 8}, {56, 56}, [&](glm::vec2 p) { return SdPolygon(p, paper) + 0.5f; }, [&](glm::vec2 p, float d) {
    const float fold = (p.x - c.x) * 0.35f + (p.y - c.y) * -0.9f;
    const float shade = fold > 0 ? 0.78f : 1.0f;
    const float edge = Clamp01(-d / 3.0f);
    return glm::vec4(glm::vec3(shade * (0.9f + 0.1f * edge)), 1.0f);
  });
  Blur(img, 1);
  FillTransparentColour(img, glm::vec3(1.0f));
  return img;
}

// A flame licking upward: a teardrop shape broken up by rising turbulence, hot white at the core.
Image Flame(std::uint32_t seed, float slim, float wisp) {
  constexpr int n = 128;
  Image img(n, n);
  img.Shade([&](float u, float v) {
    const float x = (u - 0.5f) * 2.0f, y = 1.0f - v;  // y = 0 at the bottom, 1 at the top
    const float turb = Fbm(u * 5, v * 4 + seed * 0.37f, seed, 4) - 0.5f;
    const float xs = x + turb * wisp * y;
    // Teardrop: wide round base near y = 0.3, narrowing to a tip near the top.
    const float width = slim * (y < 0.32f ? std::sqrt(std::max(0.0f, 1 - std::pow((0.32f - y) / 0.26f, 2.0f))) : std::pow(std::max(0.0f, 1 - (y - 0.32f) / 0.66f), 1.2f));
    const float d = width > 0.0f ? std::abs(xs) / width : 10.0f;
    const float body = 1.0f - SmoothStep(0.55f, 1.0f, d + turb * 0.6f);
    const float core = 1.0f - SmoothStep(0.0f, 0.6f, d * 0.8f + std::abs(y - 0.3f) * 1.4f);
    const float a = Clamp01(body * (0.85f + 0.3f * turb)) * (1.0f - SmoothStep(0.7f, 1.0f, y));
    const glm::vec3 c = glm::mix(glm::vec3(0.62f), glm::vec3(1.0f), Clamp01(core * 1.2f));
    return glm::vec4(c, a);
  });
  return img;
}

Image Explosion() {
  constexpr int n = 128;
  Image img(n, n, glm::vec4(1, 1, 1, 0));
  // A puffy burst: lumpy edge from noise over the angle, bright in the middle.
  img.Shade([&](float u, float v) {
    const glm::vec2 q(u - 0.5f, v - 0.5f);
    const float r = glm::length(q) * 2.0f;
    const float ang = std::atan2(q.y, q.x);
    const float lumps = Fbm(std::cos(ang) * 2 + 4, std::sin(ang) * 2 + 4, 501, 4);
    const float edge = 0.62f + 0.3f * lumps;
    const float puff = Fbm(u * 8, v * 8, 502, 4);
    const float a = (1.0f - SmoothStep(edge - 0.25f, edge, r)) * (0.75f + 0.35f * puff);
    const float hot = 1.0f - SmoothStep(0.0f, 0.6f, r);
    return glm::vec4(glm::vec3(0.6f + 0.4f * hot + 0.1f * puff), Clamp01(a));
  });
  FillTransparentColour(img, glm::vec3(1.0f));
  return img;
}

Image Star() {
  constexpr int n = 128;
  Image img(n, n, glm::vec4(1, 1, 1, 0));
  const glm::vec2 c(64, 66);
  SoftSpot(img, c, 62, glm::vec3(1.0f), 0.45f, 2.5f);
  // Four long thin rays for the twinkle, then a rounded five-point star.
  for (float a : {0.0f, kPi * 0.5f}) {
    const glm::vec2 d(std::cos(a), std::sin(a));
    PaintShape(img, {0, 0}, {n, n}, [&](glm::vec2 p) {
      const glm::vec2 q = p - c;
      const float along = std::abs(glm::dot(q, d)), across = std::abs(glm::dot(q, glm::vec2(-d.y, d.x)));
      return across - 3.0f * std::max(0.0f, 1.0f - along / 60.0f);
    }, [&](glm::vec2, float) { return glm::vec4(1.0f, 1.0f, 1.0f, 0.8f); });
  }
  const auto pts = StarPoints(c, 5, 34, 15);
  BevelShape(img, c - 36.0f, c + 36.0f, [&](glm::vec2 p) { return SdPolygon(p, pts) - 2.0f; }, glm::vec3(1.0f), glm::vec3(0.78f), 8, 0.0f);
  return img;
}

Image Ring() {
  constexpr int n = 128;
  Image img(n, n, glm::vec4(1, 1, 1, 0));
  img.Shade([&](float u, float v) {
    const float r = glm::length(glm::vec2(u - 0.5f, v - 0.5f)) * 2.0f;
    const float band = std::exp(-std::pow((r - 0.78f) / 0.07f, 2.0f));
    const float glow = std::exp(-std::pow((r - 0.78f) / 0.2f, 2.0f)) * 0.35f;
    return glm::vec4(glm::vec3(0.85f + 0.15f * band), Clamp01(band + glow) * (1.0f - SmoothStep(0.95f, 1.0f, r)));
  });
  return img;
}

Image Puff() {
  constexpr int n = 64;
  Image img(n, n);
  img.Shade([&](float u, float v) {
    const float r = glm::length(glm::vec2(u - 0.5f, v - 0.5f)) * 2.0f;
    return glm::vec4(1.0f, 1.0f, 1.0f, std::pow(Clamp01(1.0f - r * r), 2.0f));
  });
  return img;
}

}  // namespace

Image PaintParticle(const std::string& name) {
  if (name == "confetti") return Confetti();
  if (name == "fire") return Flame(511, 0.62f, 0.7f);
  if (name == "fire_blue") return Flame(521, 0.5f, 1.1f);
  if (name == "explosion") return Explosion();
  if (name == "star") return Star();
  if (name == "ring") return Ring();
  return Puff();
}

Image PaintShadow() {
  constexpr int n = 128;
  Image img(n, n);
  img.Shade([&](float u, float v) {
    const float r = glm::length(glm::vec2(u - 0.5f, v - 0.5f)) * 2.0f;
    const float a = 0.78f * std::exp(-r * r * 3.2f) * (1.0f - SmoothStep(0.85f, 1.0f, r));
    return glm::vec4(0.0f, 0.0f, 0.0f, a);
  });
  return img;
}

Image PaintTrail(bool fruit) {
  constexpr int w = 64, h = 256;
  Image img(w, h);
  // Bright core across u with soft sides; the head (v = 0) is opaque and the tail fades out.
  img.Shade([&](float u, float v) {
    const float across = std::abs(u - 0.5f) * 2.0f;
    const float profile = std::pow(Clamp01(1.0f - across * across), 1.5f);
    const float fade = std::pow(1.0f - v, 1.6f);
    const float streak = fruit ? 1.0f : 0.85f + 0.15f * NoiseP(u * 16, v * 3, 531, 16, 3);
    return glm::vec4(glm::vec3(0.85f + 0.15f * (1.0f - across)), Clamp01(profile * fade * streak));
  });
  if (!fruit) return img;
  // Juice drops flung along the ribbon and pale seeds, all grey so the tint colours them.
  for (int k = 0; k < 22; ++k) {
    const float v = Hash01(k, 0, 541), x = 10 + 44 * Hash01(k, 1, 541);
    const glm::vec2 c(x, v * h * 0.9f + 6);
    const float r = (3.0f + 5.0f * Hash01(k, 2, 541)) * (1.0f - v * 0.6f);
    const float fade = std::pow(1.0f - v, 1.2f);
    PaintShape(img, c - r, c + r, [&](glm::vec2 p) { return SdCircle(p, c, r); }, [&](glm::vec2 p, float) {
      const float lit = Clamp01(0.6f - 0.5f * ((p.x - c.x) + (p.y - c.y)) / r);
      const float glint = glm::length(p - c + glm::vec2(r * 0.35f)) < r * 0.25f ? 1.0f : 0.0f;
      return glm::vec4(glm::vec3(0.75f + 0.2f * lit + 0.05f * glint), 0.9f * fade);
    });
  }
  for (int k = 0; k < 10; ++k) {
    const float v = Hash01(k, 0, 542);
    const glm::vec2 c(14 + 36 * Hash01(k, 1, 542), v * h * 0.85f + 10);
    const float a = Hash01(k, 2, 542) * kPi;
    PaintShape(img, c - 6.0f, c + 6.0f, [&](glm::vec2 p) {
      const glm::vec2 q = p - c, d(std::cos(a), std::sin(a));
      const glm::vec2 l(glm::dot(q, d), glm::dot(q, glm::vec2(-d.y, d.x)));
      return SdEllipse(l, {0, 0}, {4.5f, 2.5f * Clamp01(0.55f + l.x / 6.0f)});  // a pip, pointed at one end
    }, [&](glm::vec2, float) { return glm::vec4(glm::vec3(0.35f), std::pow(1.0f - v, 1.2f)); });
  }
  return img;
}

Image PaintSaturnRing() {
  constexpr int w = 512, h = 64;
  Image img(w, h);
  // Bands vary with the radius (v); the faint noise along the angle (u) repeats round the ring.
  img.Shade([&](float u, float v) {
    const float band = 0.5f + 0.25f * std::sin(v * 71.0f) + 0.25f * std::sin(v * 23.0f + 1.3f);
    const float wobble = NoiseP(u * 32, v * 2, 551, 32, 2) * 0.15f;
    glm::vec3 c = glm::mix(Hex(0xa08460), Hex(0xf0dcb4), Clamp01(band + wobble));
    if (v > 0.7f) c = glm::mix(c, Hex(0xc8b8a0), 0.5f);
    float a = 0.55f + 0.4f * band;
    a *= SmoothStep(0.0f, 0.1f, v) * (1.0f - SmoothStep(0.92f, 1.0f, v));  // soft inner and outer rims
    a *= SmoothStep(0.02f, 0.035f, std::abs(v - 0.64f));                     // the dark gap
    a *= 1.0f - 0.6f * (1.0f - SmoothStep(0.0f, 0.02f, std::abs(v - 0.3f)));  // a fainter division
    return glm::vec4(c, Clamp01(a));
  });
  return img;
}

}  // namespace assetgen
