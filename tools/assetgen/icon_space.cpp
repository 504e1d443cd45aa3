// Space prizes: galaxies and nebulae in a round window, each after the object's known look.

#include <algorithm>
#include <cmath>

#include "icon_art.h"

namespace assetgen {

namespace {
// Light given off at q (-1..1 across the window) and how much it hides what lies behind.
struct Glow {
  glm::vec3 light{0.0f};
  // Fraction of the backdrop removed: 0 keeps the whole starry sky, 1 leaves none. The light is
  // added after this dimming, so it isn't reduced by it.
  float occlusion = 0.0f;
};

// With y pointing down, a positive angle turns p clockwise on screen. The designs turn the sample
// point, not the picture, so what they draw appears turned the other way: Turn(q, 0.7) lays the x
// axis of p towards the upper right.
glm::vec2 Turn(glm::vec2 p, float a) { return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)}; }

// Shades the whole square from f, corners included, where q is up to 1.41 long, and with alpha 1
// throughout. The spiked stars go on afterwards, so they lie over the object and ignore its
// occlusion.
Image SpaceArt(const std::function<Glow(glm::vec2)>& f, std::uint32_t seed) {
  Image art(256, 256);
  art.Shade([&](float u, float v) {
    const glm::vec2 q(u * 2.0f - 1.0f, v * 2.0f - 1.0f);
    glm::vec3 back = Mix3(Hex(0x0a0e2a), Hex(0x03040e), std::min(1.0f, glm::length(q)));
    const int sx = static_cast<int>(u * 256), sy = static_cast<int>(v * 256);
    const float star = Hash01(sx, sy, seed);
    if (star > 0.992f) back += glm::vec3(0.5f + 0.5f * Hash01(sy, sx, seed + 1));
    const Glow g = f(q);
    const glm::vec3 c = back * (1.0f - g.occlusion) + g.light;
    // Soft roll-off keeps bright cores from clipping flat.
    return glm::vec4(glm::vec3(1.0f) - glm::exp(-c * 1.3f), 1.0f);
  });
  // A few bright foreground stars with spikes.
  for (int i = 0; i < 3; ++i) {
    const glm::vec2 p(20 + Hash01(i, 7, seed) * 216, 20 + Hash01(i, 8, seed) * 216);
    FillCircle(art, p, 2.5f, Rgb(0xffffff));
    StrokeLine(art, p - glm::vec2(8, 0), p + glm::vec2(8, 0), 1.2f, Rgb(0xdde8ff, 0.8f));
    StrokeLine(art, p - glm::vec2(0, 8), p + glm::vec2(0, 8), 1.2f, Rgb(0xdde8ff, 0.8f));
  }
  return art;
}

struct SpiralShape {
  glm::vec2 centre{0.0f};
  // size and tilt are divisors in Spiral and must not be 0. A tilt of 1 shows the disc face on;
  // 0.16 squeezes it nearly edge on.
  float size = 0.55f, tilt = 1.0f, turn = 0.0f;
  int arms = 2;
  float wind = 2.2f;
  glm::vec3 arm = Hex(0x8ab8ff), core = Hex(0xffe0a0);
  std::uint32_t seed = 1;
};

// Works backwards from the pixel: it undoes centre, turn, tilt and size in that order to reach a
// face-on disc, then adds up arms, haze and core there. Unsquashing before turning would flatten
// the disc along the wrong axis.
glm::vec3 Spiral(glm::vec2 q, const SpiralShape& s) {
  glm::vec2 p = Turn(q - s.centre, s.turn);
  // Dividing by a tilt below 1 stretches the sample, so the drawn disc gets thinner. With tilt
  // 0.16 and size 0.62, a point 0.1 off the long axis already counts as radius 1.
  p.y /= s.tilt;
  p /= s.size;
  const float r = glm::length(p), a = std::atan2(p.y, p.x);
  // A logarithmic spiral: the cosine peaks where the angle equals wind * log(r + 0.05), repeated
  // s.arms times round. The 0.05 keeps the logarithm finite at the centre, and a whole number of
  // arms hides the jump of atan2 at pi. Cubing narrows the arms: 0.5 becomes 0.125.
  const float arm = std::pow(0.5f + 0.5f * std::cos(s.arms * (a - s.wind * std::log(r + 0.05f))), 3.0f);
  const float n = Fbm(p.x * 5 + 10, p.y * 5 + 10, s.seed, 4);
  const float disc = std::exp(-r * 2.6f);
  glm::vec3 c = s.arm * (arm * (0.5f + n) * 1.8f + 0.25f) * disc + s.core * std::exp(-r * r * 30.0f) * 1.6f;
  if (arm > 0.45f && Fbm(p.x * 16, p.y * 16, s.seed + 3, 2) > 0.66f) c += Hex(0xff70b0) * disc * 1.5f;  // star-forming knots
  return c;
}

