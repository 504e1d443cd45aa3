#pragma once

// The look of each table theme: its cabinet, backboard, room wall and floor pictures, and the
// colours of its light maps and prize-room thumbnail. Themes are chosen by their key in the
// table theme data; any other key gets the Anniversary look, as the game does.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "image.h"

namespace assetgen {

struct ThemeArt {
  std::function<Image()> cabinet;    // 512 x 512, seamless
  std::function<Image()> backboard;  // 384 x 512
  std::function<Image()> wall;       // 512 x 512, seamless
  std::function<Image()> floor;      // 256 x 256, seamless
  glm::vec3 lightTint{1.0f};         // tint of the pool of light in its light maps
  glm::vec3 backdrop{0.1f};          // room colour behind the thumbnail's cabinet
  glm::vec3 accent{0.8f};            // the thumbnail's rim
};

ThemeArt ArtForTheme(const std::string& key);

// Tables common to every theme.
Image PaintAlleyLane();    // 256 x 1024
Image PaintRamp();         // 256 x 256
Image PaintTargetBoard();  // 512 x 512, seamless
Image PaintRubber();       // 128 x 128, seamless
// A theme's target board: its cabinet picture sunk dark under the quilted felt; 512 x 512, seamless.
Image PaintBoardFace(const ThemeArt& art);

// A light map: a pool of light around the cabinet fading to dark edges.
Image PaintLightMap(glm::vec3 tint, bool wall);
// The prize-room picture of a theme: its cabinet in perspective in front of its room.
Image PaintTableThumbnail(const ThemeArt& art);

}  // namespace assetgen
