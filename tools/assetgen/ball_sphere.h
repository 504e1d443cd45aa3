#pragma once

// Painting on a sphere. Ball textures are equirectangular: u = 0..1 runs once around the ball's
// vertical axis (seen from outside with north up, u grows to the right), v = 0 is the north pole
// (top row) and 1 the south pole. Patterns are written as functions of the 3D direction, so they
// join seamlessly at u = 0/1 and do not pinch at the poles; flat art (faces, emblems, letters) is
// painted on a square canvas and projected onto the ball as a decal.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "image.h"

namespace assetgen {

constexpr int kBallTextureWidth = 512, kBallTextureHeight = 256;
constexpr float kPi = 3.14159265f;

// The unit direction of texture point (u, v), and back.
glm::vec3 SphereDir(float u, float v);
glm::vec2 SphereUv(glm::vec3 dir);

// Paints a ball texture from `shade(dir, u, v)`.
template <class F>
Image PaintSphere(F&& shade, int width = kBallTextureWidth, int height = kBallTextureHeight) {
  Image out(width, height);
  out.Shade([&](float u, float v) { return shade(SphereDir(u, v), u, v); });
  return out;
}

// 3D noise on the unit sphere (or anywhere), 0..1.
float Noise3(glm::vec3 p, std::uint32_t seed);
float Fbm3(glm::vec3 p, std::uint32_t seed, int octaves);
// Ridges where the noise crosses its middle: 1 on a ridge, falling to 0 away from it.
float Ridged3(glm::vec3 p, std::uint32_t seed, int octaves);
// Cellular noise: distances to the nearest and second-nearest jittered point, and the nearest
// point's own id (0..1) and position.
struct Cell {
  float f1 = 10.0f, f2 = 10.0f;
  float id = 0.0f;
  glm::vec3 point{0.0f};
};
Cell Cells3(glm::vec3 p, std::uint32_t seed, float jitter = 1.0f);

// Evenly spread directions (a Fibonacci lattice), for studs, dimples and scattered motifs.
std::vector<glm::vec3> SpreadPoints(int count, std::uint32_t seed = 0);

// A flat picture laid onto the ball around `centre`, as seen from straight in front of it: the
// canvas' square spans `radius` (in unit-sphere lengths, up to 1 for a whole hemisphere) either
// side of the centre, canvas up pointing toward the north pole turned by `rotation` radians.
struct Decal {
  glm::vec3 centre{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
  float radius = 0.5f;
  const Image* art = nullptr;
};
Decal DecalAt(const Image& art, float u, float v, float radius, float rotation = 0.0f);
// The decal's colour at `dir` (transparent outside it or on the far side of the ball).
glm::vec4 SampleDecal(const Decal& decal, glm::vec3 dir);

// Clamped bilinear sample of a canvas (no wrapping), transparent outside.
glm::vec4 SampleClamped(const Image& image, float u, float v);

// "Over" compositing of straight-alpha colours.
glm::vec4 Over(glm::vec4 below, glm::vec4 above);
glm::vec3 Mix3(glm::vec3 a, glm::vec3 b, float t);
glm::vec3 Hex(std::uint32_t rgb);

// A 256x256 thumbnail with transparency: the texture on a lit glossy sphere with a soft contact
// shadow, its u = 0.5 meridian facing the viewer. `ring` adds a tilted planetary ring.
Image RenderBallThumbnail(const Image& texture, bool ring, int size = 256);

}  // namespace assetgen
