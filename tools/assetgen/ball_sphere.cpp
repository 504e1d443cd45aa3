/*
 * Supplies the geometry, noise, decal and compositing helpers for painting ball textures, and
 * renders a finished texture as a lit thumbnail. Patterns start from a direction made from texture
 * coordinates; the noise functions hash integer lattice cells, so the same point and seed give the
 * same value on every run. Decals go the other way, projecting a direction onto a flat canvas. The
 * thumbnail renderer casts parallel view rays at a unit sphere, turns each hit into the ball's
 * frame and looks up the texture there. Colours carry straight alpha between functions and are
 * weighted by alpha while being averaged.
 */
#include "ball_sphere.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

glm::vec3 SphereDir(float u, float v) {
  // u = 0 points along +z and u = 0.5 along -z; v = 0 gives latitude pi/2, straight up.
  const float lon = 2.0f * kPi * u, lat = kPi * (0.5f - v);
  return {std::sin(lon) * std::cos(lat), std::sin(lat), std::cos(lon) * std::cos(lat)};
}

glm::vec2 SphereUv(glm::vec3 d) {
  d = glm::normalize(d);
  float u = std::atan2(d.x, d.z) / (2.0f * kPi);
  // atan2 gives -0.5..0.5 turns, so the western half is lifted by one: -0.25 becomes 0.75.
  if (u < 0.0f) u += 1.0f;
  // Rounding can leave a normalised y just past 1, where asin would return NaN.
  return {u, 0.5f - std::asin(std::clamp(d.y, -1.0f, 1.0f)) / kPi};
}