glm::vec3 Elliptical(glm::vec2 q, glm::vec2 centre, glm::vec2 size, glm::vec3 colour) {
  const glm::vec2 p = (q - centre) / size;
  const float r = glm::length(p);
  if (r > 3.0f) return glm::vec3(0.0f);  // its light is spent; cluster pictures sum dozens
  return colour * (std::exp(-r * 3.0f) * 1.2f + std::exp(-r * r * 40.0f) * 1.5f);
}

// Warps the lookup by two other noise fields, which turns round blobs into curling wisps. It uses
// seed, seed + 1 and seed + 2, so clouds with neighbouring seeds share some of them. scale changes
// the final lookup but not the warp.
float Cloud(glm::vec2 q, std::uint32_t seed, float scale = 3.0f) {
  const glm::vec2 w(Fbm(q.x * 2 + 5, q.y * 2, seed, 3), Fbm(q.x * 2, q.y * 2 + 5, seed + 1, 3));
  return Fbm(q.x * scale + w.x * 2.0f + 20, q.y * scale + w.y * 2.0f + 20, seed + 2, 5);
}

// Nebula light from a cloud field shaped by `mask` (0..1), coloured from `inner` to `outer`.
glm::vec3 Nebula(glm::vec2 q, float mask, glm::vec3 inner, glm::vec3 outer, std::uint32_t seed, float brightness = 1.4f) {
  const float c = Cloud(q, seed);
  const float density = SmoothStep(0.3f, 0.75f, c) * mask;
  // The mask shifts colour as well as density. For c = 0.6, a mask of 1 gives 0.9 and pure inner
  // colour, while 0.5 gives 0.45 and almost pure outer, so clouds change hue towards their rim. A
  // mask of 0 yields no light.
  return Mix3(outer, inner, SmoothStep(0.4f, 0.9f, c * mask + mask * 0.3f)) * density * brightness;
}

// Even-odd test: counts the edges crossed by a ray from q towards larger x. j starts at the last
// point, so the outline closes itself, and an empty outline returns false because the loop never
// runs.
bool Inside(const std::vector<glm::vec2>& outline, glm::vec2 q) {
  bool inside = false;
  // Edges level in y fail the first test, so the division by the height difference never sees 0.
  for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
    if ((outline[i].y > q.y) != (outline[j].y > q.y) &&
        q.x < (outline[j].x - outline[i].x) * (q.y - outline[i].y) / (outline[j].y - outline[i].y) + outline[i].x)
      inside = !inside;
  return inside;
}

float HeartMask(glm::vec2 q) {
  static const std::vector<glm::vec2> outline = [] {
    std::vector<glm::vec2> pts;
    for (int i = 0; i < 64; ++i) {
      const float t = 2.0f * kPi * i / 64;
      // The curve's formula has y up, so it is negated for the window. At t = 0 the notch lands at
      // y = -0.3, and at t = pi the tip lands at y = 0.8.
      pts.push_back({std::pow(std::sin(t), 3.0f) * 0.8f,
                     -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)) / 16.0f * 0.8f - 0.05f});
    }
    return pts;
  }();
  // Blurred by sampling around q, so the cloud fades out at the edge of the shape.
  float sum = 0.0f;
  // Steps of 0.785 are an eighth of a turn. Deeper than 0.08 inside, all eight samples hit and
  // give 1; on a straight edge about half do, giving about 0.5.
  for (int i = 0; i < 8; ++i) sum += Inside(outline, q + glm::vec2(std::cos(i * 0.785f), std::sin(i * 0.785f)) * 0.08f) ? 1.0f : 0.0f;
  return sum / 8.0f;
}

