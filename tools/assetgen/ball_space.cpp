// Planets: bands, spots and surfaces in their real colours, bold enough to read on a small ball.

#include <algorithm>
#include <cmath>

#include "ball_designs.h"
#include "icon_paint.h"

namespace assetgen {

namespace {
// Colour from a list of stops spread evenly over t = 0..1.
glm::vec3 Ramp(const std::vector<std::uint32_t>& stops, float t) {
  // The list must hold at least two stops. With five stops, t = 0.6 becomes 2.4, which is 40% of
  // the way from stop 2 to stop 3.
  t = std::clamp(t, 0.0f, 1.0f) * (stops.size() - 1);
  // Capping at the second-to-last stop keeps i + 1 inside the list: t = 1 with five stops gives i
  // = 3 and a fraction of 1, the last colour exactly.
  const int i = std::min(static_cast<int>(t), static_cast<int>(stops.size()) - 2);
  return Mix3(Hex(stops[i]), Hex(stops[i + 1]), t - i);
}

float Latitude(glm::vec3 d) { return std::asin(std::clamp(d.y, -1.0f, 1.0f)); }

// Angular distance on the ball, stretched into an ellipse `w` wide and `h` tall (radians).
float SpotDistance(glm::vec3 d, float u, float v, float w, float h) {
  const glm::vec3 c = SphereDir(u, v);
  const Tangent t = TangentAt(c);
  // Drops the part of d along the centre, leaving its offset in the tangent plane. The offset is
  // the sine of the angle, close to the angle itself for small spots; a result of 1 lies on the
  // ellipse.
  const glm::vec3 q = d - c * glm::dot(d, c);
  // The offset shrinks again toward the opposite point of the ball, which would paint a second
  // spot there. 10 lies beyond every threshold the callers use.
  if (glm::dot(d, c) <= 0.0f) return 10.0f;
  return std::hypot(glm::dot(q, t.east) / w, glm::dot(q, t.north) / h);
}

// Banded gas giant: colour stops by latitude, with turbulence strongest at the band edges.
glm::vec3 GasBands(glm::vec3 d, const std::vector<std::uint32_t>& stops, float bands, float turbulence,
                   std::uint32_t seed) {
  // The larger y factor makes the noise change fastest with latitude, so it stretches into
  // east-west streaks. Centred on zero, it shifts a band by at most half of turbulence, on a scale
  // where 1 is equator to pole.
  const float warp = (Fbm3(d * glm::vec3(3.0f, 9.0f, 3.0f), seed, 5) - 0.5f) * turbulence;
  const float lat = Latitude(d) / (kPi * 0.5f) + warp;
  // The phase covers bands half-turns from pole to pole, so 9 gives about four and a half trips up
  // and back down the stops. The inner sine makes the bands uneven in width.
  const float t = 0.5f + 0.5f * std::sin(lat * bands * kPi * 0.5f + std::sin(lat * 7.0f) * 0.8f);
  const float fine = Fbm3(d * glm::vec3(8.0f, 40.0f, 8.0f), seed + 5, 3);
  return Ramp(stops, t) * (0.9f + 0.2f * fine);
}

glm::vec3 Jupiter(glm::vec3 d) {
  glm::vec3 c = GasBands(d, {0xe9dfcc, 0xcaa57f, 0x9a6847, 0xd8b48c, 0xf2eadb}, 9.0f, 0.22f, 11);
  // v = 0.66 puts the centre about 29 degrees south, and u = 0.5 is the meridian the thumbnail
  // shows. The steps below pass their edges high to low to get a ramp that falls with distance.
  const float spot = SpotDistance(d, 0.5f, 0.66f, 0.26f, 0.13f);
  c = Mix3(c, Mix3(Hex(0xb8452a), Hex(0xe07a52), SmoothStep(0.7f, 0.0f, spot)), SmoothStep(1.15f, 0.85f, spot));
  // A falling step times a rising one leaves a pale ring around the spot, from 0.95 to 1.3 and
  // strongest at 1.15.
  c = Mix3(c, Hex(0xf3e9d8), SmoothStep(1.3f, 1.15f, spot) * SmoothStep(0.95f, 1.15f, spot) * 0.8f);
  return Mix3(c, Hex(0x9b8f84), SmoothStep(0.78f, 0.97f, std::abs(d.y)) * 0.7f);
}

glm::vec3 Saturn(glm::vec3 d) {
  const glm::vec3 c = GasBands(d, {0xf3e3b6, 0xe1c58c, 0xc9a766, 0xead29c, 0xf6ebc8}, 7.0f, 0.08f, 21);
  return Mix3(c, Hex(0xaaa88e), SmoothStep(0.8f, 0.98f, std::abs(d.y)) * 0.6f);
}

glm::vec3 Earth(glm::vec3 d) {
  // Turned so that a continent, not open ocean, faces the thumbnail.
  const float turn = 3.0f, ct = std::cos(turn), st = std::sin(turn);
  // Turns about the vertical axis, for the land noise alone. Deserts, ice and clouds sample d, so
  // changing the turn slides the continents beneath them.
  const glm::vec3 r(d.x * ct + d.z * st, d.y, -d.x * st + d.z * ct);
  const float land = Fbm3(r * 1.7f + glm::vec3(3.1f, 0.0f, 1.3f), 301, 6) + 0.05f;
  // This is the sine of the latitude, not an angle: 0.5 means 30 degrees.
  const float lat = std::abs(d.y);
  glm::vec3 ocean = Mix3(Hex(0x0f3f86), Hex(0x2a76c8), SmoothStep(0.5f, 0.57f, land));
  const float dry = Fbm3(d * 3.0f, 307, 4);
  glm::vec3 ground = Mix3(Hex(0x2f6d26), Hex(0x4f8a31), Fbm3(d * 8.0f, 311, 3));
  // Desert needs both dry noise and the right latitude. The belt is full from 0.15 to 0.55, about
  // 9 to 33 degrees, and still about 0.6 at the equator.
  ground = Mix3(ground, Hex(0xc7a768), SmoothStep(0.5f, 0.65f, dry) * SmoothStep(0.55f, 0.2f, std::abs(lat - 0.35f)));
  ground = Mix3(ground, Hex(0x7d7457), SmoothStep(0.6f, 0.75f, lat));
  glm::vec3 c = Mix3(ocean, ground, SmoothStep(0.575f, 0.59f, land));
  // Applied after land and sea are joined, so ice covers both. The noise moves its edge by up to
  // 0.05 either way.
  c = Mix3(c, Hex(0xf4f8fb), SmoothStep(0.9f, 0.93f, lat + (Fbm3(d * 6.0f, 313, 3) - 0.5f) * 0.1f));
  const glm::vec3 swirl = d + glm::vec3(Fbm3(d * 2.0f, 317, 3), 0.0f, Fbm3(d * 2.0f, 319, 3)) * 0.6f;
  const float cloud = Fbm3(swirl * glm::vec3(4.0f, 7.0f, 4.0f), 323, 5);
  return Mix3(c, glm::vec3(1.0f), SmoothStep(0.56f, 0.68f, cloud) * 0.85f);
}

glm::vec3 Mars(glm::vec3 d) {
  const float n = Fbm3(d * 2.5f, 401, 6);
  glm::vec3 c = Mix3(Hex(0xb44a1e), Hex(0xdb7b45), Fbm3(d * 6.0f, 403, 4));
  c = Mix3(c, Hex(0x5e2a18), SmoothStep(0.52f, 0.62f, n) * 0.85f);
  const Cell cell = Cells3(d * 9.0f, 405);
  // Darkens a small dot around the cell points whose id is above 0.6, roughly two in five, by at
  // most 18%.
  c *= 1.0f - 0.18f * SmoothStep(0.25f, 0.05f, cell.f1) * (cell.id > 0.6f ? 1.0f : 0.0f);
  return Mix3(c, Hex(0xf2ede6), SmoothStep(0.9f, 0.94f, std::abs(d.y) + (n - 0.5f) * 0.05f));
}

glm::vec3 Craters(glm::vec3 d, glm::vec3 base, glm::vec3 dark, std::uint32_t seed) {
  glm::vec3 c = Mix3(base * 0.8f, base * 1.15f, Fbm3(d * 5.0f, seed, 5));
  c = Mix3(c, dark, SmoothStep(0.55f, 0.68f, Fbm3(d * 1.8f, seed + 1, 4)) * 0.6f);
  // A larger scale means smaller cells and so smaller craters. Adding the scale to the seed gives
  // each layer its own layout.
  for (float scale : {4.0f, 9.0f, 18.0f}) {
    const Cell cell = Cells3(d * scale, seed + static_cast<std::uint32_t>(scale));
    const float r = 0.18f + 0.22f * cell.id;
    // Distance in crater radii: the floor darkens inside 1, and the rim peaks at 0.95 and is gone
    // by 1.2. Cells with an id of 0.35 or less stay empty.
    const float x = cell.f1 / r;
    if (cell.id > 0.35f) {
      c *= 1.0f - 0.25f * SmoothStep(1.0f, 0.7f, x);                       // floor
      c += glm::vec3(0.22f) * SmoothStep(0.75f, 0.95f, x) * SmoothStep(1.2f, 0.95f, x);  // rim
    }
  }
  // Rims from the three layers can add up on one point, so the sum is brought back into 0..1.
  return glm::clamp(c, 0.0f, 1.0f);
}

glm::vec3 Neptune(glm::vec3 d) {
  glm::vec3 c = GasBands(d, {0x1f3e9c, 0x2c5ad0, 0x3f74e4, 0x2a52c0, 0x1b3688}, 6.0f, 0.1f, 501);
  const float spot = SpotDistance(d, 0.5f, 0.63f, 0.22f, 0.11f);
  c = Mix3(c, Hex(0x0f1c55), SmoothStep(1.0f, 0.6f, spot));
  const float streak = Fbm3(d * glm::vec3(3.0f, 26.0f, 3.0f), 503, 4);
  // Lets streaks show around the spot and in a belt about 22 degrees north. Where the two overlap
  // the sum can pass 1, hence the min below.
  const float nearSpot = SmoothStep(2.2f, 1.0f, spot) + SmoothStep(0.25f, 0.1f, std::abs(d.y - 0.38f));
  return Mix3(c, Hex(0xe8f1ff), SmoothStep(0.62f, 0.75f, streak) * std::min(1.0f, nearSpot) * 0.9f);
}

glm::vec3 Uranus(glm::vec3 d) {
  const glm::vec3 c = GasBands(d, {0x8ccfdb, 0xa5e0e8, 0xbcecf0, 0x9ad8e2}, 5.0f, 0.04f, 601);
  // Uses the signed d.y, so the pale cap appears at the north pole alone.
  return Mix3(c, Hex(0xd8f6f6), SmoothStep(0.6f, 0.95f, d.y) * 0.5f);
}

glm::vec3 Venus(glm::vec3 d) {
  // Clouds swept into a sideways V, as the upper atmosphere streams from the equator.
  const float lat = Latitude(d);
  const glm::vec3 p = d + glm::vec3(std::abs(lat) * 0.9f, 0.0f, -std::abs(lat) * 0.6f);
  const float n = Fbm3(p * glm::vec3(2.5f, 9.0f, 2.5f) + Fbm3(d * 3.0f, 701, 3) * 1.5f, 703, 6);
  return Ramp({0xb98a45, 0xdcb56e, 0xeed7a0, 0xf7ebc8}, SmoothStep(0.3f, 0.75f, n));
}

Image PlutoHeart() {
  Image art(256, 256);
  std::vector<glm::vec2> pts;
  for (int i = 0; i < 64; ++i) {
    const float t = 2.0f * kPi * i / 64;
    const float x = 16 * std::pow(std::sin(t), 3.0f);
    const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // Canvas y grows downward, so the curve's y is subtracted. The tip, at t = pi with y = -17,
    // lands near row 223, which leaves a margin for the blur.
    pts.push_back({128 + x * 6.5f + 6 * std::sin(3 * t), 118 - y * 6.2f});
  }
  FillPolygon(art, pts, Rgb(0xf4ebdf));
  return BlurAlpha(art, 3);
}

glm::vec3 Pluto(glm::vec3 d) {
  glm::vec3 c = Mix3(Hex(0xc9ad8c), Hex(0xe3d2bb), Fbm3(d * 5.0f, 801, 5));
  const float dark = Fbm3(d * 2.2f, 803, 5) + SmoothStep(0.45f, 0.0f, std::abs(d.y + 0.1f)) * 0.25f;
  c = Mix3(c, Hex(0x6e3e28), SmoothStep(0.62f, 0.72f, dark) * 0.9f);
  return c;
}

// Taking the function as a template argument leaves a function without parameters or captures,
// which can be stored directly as a design.
template <glm::vec3 (*F)(glm::vec3)>
Image Plain() {
  return PaintSphere([](glm::vec3 d, float, float) { return Opaque(F(d)); });
}
}  // namespace

void AddSpaceDesigns(BallDesigns& designs) {
  designs["ball_tex_jupiter"] = Plain<Jupiter>;
  designs["ball_tex_saturn"] = Plain<Saturn>;
  designs["ball_tex_earth"] = Plain<Earth>;
  designs["ball_tex_mars"] = Plain<Mars>;
  designs["ball_tex_neptune"] = Plain<Neptune>;
  designs["ball_tex_uranus"] = Plain<Uranus>;
  designs["ball_tex_venus"] = Plain<Venus>;
  designs["ball_tex_mercury"] = [] {
    return PaintSphere([](glm::vec3 d, float, float) { return Opaque(Craters(d, Hex(0x9a948c), Hex(0x5d5852), 901)); });
  };
  designs["ball_tex_pluto"] = [] {
    Image t = Plain<Pluto>();
    const Image heart = PlutoHeart();
    // A decal keeps a pointer to its art, so heart has to be a named local that lives until the
    // decals are applied.
    ApplyDecals(t, {DecalAt(heart, 0.5f, 0.47f, 0.62f)});
    return t;
  };
}

}  // namespace assetgen
