#pragma once

// Ball design painters, keyed by the texture's file name (the last component of its resource path), so
// the data files alone decide which designs exist and where they are written.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "ball_sphere.h"

namespace assetgen {

using BallPainter = std::function<Image()>;
using BallDesigns = std::map<std::string, BallPainter>;

void AddSpaceDesigns(BallDesigns& designs);
void AddClassicDesigns(BallDesigns& designs);  // classic, fruit, exclusive and the default ball
void AddNatureDesigns(BallDesigns& designs);
void AddZombieDesigns(BallDesigns& designs);
void AddNinjaDesigns(BallDesigns& designs);
void AddPirateDesigns(BallDesigns& designs);

const BallDesigns& AllBallDesigns();
// The design's texture; a name without a painter of its own gets a marbled ball coloured from its
// name, so a design added to the data still gets a picture.
Image MakeBallTexture(const std::string& fileName);

// --- Helpers shared by the painters ---

inline glm::vec4 Opaque(glm::vec3 c) { return {c, 1.0f}; }

// East and north unit vectors at a point of the sphere (east falls back to +x at the poles).
struct Tangent {
  glm::vec3 east, north;
};
Tangent TangentAt(glm::vec3 dir);

// The two nearest of `points` to `dir`, with their angular distances in radians.
struct Nearest {
  int first = 0, second = 0;
  float distFirst = 10.0f, distSecond = 10.0f;
};
Nearest FindNearest(const std::vector<glm::vec3>& points, glm::vec3 dir);

// Composites each decal over the texture.
void ApplyDecals(Image& texture, const std::vector<Decal>& decals);

// Calls `draw(dx)` for dx = -width, 0, width so flat strokes painted straight onto an
// equirectangular texture join across u = 0/1.
void WrapDraw(Image& texture, const std::function<void(float dx)>& draw);

// A made-up brush character of a few strokes, `size` pixels square, centred at `centre`.
void DrawBrushGlyph(Image& image, glm::vec2 centre, float size, std::uint32_t seed, glm::vec4 ink);
// Real characters drawn as brush strokes: 0 endure (nin), 1 fire, 2 strength, 3 mountain,
// 4 sword, 5 heart, 6 tree, 7 sky.
void DrawKanji(Image& image, int which, glm::vec2 centre, float size, glm::vec4 ink);
// Overlapping scallop waves (a print pattern), `scale` pixels per scallop, straight onto the
// texture; fills every pixel.
void PaintScallops(Image& image, float scale, glm::vec3 back, glm::vec3 line, float lineShare);

}  // namespace assetgen