// Returns a hard 0 or 1; the caller roughens the edge by shifting q with noise. The outline runs
// to y = 1.1, past the window's bottom, so the neck has no visible end.
float HorseHead(glm::vec2 q) {
  // The dark cloud: a neck rising from below, the head bowed to the left with its muzzle down.
  static const std::vector<glm::vec2> outline = {
      {0.45f, 1.1f},   {0.38f, 0.4f},   {0.3f, 0.0f},    {0.25f, -0.3f},  {0.12f, -0.48f}, {0.05f, -0.62f},
      {-0.02f, -0.5f}, {-0.12f, -0.46f}, {-0.3f, -0.32f}, {-0.46f, -0.16f}, {-0.44f, -0.06f}, {-0.3f, -0.02f},
      {-0.15f, 0.02f}, {-0.05f, 0.15f}, {-0.08f, 0.45f}, {-0.2f, 1.1f}};
  return Inside(outline, q) ? 1.0f : 0.0f;
}

// Stores a closure that owns copies of f and seed, so registering draws nothing; the picture is
// made when the stored function is called.
void Add(IconDesigns& designs, const char* name, std::function<Glow(glm::vec2)> f, std::uint32_t seed) {
  designs[name] = {IconFamily::Space, [f, seed] { return SpaceArt(f, seed); }};
}
}  // namespace

