#pragma once

// The per-theme painters behind ThemeArt, split by kind of picture.

#include <cstdint>

#include <glm/glm.hpp>

#include "image.h"
#include "theme_paint.h"

namespace assetgen::theme {

// Backboards, 384 x 512.
Image BackboardAnniversary();
Image BackboardNature();
Image BackboardSpace();
Image BackboardNinja();
Image BackboardZombie();
Image BackboardPirate();
Image BackboardTalvor();
Image BackboardClassic();
Image BackboardSports();

// Wooden planks along v (vertical) or along u, with grain, grooves and joints; seamless.
struct PlankStyle {
  int count = 6;
  glm::vec3 light{0.8f, 0.6f, 0.35f}, dark{0.45f, 0.28f, 0.12f};
  bool vertical = true;
  float groove = 3.0f;   // pixels
  float depth = 2.5f;    // relief strength
  float gloss = 0.0f;
  std::uint32_t seed = 1;
  bool joints = true;  // one butt joint per plank
};
Image Planks(int w, int h, const PlankStyle& style);

// A leaf (pointed at both ends) as a signed distance: centre, direction angle, half length, half width.
float SdLeaf(glm::vec2 p, glm::vec2 centre, float angle, float halfLength, float halfWidth);
// A leaf with a bevel and a lighter midrib.
void Leaf(Image& image, glm::vec2 centre, float angle, float halfLength, float halfWidth, glm::vec3 colour);
// A simple five-point star lit from the top, for trims and badges.
void GlossyStar(Image& image, glm::vec2 centre, float radius, glm::vec3 top, glm::vec3 bottom, float rotation = 0.0f);
// The raised frame around a backboard: `width` pixels, the given metal colours.
void BoardFrame(Image& image, float width, glm::vec3 light, glm::vec3 dark, float corner = 18.0f);

}  // namespace assetgen::theme
