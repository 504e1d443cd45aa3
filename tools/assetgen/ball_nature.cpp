// Nature designs: ground, plants, stone, wood and water.

#include <algorithm>
#include <cmath>

#include "ball_designs.h"

namespace assetgen {

namespace {
// Builds the table entries for ground, plant, stone, wood and water textures. Each entry is a
// lambda that paints nothing until it is called; it then hands PaintSphere a colour function of
// the direction d and returns the image. Patterns are sampled from d in 3D rather than from
// texture coordinates, so they have no seam where the texture wraps. Within a colour function,
// later layers tint or cover earlier ones, so their order matters.
glm::vec3 Grass(glm::vec3 d, std::uint32_t seed) {
  // Blades: noise stretched along the ball's axis, light tips over dark roots.
  const float blades = Noise3(glm::vec3(d.x * 60.0f, d.y * 7.0f, d.z * 60.0f), seed);
  const float tufts = Fbm3(d * 4.0f, seed + 1, 4);
  glm::vec3 c = Mix3(Hex(0x1e5a14), Hex(0x4f9a2a), tufts);
  return Mix3(c, Hex(0x9fd44a), SmoothStep(0.55f, 0.95f, blades) * 0.8f);
}

// Local coordinates around a point of the sphere, turned by `angle`.
glm::vec2 Local(glm::vec3 d, glm::vec3 centre, float angle) {
  const Tangent t = TangentAt(centre);
  // Reads the offset along the tangent axes, which is a good flat map only close to the centre.
  // The point opposite the centre also lands on (0, 0), so callers pass the centre nearest to d.
  const glm::vec3 q = d - centre;
  const glm::vec2 p(glm::dot(q, t.east), glm::dot(q, t.north));
  return {p.x * std::cos(angle) + p.y * std::sin(angle), -p.x * std::sin(angle) + p.y * std::cos(angle)};
}
}  // namespace

void AddNatureDesigns(BallDesigns& designs) {
  designs["ball_tex_dirt"] = [] {
    return PaintSphere([](glm::vec3 d, float, float) {
      glm::vec3 c = Mix3(Hex(0x3b2414), Hex(0x7a5232), Fbm3(d * 4.0f, 201, 5));
      const float speck = Noise3(d * 90.0f, 202);
      c = Mix3(c, Hex(0xb08a5e), SmoothStep(0.75f, 0.9f, speck) * 0.7f);
      c = Mix3(c, Hex(0x1e120a), SmoothStep(0.8f, 0.95f, Ridged3(d * 3.0f, 203, 3)) * 0.7f);
      const Cell stone = Cells3(d * 11.0f, 204);
      const float r = 0.1f + 0.2f * stone.id;
      // The cell id both decides whether a stone exists and sets its radius in scaled cell space:
      // id 0.8 gives 0.1 + 0.16 = 0.26, while ids up to 0.55 leave bare dirt.
      if (stone.id > 0.55f && stone.f1 < r) {
        const float t = stone.f1 / r;
        c = Mix3(Hex(0x9a8a78), Hex(0x5e544a), t * t + 0.3f * stone.id);
      }
      return Opaque(c);
    });
  };

  designs["ball_tex_grass"] = [] {
    return PaintSphere([](glm::vec3 d, float, float) { return Opaque(Grass(d, 211)); });
  };

  designs["ball_tex_flowers"] = [] {
    const auto points = SpreadPoints(64, 5);
    const glm::vec3 petals[5] = {Hex(0xff6fae), Hex(0xfafafa), Hex(0xffd23a), Hex(0xa46bff), Hex(0xff4a3a)};
    return PaintSphere([&](glm::vec3 d, float, float) {
      glm::vec3 c = Grass(d, 221) * 0.85f;
      const Nearest n = FindNearest(points, d);
      const glm::vec3 centre = points[n.first];
      const float size = 0.17f + 0.05f * Hash01(n.first, 1, 222);
      const glm::vec2 p = Local(d, centre, Hash01(n.first, 2, 222) * 6.28f) / size;
      const float r = glm::length(p), a = std::atan2(p.y, p.x);
      // Makes five petals: |cos(2.5a)| repeats every 72 degrees, so the outline reaches 1 at a
      // petal's tip and drops to 0.55 at 36 degrees, between two petals.
      const float edge = 0.55f + 0.45f * std::abs(std::cos(a * 2.5f));
      if (r < edge) {
        c = petals[n.first % 5] * (0.75f + 0.35f * r / edge);
        c = Mix3(c, c * 0.7f, SmoothStep(0.06f, 0.0f, std::abs(std::sin(a * 2.5f))) * 0.5f);
      }
      if (r < 0.22f) c = Mix3(Hex(0xffb300), Hex(0x8a4a00), r / 0.22f);
      return Opaque(c);
    });
  };

  designs["ball_tex_leaf"] = [] {
    return PaintSphere([](glm::vec3 d, float, float) {
      const Cell cell = Cells3(d * 3.2f, 231, 0.9f);
      const glm::vec3 centre = glm::normalize(cell.point);
      const glm::vec2 p = Local(d, centre, cell.id * 6.28f);
      const glm::vec3 greens[4] = {Hex(0x2f7d1f), Hex(0x4f9d2a), Hex(0x6fb536), Hex(0x8fb03a)};
      // The % 4 keeps the index inside the table if id reaches exactly 1, where id * 4 would give
      // 4.
      glm::vec3 c = greens[static_cast<int>(cell.id * 4) % 4] * (0.85f + 0.3f * Fbm3(d * 8.0f, 232, 3));
      // Midrib and side veins.
      const float vein = std::abs(std::sin((p.x - std::abs(p.y) * 1.2f) * 45.0f));
      // Lines of equal p.x - 1.2|p.y| are V shapes folded along p.y = 0, so the side veins mirror
      // each other and meet on the midrib.
      c = Mix3(c, Mix3(c, Hex(0xd8f08a), 0.5f), SmoothStep(0.12f, 0.0f, vein) * 0.6f);
      c = Mix3(c, Hex(0xd8f08a), SmoothStep(0.015f, 0.005f, std::abs(p.y)) * 0.8f);
      // Overlapping leaf edges.
      c *= 0.55f + 0.45f * SmoothStep(0.0f, 0.12f, cell.f2 - cell.f1);
      return Opaque(c);
    });
  };

  designs["ball_tex_pebble"] = [] {
    const glm::vec3 colours[6] = {Hex(0x9e9890), Hex(0xc7b49a), Hex(0x7a6a5e), Hex(0xe3ddd2), Hex(0xa2674a), Hex(0x5e6670)};
    return PaintSphere([&](glm::vec3 d, float, float) {
      const Cell cell = Cells3(d * 6.0f, 241, 0.85f);
      const float inside = cell.f2 - cell.f1;
      glm::vec3 c = colours[static_cast<int>(cell.id * 6) % 6] * (0.85f + 0.3f * Fbm3(d * 14.0f, 242, 3));
      c *= 0.7f + 0.45f * SmoothStep(0.0f, 0.35f, inside);  // rounded tops
      const glm::vec3 sand = Mix3(Hex(0x3d342a), Hex(0x6a5a48), Noise3(d * 80.0f, 243));
      return Opaque(Mix3(sand, c, SmoothStep(0.04f, 0.08f, inside)));
    });
  };

  designs["ball_tex_stone"] = [] {
    return PaintSphere([](glm::vec3 d, float, float) {
      glm::vec3 c = Mix3(Hex(0x5e5f62), Hex(0xa4a5a8), Fbm3(d * 3.5f, 251, 6));
      const float speck = Noise3(d * 120.0f, 252);
      // One noise value gives both light and dark grains: 0.9 and 0.1 both become 0.8 here, half
      // way up the step. The colour switches at 0.6, where the blend weight is still zero, so the
      // switch leaves no visible edge.
      c = Mix3(c, speck > 0.6f ? Hex(0xe8e6e0) : Hex(0x2a2a2c), SmoothStep(0.75f, 0.85f, std::abs(speck - 0.5f) * 2.0f) * 0.6f);
      c = Mix3(c, Hex(0x3a3a3e), SmoothStep(0.93f, 0.99f, Ridged3(d * 2.2f, 253, 4)) * 0.8f);
      c *= 0.8f + 0.35f * Fbm3(d * 9.0f, 255, 4);  // rough, weathered surface
      const float lichen = Fbm3(d * 6.0f, 254, 4);
      return Opaque(Mix3(c, Hex(0xa3a84a), SmoothStep(0.66f, 0.72f, lichen) * 0.7f));
    });
  };

  designs["ball_tex_bark"] = [] {
    return PaintSphere([](glm::vec3 d, float, float) {
      const glm::vec3 p(d.x * 7.0f, d.y * 1.1f, d.z * 7.0f);
      const float ridges = Fbm3(p + glm::vec3(0.0f, Fbm3(d * 3.0f, 261, 3) * 0.6f, 0.0f), 262, 5);
      glm::vec3 c = Mix3(Hex(0x2a1a0e), Hex(0x8a6642), SmoothStep(0.35f, 0.7f, ridges));
      c *= 0.85f + 0.3f * Noise3(d * glm::vec3(30.0f, 4.0f, 30.0f), 263);
      // The cut ends show growth rings.
      const float cap = SmoothStep(0.88f, 0.93f, std::abs(d.y));
      // Rings follow the distance from the y axis. At |y| = 0.93 that radius is about 0.37, so
      // roughly seven rings fit, bent a little by the noise.
      const float rings = 0.5f + 0.5f * std::sin(std::hypot(d.x, d.z) * 120.0f + Fbm3(d * 8.0f, 264, 2) * 4.0f);
      const glm::vec3 wood = Mix3(Hex(0xc9a06a), Hex(0x9a6e3e), rings);
      return Opaque(Mix3(c, wood, cap));
    });
  };

  designs["ball_tex_water"] = [] {
    const auto drops = SpreadPoints(7, 9);
    return PaintSphere([&](glm::vec3 d, float, float) {
      glm::vec3 c = Mix3(Hex(0x0b4f94), Hex(0x2b8fd6), Fbm3(d * 2.5f, 271, 4));
      float wave = 0.0f;
      for (const auto& p : drops) {
        // Rounding can push the dot product of two unit vectors just past 1, where acos returns
        // NaN, hence the clamp.
        const float dist = std::acos(std::clamp(glm::dot(d, p), -1.0f, 1.0f));
        wave += std::sin(dist * 55.0f) * std::exp(-dist * 3.0f);
      }
      c += glm::vec3(0.12f, 0.18f, 0.22f) * wave;
      const Cell caustic = Cells3(d * 7.0f + Fbm3(d * 3.0f, 272, 2), 273);
      c = Mix3(c, Hex(0xbff4ff), SmoothStep(0.08f, 0.0f, caustic.f2 - caustic.f1) * 0.5f);
      // The summed waves are signed and can carry a channel below 0 or above 1, so the colour is
      // clamped last.
      return Opaque(glm::clamp(c, 0.0f, 1.0f));
    });
  };
}

}  // namespace assetgen