// The number closing each Add call seeds only the backdrop and the spiked stars. The noise seeds
// inside the lambdas are separate constants, so either can change without the other.
void AddSpaceIcons(IconDesigns& designs) {
  Add(designs, "galaxy_m101", [](glm::vec2 q) {
    return Glow{Spiral(q, {.size = 0.6f, .arms = 5, .wind = 1.8f, .arm = Hex(0x9ac0ff), .seed = 11})};
  }, 1);
  Add(designs, "galaxy_ngc_3982", [](glm::vec2 q) {
    return Glow{Spiral(q, {.size = 0.5f, .tilt = 0.85f, .turn = 0.6f, .arms = 3, .wind = 3.0f, .arm = Hex(0x7fa8ff), .core = Hex(0xffc870), .seed = 12})};
  }, 2);
  Add(designs, "galaxy_m87", [](glm::vec2 q) {
    glm::vec3 c = Elliptical(q, {0, 0}, {0.75f, 0.7f}, Hex(0xffc890));
    // The jet: a narrow blue streak with knots, out to the upper right.
    const glm::vec2 p = Turn(q, 0.7f);
    // Cutting at p.x > 0 keeps the jet on one side of the core. The sine repeats every 0.157 units
    // and swings the brightness between 0.2 and 1.4.
    if (p.x > 0.0f) c += Hex(0x70a0ff) * std::exp(-std::pow(p.y / 0.025f, 2.0f)) * std::exp(-p.x * 2.0f) * (0.8f + 0.6f * std::sin(p.x * 40.0f));
    for (int i = 0; i < 30; ++i) {
      const glm::vec2 g(Hash01(i, 1, 87) * 2 - 1, Hash01(i, 2, 87) * 2 - 1);
      c += Hex(0xffe8c0) * std::exp(-glm::dot(q - g * 0.8f, q - g * 0.8f) / 0.0004f) * 0.8f;
    }
    return Glow{c};
  }, 3);
  Add(designs, "galaxy_ngc_3079", [](glm::vec2 q) {
    // Has to use the same angle as .turn below, or the dust lane and the bubble slide off the
    // disc.
    const glm::vec2 p = Turn(q, -0.5f);
    glm::vec3 c = Spiral(q, {.size = 0.62f, .tilt = 0.16f, .turn = -0.5f, .arms = 2, .arm = Hex(0xb0c8ff), .seed = 13});
    // SmoothStep with its edges given high to low falls instead of rising: full lane up to 0.2
    // from the centre, none beyond 0.7.
    c *= 1.0f - 0.85f * std::exp(-std::pow((p.y + 0.01f) / 0.02f, 2.0f)) * SmoothStep(0.7f, 0.2f, std::abs(p.x));  // dust lane
    const float bubble = std::exp(-std::pow((glm::length(p - glm::vec2(0.0f, -0.16f)) - 0.12f) / 0.03f, 2.0f));
    return Glow{c + Hex(0xff7a9a) * bubble * 0.6f};
  }, 4);
  Add(designs, "galaxy_antannae", [](glm::vec2 q) {
    glm::vec3 c = Elliptical(q, {-0.15f, -0.05f}, {0.28f, 0.22f}, Hex(0xffb070)) + Elliptical(q, {0.15f, 0.08f}, {0.25f, 0.2f}, Hex(0xffc890));
    // Two long tidal tails curving away.
    for (float s : {-1.0f, 1.0f}) {
      const glm::vec2 centre(s * 0.05f, s * -0.05f);
      const glm::vec2 p = q - centre;
      const float r = glm::length(p), a = std::atan2(p.y, p.x) * s;
      // The tail's radius grows with the angle, from 0.25 at -pi through 0.425 at 0 to 0.6 at pi.
      // Below -2 the fade is 0, which hides its inner start.
      const float tail = std::exp(-std::pow((r - (0.25f + 0.35f * (a + kPi) / (2 * kPi))) / 0.05f, 2.0f)) * SmoothStep(-2.0f, 1.0f, a);
      c += Hex(0x90b0ff) * tail * (0.6f + Fbm(q.x * 9, q.y * 9, 14, 3));
    }
    c += Hex(0xff5aa0) * SmoothStep(0.68f, 0.75f, Fbm(q.x * 12, q.y * 12, 15, 3)) * std::exp(-glm::dot(q, q) * 10.0f);
    return Glow{c};
  }, 5);
  Add(designs, "galaxy_galaxies_arp_147", [](glm::vec2 q) {
    const glm::vec2 p = (q - glm::vec2(-0.2f, 0.05f)) / glm::vec2(1.0f, 0.8f);
    const float ring = std::exp(-std::pow((glm::length(p) - 0.32f) / 0.06f, 2.0f));
    glm::vec3 c = Hex(0x70a8ff) * ring * (0.7f + Fbm(q.x * 8, q.y * 8, 16, 3));
    c += Hex(0xff6a50) * ring * SmoothStep(0.1f, 0.3f, -p.y) * SmoothStep(0.62f, 0.7f, Fbm(q.x * 10, q.y * 10, 17, 2)) * 2.0f;
    c += Elliptical(q, {0.42f, -0.05f}, {0.2f, 0.17f}, Hex(0xffc080));
    return Glow{c};
  }, 6);
  Add(designs, "galaxy_cluster_MACS_J0717", [](glm::vec2 q) {
    glm::vec3 c = Hex(0x3050ff) * SmoothStep(0.45f, 0.8f, Cloud(q, 18)) * 0.5f + Hex(0xff50c0) * SmoothStep(0.5f, 0.8f, Cloud(q + 0.5f, 19)) * 0.45f;
    for (int i = 0; i < 40; ++i) {
      const glm::vec2 g(Hash01(i, 1, 717) * 1.6f - 0.8f, Hash01(i, 2, 717) * 1.6f - 0.8f);
      const float s = 0.025f + 0.07f * Hash01(i, 3, 717) * Hash01(i, 4, 717);
      c += Elliptical(q, g, {s * 1.3f, s}, Hex(0xffd8a0)) * 0.9f;
    }
    return Glow{c};
  }, 7);
  Add(designs, "galaxy_abel_520", [](glm::vec2 q) {
    glm::vec3 c = Hex(0x40a0ff) * SmoothStep(0.5f, 0.8f, Cloud(q * 0.8f, 20)) * 0.6f;
    c += Hex(0x30e090) * SmoothStep(0.55f, 0.8f, Cloud(q + glm::vec2(0.3f, -0.2f), 21)) * 0.5f;
    c += Hex(0xff8a30) * SmoothStep(0.55f, 0.85f, Cloud(q - glm::vec2(0.2f), 22)) * 0.5f;
    for (int i = 0; i < 28; ++i) {
      const glm::vec2 g(Hash01(i, 1, 520) * 1.6f - 0.8f, Hash01(i, 2, 520) * 1.6f - 0.8f);
      c += Elliptical(q, g, glm::vec2(0.02f + 0.04f * Hash01(i, 3, 520)), Hex(0xfff0d0)) * 0.5f;
    }
    return Glow{c};
  }, 8);
  Add(designs, "galaxy_overlap_mimics_collision", [](glm::vec2 q) {
    const glm::vec3 back = Spiral(q, {.centre = {0.2f, -0.15f}, .size = 0.42f, .tilt = 0.6f, .turn = 0.4f, .arm = Hex(0xa0b8ff), .seed = 23});
    const glm::vec3 front = Spiral(q, {.centre = {-0.22f, 0.15f}, .size = 0.4f, .tilt = 0.7f, .turn = -0.8f, .arms = 2, .wind = 3.0f,
                                       .arm = Hex(0xffd0a0), .core = Hex(0xfff0c0), .seed = 24});
    // The front galaxy's dust dims the one behind it.
    const float dust = SmoothStep(0.55f, 0.7f, Fbm(q.x * 8, q.y * 8, 25, 3)) * std::exp(-glm::dot(q - glm::vec2(-0.22f, 0.15f), q - glm::vec2(-0.22f, 0.15f)) * 8.0f);
    return Glow{back * (1.0f - dust) + front};
  }, 9);
  Add(designs, "galaxy_ring_AM_0644-741", [](glm::vec2 q) {
    const glm::vec2 p = Turn(q, 0.3f) / glm::vec2(1.0f, 0.7f);
    const float ring = std::exp(-std::pow((glm::length(p) - 0.6f) / 0.07f, 2.0f));
    glm::vec3 c = Hex(0x6aa0ff) * ring * (0.6f + Fbm(q.x * 9, q.y * 9, 26, 3));
    c += Hex(0xff70c0) * ring * SmoothStep(0.64f, 0.72f, Fbm(q.x * 14, q.y * 14, 27, 2)) * 2.0f;
    c += Elliptical(q, {0.25f, 0.05f}, {0.16f, 0.12f}, Hex(0xffd090));
    return Glow{c};
  }, 10);

  Add(designs, "nebula_horsehead", [](glm::vec2 q) {
    const float glow = SmoothStep(0.9f, -0.6f, q.y);
    glm::vec3 c = Nebula(q, 0.5f + 0.5f * glow, Hex(0xff8060), Hex(0xc01840), 31, 1.8f);
    // The noise moves the lookup by up to 0.04 each way, which roughens the outline's straight
    // edges.
    const float dark = HorseHead(q + glm::vec2(Fbm(q.x * 8, q.y * 8, 32, 3) - 0.5f, Fbm(q.x * 8, q.y * 8, 33, 3) - 0.5f) * 0.08f);
    // Both cuts are needed: one darkens the glow to 8%, the other the stars behind it to 10%.
    return Glow{c * (1.0f - dark * 0.92f), dark * 0.9f};
  }, 11);
  Add(designs, "nebula_heart", [](glm::vec2 q) {
    const float m = HeartMask(q);
    const float cavity = std::exp(-glm::dot(q, q) * 9.0f);
    glm::vec3 c = Nebula(q, m * (1.0f - 0.6f * cavity), Hex(0xffb0a0), Hex(0xd02040), 34, 2.0f);
    return Glow{c + Hex(0x80a0ff) * cavity * 0.15f};
  }, 12);
  Add(designs, "nebula_helix", [](glm::vec2 q) {
    const glm::vec2 p = q / glm::vec2(1.0f, 0.85f);
    const float r = glm::length(p), a = std::atan2(p.y, p.x);
    // 60 is whole, so the spokes meet without a seam where atan2 jumps. The noise bends them by
    // shifting their phase.
    const float spokes = 0.7f + 0.3f * std::sin(a * 60.0f + Fbm(q.x * 6, q.y * 6, 35, 2) * 8.0f);
    glm::vec3 c = Hex(0xff5a30) * std::exp(-std::pow((r - 0.58f) / 0.16f, 2.0f)) * spokes * 1.3f;
    c += Hex(0xffc060) * std::exp(-std::pow((r - 0.45f) / 0.08f, 2.0f)) * 0.6f;
    c += Hex(0x40c8d0) * SmoothStep(0.45f, 0.1f, r) * (0.6f + 0.4f * Fbm(q.x * 5, q.y * 5, 36, 3));
    c += glm::vec3(1.0f) * std::exp(-r * r / 0.0006f);
    return Glow{c};
  }, 13);
  Add(designs, "nebula_dumbell", [](glm::vec2 q) {
    const glm::vec2 p = Turn(q, 0.35f);
    // Two lobes either side of a pinched waist.
    const float lobes = std::exp(-std::pow(p.x / (0.28f + 0.3f * SmoothStep(0.0f, 0.45f, std::abs(p.y))), 2.0f) -
                                 std::pow(p.y / 0.72f, 4.0f));
    glm::vec3 c = Nebula(q, std::min(1.0f, lobes * 1.4f), Hex(0x60f0b0), Hex(0xff4060), 37, 2.0f);
    return Glow{c + glm::vec3(1.0f) * std::exp(-glm::dot(q, q) / 0.0008f)};
  }, 14);
  Add(designs, "nebula_flame", [](glm::vec2 q) {
    const float m = SmoothStep(1.0f, 0.1f, glm::length(q * glm::vec2(1.0f, 0.8f)));
    glm::vec3 c = Nebula(q, m, Hex(0xffc060), Hex(0xc04010), 38, 2.0f);
    const float lane = std::exp(-std::pow((q.x - 0.25f * std::sin(q.y * 3.0f)) / 0.08f, 2.0f)) * SmoothStep(-0.1f, 0.6f, q.y);
    return Glow{c * (1.0f - lane * 0.9f) + glm::vec3(1.0f, 0.95f, 0.85f) * std::exp(-glm::dot(q - glm::vec2(-0.3f, -0.35f), q - glm::vec2(-0.3f, -0.35f)) / 0.002f), lane * 0.8f};
  }, 15);
  Add(designs, "nebula_orion", [](glm::vec2 q) {
    const float m = SmoothStep(1.0f, 0.0f, glm::length(q - glm::vec2(0.05f, 0.1f)));
    glm::vec3 c = Nebula(q, m, Hex(0xffa0d0), Hex(0x8030c0), 39, 2.2f);
    c += Hex(0x80c0ff) * std::exp(-glm::dot(q, q) * 6.0f) * 0.8f;
    for (int i = 0; i < 4; ++i) {
      const glm::vec2 s(0.04f * std::cos(i * 1.6f), 0.04f * std::sin(i * 1.6f));
      c += glm::vec3(1.0f) * std::exp(-glm::dot(q - s, q - s) / 0.0004f) * 1.5f;
    }
    return Glow{c};
  }, 16);
  Add(designs, "nebula_mosaic", [](glm::vec2 q) {
    const float v = Voronoi(q.x * 3 + 10, q.y * 3 + 10, 40);
    const float cell = Hash01(static_cast<int>(std::floor(q.x * 3 + 10)), static_cast<int>(std::floor(q.y * 3 + 10)), 41);
    const glm::vec3 tint = cell < 0.33f ? Hex(0xff6090) : (cell < 0.66f ? Hex(0x60a0ff) : Hex(0xffc060));
    const float m = SmoothStep(1.0f, 0.3f, glm::length(q));
    return Glow{Nebula(q, m, tint, Hex(0x6030a0), 42, 1.6f) * (0.5f + SmoothStep(0.1f, 0.5f, v))};
  }, 17);
  Add(designs, "nebula_chandra_spitzer", [](glm::vec2 q) {
    const float r = glm::length(q);
    const float shell = std::exp(-std::pow((r - 0.5f - 0.08f * (Fbm(q.x * 4, q.y * 4, 43, 3) - 0.5f)) / 0.12f, 2.0f));
    const float a = std::atan2(q.y, q.x);
    // The doubled angle gives two red and two green sectors and matches up where atan2 jumps.
    const glm::vec3 tint = Mix3(Hex(0x40ff90), Hex(0xff4040), 0.5f + 0.5f * std::sin(a * 2.0f));
    glm::vec3 c = tint * shell * (0.4f + Cloud(q, 44) * 1.4f);
    c += Hex(0x60a0ff) * std::exp(-r * r * 6.0f) * 0.5f;
    return Glow{c};
  }, 18);
  Add(designs, "nebula_byuss", [](glm::vec2 q) {
    const float m = SmoothStep(1.0f, 0.2f, glm::length(q * glm::vec2(0.8f, 1.2f)));
    return Glow{Nebula(q, m, Hex(0xffe080), Hex(0x20a0a0), 45, 2.0f)};
  }, 19);
  Add(designs, "nebula_phedres", [](glm::vec2 q) {
    // Thin veils of filaments.
    const float f = Ridged3(glm::vec3(q * 2.0f, 0.5f), 46, 4);
    const float m = SmoothStep(1.0f, 0.2f, glm::length(q));
    // The powers thin the ridges: 0.5 becomes 0.125 or 0.0625. Another slice and seed keep the two
    // veils from lining up.
    return Glow{(Hex(0x7a60ff) * std::pow(f, 3.0f) * 1.5f + Hex(0x40d0ff) * std::pow(Ridged3(glm::vec3(q * 2.0f, 2.5f), 47, 4), 4.0f)) * m};
  }, 20);
}

}  // namespace assetgen