namespace {
std::uint32_t Hash(int x, int y, int z, std::uint32_t seed) {
  // Negative cell coordinates are fine: the cast to unsigned and the multiplications wrap in a
  // defined way.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^
                    static_cast<std::uint32_t>(z) * 0xcb1ab31fu ^ (seed + 0x9e3779b9u) * 0x27d4eb2du;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return h;
}
// 24 bits fit a float exactly, so the result stays below 1 and never rounds up to it.
float Unit(std::uint32_t h) { return (h & 0xffffffu) / static_cast<float>(0x1000000); }
// The slope is zero at 0 and 1, so neighbouring noise cells meet without a crease.
float Fade(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

float Noise3(glm::vec3 p, std::uint32_t seed) {
  // floor, not a cast, keeps the fraction in 0..1 below zero: -0.3 falls in cell -1 with fraction
  // 0.7.
  const glm::vec3 f = glm::floor(p);
  const int x = static_cast<int>(f.x), y = static_cast<int>(f.y), z = static_cast<int>(f.z);
  const float tx = Fade(p.x - f.x), ty = Fade(p.y - f.y), tz = Fade(p.z - f.z);
  auto h = [&](int i, int j, int k) { return Unit(Hash(x + i, y + j, z + k, seed)); };
  const float a = glm::mix(glm::mix(h(0, 0, 0), h(1, 0, 0), tx), glm::mix(h(0, 1, 0), h(1, 1, 0), tx), ty);
  const float b = glm::mix(glm::mix(h(0, 0, 1), h(1, 0, 1), tx), glm::mix(h(0, 1, 1), h(1, 1, 1), tx), ty);
  return glm::mix(a, b, tz);
}

float Fbm3(glm::vec3 p, std::uint32_t seed, int octaves) {
  float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    sum += Noise3(p, seed + static_cast<std::uint32_t>(o) * 131u) * amplitude;
    total += amplitude;
    amplitude *= 0.5f;
    // A factor slightly off 2, plus a shift, keeps the lattices of successive octaves from lining
    // up.
    p = p * 2.03f + glm::vec3(17.1f, 3.7f, 9.2f);
  }
  // Dividing by the summed weights keeps the result in 0..1 for any octave count from 1 up; three
  // octaves sum to 0.875. Zero octaves would divide zero by zero.
  return sum / total;
}

float Ridged3(glm::vec3 p, std::uint32_t seed, int octaves) {
  // Falls to 0 once the noise is 0.125 from its middle; a noise value of 0.55 gives 0.6.
  return 1.0f - std::min(1.0f, std::abs(Fbm3(p, seed, octaves) - 0.5f) * 2.0f * 4.0f);
}

Cell Cells3(glm::vec3 p, std::uint32_t seed, float jitter) {
  const glm::vec3 f = glm::floor(p);
  const int x = static_cast<int>(f.x), y = static_cast<int>(f.y), z = static_cast<int>(f.z);
  Cell best;
  for (int k = -1; k <= 1; ++k)
    for (int j = -1; j <= 1; ++j)
      for (int i = -1; i <= 1; ++i) {
        const std::uint32_t h = Hash(x + i, y + j, z + k, seed);
        // At jitter 1 a point can lie anywhere in its own cell, and at 0 it sits in the centre.
        // The multipliers draw three differing coordinates from one hash.
        const glm::vec3 q = glm::vec3(x + i, y + j, z + k) + 0.5f +
                            (glm::vec3(Unit(h), Unit(h * 0x9e3779b1u), Unit(h * 0x85ebca77u)) - 0.5f) * jitter;
        const float d = glm::length(q - p);
        if (d < best.f1) {
          // The old nearest becomes second nearest, so it must be saved before f1 is overwritten.
          best.f2 = best.f1;
          best.f1 = d;
          best.id = Unit(h * 0xc2b2ae3du);
          best.point = q;
        } else if (d < best.f2) {
          best.f2 = d;
        }
      }
  return best;
}

std::vector<glm::vec3> SpreadPoints(int count, std::uint32_t seed) {
  std::vector<glm::vec3> points;
  points.reserve(count);
  const float golden = kPi * (3.0f - std::sqrt(5.0f)), offset = Unit(Hash(seed, 1, 2, 3)) * 2.0f * kPi;
  for (int i = 0; i < count; ++i) {
    // Equal steps in height cut a sphere into bands of equal area, which makes the spread even.
    // The half step keeps points off the poles: four points get y = 0.75, 0.25, -0.25 and -0.75.
    const float y = 1.0f - 2.0f * (i + 0.5f) / count, r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    // Each point turns by the golden angle, about 137.5 degrees, from the last. The seed merely
    // spins the whole set about the vertical axis.
    const float phi = i * golden + offset;
    points.emplace_back(std::cos(phi) * r, y, std::sin(phi) * r);
  }
  return points;
}

Decal DecalAt(const Image& art, float u, float v, float radius, float rotation) {
  Decal d;
  // Stores a borrowed pointer; the image must outlive the decal.
  d.art = &art;
  d.radius = radius;
  d.centre = SphereDir(u, v);
  glm::vec3 east = glm::cross(glm::vec3(0, 1, 0), d.centre);
  // At a pole the cross product vanishes and normalising it would give NaN, so a fixed east is
  // used there.
  east = glm::length(east) < 1e-4f ? glm::vec3(1, 0, 0) : glm::normalize(east);
  const glm::vec3 north = glm::cross(d.centre, east);
  d.right = std::cos(rotation) * east + std::sin(rotation) * north;
  d.up = -std::sin(rotation) * east + std::cos(rotation) * north;
  return d;
}

glm::vec4 SampleClamped(const Image& image, float u, float v) {
  if (u < 0.0f || v < 0.0f || u > 1.0f || v > 1.0f || image.width() == 0) return glm::vec4(0.0f);
  // Pixel centres sit at half positions: on a canvas 4 wide, u = 0.5 gives 1.5, an equal mix of
  // pixels 1 and 2. The clamp repeats the border pixel along the outer half pixel.
  const float fx = std::clamp(u * image.width() - 0.5f, 0.0f, image.width() - 1.0f);
  const float fy = std::clamp(v * image.height() - 0.5f, 0.0f, image.height() - 1.0f);
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const int x1 = std::min(x0 + 1, image.width() - 1), y1 = std::min(y0 + 1, image.height() - 1);
  const float tx = fx - x0, ty = fy - y0;
  // Weighted by alpha, so transparent pixels do not darken the edges of the art.
  glm::vec4 acc(0.0f);
  const float w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
  const glm::vec4* c[4] = {&image.at(x0, y0), &image.at(x1, y0), &image.at(x0, y1), &image.at(x1, y1)};
  for (int i = 0; i < 4; ++i) acc += glm::vec4(glm::vec3(*c[i]) * c[i]->a, c[i]->a) * w[i];
  if (acc.a <= 1e-6f) return glm::vec4(0.0f);
  return {glm::vec3(acc) / acc.a, acc.a};
}

glm::vec4 SampleDecal(const Decal& decal, glm::vec3 dir) {
  const float facing = glm::dot(dir, decal.centre);
  // The projection runs straight through the ball, so without this test the art would also appear
  // on the far side.
  if (facing <= 0.0f || !decal.art) return glm::vec4(0.0f);
  const float x = glm::dot(dir, decal.right) / decal.radius, y = glm::dot(dir, decal.up) / decal.radius;
  glm::vec4 c = SampleClamped(*decal.art, (x + 1.0f) * 0.5f, (1.0f - y) * 0.5f);
  // Fades the art over the last 7 degrees or so before the horizon, where the projection stretches
  // it most.
  c.a *= SmoothStep(0.0f, 0.12f, facing);
  return c;
}

glm::vec4 Over(glm::vec4 below, glm::vec4 above) {
  // Two half-opaque layers give 0.5 + 0.5 * 0.5 = 0.75. The colour is divided by this sum to
  // return to straight alpha.
  const float a = above.a + below.a * (1.0f - above.a);
  if (a <= 1e-6f) return glm::vec4(0.0f);
  return {(glm::vec3(above) * above.a + glm::vec3(below) * below.a * (1.0f - above.a)) / a, a};
}

glm::vec3 Mix3(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * t; }

glm::vec3 Hex(std::uint32_t rgb) { return glm::vec3(Rgb(rgb)); }

namespace {
// Texture lookup wrapping around the ball but not over the poles.
glm::vec3 SampleBall(const Image& t, glm::vec3 dir) {
  const glm::vec2 uv = SphereUv(dir);
  return glm::vec3(t.Sample(uv.x, std::clamp(uv.y, 0.5f / t.height(), 1.0f - 0.5f / t.height())));
}

glm::vec3 RingColor(float r) {
  // Pale gold bands with a dark gap, fading toward both edges.
  const float band = 0.75f + 0.25f * std::sin(r * 40.0f) * std::sin(r * 13.0f);
  glm::vec3 c = Mix3(Hex(0xcdb88f), Hex(0xf1e2bd), SmoothStep(1.3f, 1.9f, r)) * band;
  if (r > 1.86f && r < 1.93f) c *= 0.25f;
  return c;
}
}  // namespace

Image RenderBallThumbnail(const Image& texture, bool ring, int size) {
  Image out(size, size);
  const float s = static_cast<float>(size);
  // The ring reaches 2.2 radii, and 2.2 * 0.215 = 0.473 of the size, so it just fits within half
  // the canvas.
  const float radius = ring ? s * 0.215f : s * 0.40f;
  const glm::vec2 centre(s * 0.5f, ring ? s * 0.5f : s * 0.47f);
  const float tilt = ring ? 0.42f : 0.28f, roll = ring ? -0.33f : 0.0f;

  // View space: x right, y up, z toward the viewer. The ball's own frame is turned so that its
  // u = 0.5 meridian faces the viewer, tipped so that a little of the north half shows.
  const glm::mat3 rx(1, 0, 0, 0, std::cos(tilt), -std::sin(tilt), 0, std::sin(tilt), std::cos(tilt));
  const glm::mat3 rz(std::cos(roll), std::sin(roll), 0, -std::sin(roll), std::cos(roll), 0, 0, 0, 1);
  const glm::mat3 ry(-1, 0, 0, 0, 1, 0, 0, 0, -1);
  const glm::mat3 toBall = ry * rx * rz;
  // The transpose of a rotation is its inverse, so this is the ball's north in view space, and
  // also the normal of the ring's plane.
  const glm::vec3 axis = glm::transpose(toBall) * glm::vec3(0, 1, 0);
  const glm::vec3 light = glm::normalize(glm::vec3(-0.45f, 0.6f, 0.65f));
  const glm::vec3 half = glm::normalize(light + glm::vec3(0, 0, 1));

  // Soft contact shadow under the ball.
  const glm::vec2 shadowCentre(centre.x + radius * 0.12f, centre.y + radius * 0.93f);
  // Must come before the sampling loop, which blends the ball and ring over the shadow.
  out.Shade([&](float u, float v) {
    const glm::vec2 p((u * s - shadowCentre.x) / (radius * 0.95f), (v * s - shadowCentre.y) / (radius * 0.2f));
    const float d = glm::dot(p, p);
    return glm::vec4(0.02f, 0.02f, 0.05f, 0.5f * std::exp(-d * 2.2f));
  });

  constexpr int kSamples = 3;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      glm::vec4 acc(0.0f);
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          // Works in ball radii from the centre, so the sphere has radius 1; py is negated because
          // rows run downward.
          const float px = (x + (sx + 0.5f) / kSamples - centre.x) / radius;
          const float py = -(y + (sy + 0.5f) / kSamples - centre.y) / radius;
          glm::vec4 sample(0.0f);
          // A depth behind everything: where the ray misses the ball, any ring point counts as in
          // front.
          float sphereZ = -100.0f;
          const float rr = px * px + py * py;
          if (rr < 1.0f) {
            sphereZ = std::sqrt(1.0f - rr);
            const glm::vec3 n(px, py, sphereZ);
            const glm::vec3 albedo = SampleBall(texture, toBall * n);
            const float diffuse = std::max(0.0f, glm::dot(n, light));
            const float spec = std::pow(std::max(0.0f, glm::dot(n, half)), 70.0f) * 0.75f +
                               std::pow(std::max(0.0f, glm::dot(n, half)), 9.0f) * 0.07f;
            const float fresnel = std::pow(1.0f - sphereZ, 3.0f);
            glm::vec3 c = albedo * (0.22f + 0.9f * diffuse) + glm::vec3(spec);
            c = Mix3(c, Hex(0x9fb4d8), fresnel * 0.22f);
            // Ring shadow band across the planet.
            if (ring) {
              // Follows the line from the surface point toward the light to the ring's plane; a
              // positive t means the ring lies between them. The light must not lie in that plane,
              // or this divides by zero.
              const float t = -glm::dot(n, axis) / glm::dot(light, axis);
              const glm::vec3 q = n + light * t;
              const float r = glm::length(q);
              if (t > 0.0f && r > 1.2f && r < 2.2f) c *= 0.55f;
            }
            sample = glm::vec4(c, 1.0f);
          }
          if (ring && std::abs(axis.z) > 1e-3f) {
            // Solves the ring plane, which passes through the ball's centre, for depth along this
            // view ray. The test above skips a ring seen edge-on, where there is no single answer.
            const float z = -(axis.x * px + axis.y * py) / axis.z;
            const float r = std::sqrt(rr + z * z);
            if (r > 1.2f && r < 2.2f) {
              const bool planetShadow = [&] {
                // Points of the ring behind the planet, seen from the light, are in its shadow.
                const glm::vec3 q(px, py, z);
                const float b = glm::dot(q, light);
                // Negative b is the side away from the light, and the other term is the squared
                // distance from the light's axis through the centre; under 1 lies within the
                // ball's shadow.
                return b < 0.0f && glm::dot(q, q) - b * b < 1.0f;
              }();
              glm::vec3 c = RingColor(r) * (planetShadow ? 0.25f : 1.0f);
              const float alpha = 0.85f * SmoothStep(1.2f, 1.3f, r) * (1.0f - SmoothStep(2.1f, 2.2f, r));
              const glm::vec4 rc(c, alpha);
              // A ring point nearer than the ball is laid over it; one behind shows only where the
              // ball is absent.
              sample = z > sphereZ ? Over(sample, rc) : (sample.a > 0.0f ? sample : rc);
            }
          }
          acc += glm::vec4(glm::vec3(sample) * sample.a, sample.a);
        }
      acc /= static_cast<float>(kSamples * kSamples);
      // Average alpha acts as coverage: three opaque hits out of nine blend at 1/3. Pixels without
      // a hit keep the shadow.
      if (acc.a > 0.0f) out.Blend(x, y, glm::vec4(glm::vec3(acc) / acc.a, 1.0f), acc.a);
    }
  return out;
}

}  // namespace assetgen
