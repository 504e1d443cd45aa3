#pragma once

// Shaded illustration pieces for icons and ball motifs. A piece is a shape's coverage mask, drawn
// with the flat shape tools of image.h in any opaque colour; painting it gives it a bevel lit from
// the top left, a top-to-bottom gradient, a gloss highlight and a little grain, so art built from
// plain polygons still reads as a rounded object.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "image.h"

namespace assetgen {

inline const glm::vec4 kInk(1.0f);

// A blank mask of the given size, drawn on by `draw`.
Image MaskOf(int width, int height, const std::function<void(Image&)>& draw);

struct PieceStyle {
  float bevel = 7.0f;     // pixels over which the edge rounds off
  float relief = 1.0f;    // how strongly the bevel bends the light
  float gloss = 0.45f;    // strength of the specular highlight
  float shine = 28.0f;    // its tightness
  float grain = 0.05f;    // noise over the surface
  float gradient = 0.25f; // darkening from the piece's top to its bottom
  std::uint32_t seed = 1;
  // Optional colour per pixel (image coordinates), instead of the flat base colour.
  std::function<glm::vec3(glm::vec2)> color = nullptr;
};

// Paints `mask` onto `target` in `base`, shaded as described above.
void PaintPiece(Image& target, const Image& mask, glm::vec3 base, const PieceStyle& style = {});

// Box-blurs the alpha channel (twice, close to a Gaussian), keeping colour.
Image BlurAlpha(const Image& image, int radius);

// Distance in pixels from each pixel to the nearest pixel whose alpha is at least one half.
std::vector<float> DistanceToShape(const Image& image);

// The sticker look: `art` with a border of `border` pixels in `borderColor`, a thin dark outline
// around that and a soft drop shadow.
Image Sticker(const Image& art, float border = 7.0f, glm::vec3 borderColor = glm::vec3(1.0f));

// A dark ink outline of `width` pixels around everything painted in `image`, under it.
void Outline(Image& image, float width, glm::vec4 color);

}  // namespace assetgen

namespace assetgen {

// Local drawing coordinates for an item: x along it, y across, turned by `angle` (radians,
// clockwise on screen) about `origin` and scaled by `scale` pixels per unit.
struct Frame {
  glm::vec2 origin{128.0f, 128.0f};
  float angle = 0.0f;
  float scale = 100.0f;
  glm::vec2 operator()(float x, float y) const;
  glm::vec2 operator()(glm::vec2 p) const { return (*this)(p.x, p.y); }
  std::vector<glm::vec2> operator()(const std::vector<glm::vec2>& pts) const;
  float Len(float v) const { return v * scale; }
};

// Paints one shaded piece whose coverage `draw` produces.
void Piece(Image& art, const std::function<void(Image&)>& draw, glm::vec3 colour, const PieceStyle& style = {});

// Material presets.
PieceStyle Metal(float bevel = 5.0f);
PieceStyle Wood(glm::vec3 light, glm::vec3 dark, const Frame& along, std::uint32_t seed = 1);
PieceStyle Cloth(float bevel = 8.0f);
PieceStyle Plastic(float bevel = 7.0f);

// An ellipse as a polygon (for pieces that need a mask shape image.h lacks).
std::vector<glm::vec2> Ellipse(glm::vec2 centre, glm::vec2 radii, float rotation = 0.0f, int segments = 48);

}  // namespace assetgen
