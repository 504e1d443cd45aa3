// Rooms that a theme brings with its decoration instead of the common backdrop: the pictures its
// decoration data names, painted here by file name. The Ninja theme hides the common room and
// stands its table in a dojo: paper screens in a dark wooden frame over a tatami floor.

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "assets.h"
#include "theme_data.h"
#include "theme_paint.h"

namespace assetgen {

namespace {

using paint::Field;

// Shoji: glowing rice paper in a lattice of dark wood, in bays between heavy posts; a soft band
// of lantern light across the middle. Painted for a wall half again as wide as it is tall.
Image PaintDojoWall() {
  constexpr int w = 768, h = 512;
  Image img(w, h);
  Field height(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
      const float fibre = paint::NoiseP(u * 220.0f, v * 150.0f, 701, 220, 150);
      const float glow = 0.55f + 0.45f * std::exp(-std::pow((v - 0.45f) / 0.28f, 2.0f));
      glm::vec3 c = glm::mix(paint::Hex(0xb9a98a), paint::Hex(0xf3e6c6), glow) * (0.94f + 0.06f * fibre);
      // Posts every sixth of the width, a rail low and high; the lattice between them.
      const float bay = paint::Fract(u * 6.0f);
      const bool post = bay < 0.045f || bay > 0.955f;
      const bool rail = std::fabs(v - 0.12f) < 0.018f || std::fabs(v - 0.86f) < 0.02f;
      const float cellU = paint::Fract(bay * 3.0f), cellV = paint::Fract(v * 7.0f);
      const bool bar = cellU < 0.04f || cellU > 0.96f || cellV < 0.03f || cellV > 0.97f;
      float relief = 0.0f;
      if (post || rail) {
        const float grain = paint::NoiseP(u * 30.0f, v * 400.0f, 702, 30, 400);
        c = glm::mix(paint::Hex(0x2a1a10), paint::Hex(0x4a3020), grain);
        relief = 1.0f;
      } else if (bar && v > 0.12f && v < 0.86f) {
        c = glm::mix(paint::Hex(0x3b2616), paint::Hex(0x5a3b22), fibre);
        relief = 0.5f;
      } else if (v <= 0.12f) {
        // A dark wainscot under the screens.
        c = glm::mix(paint::Hex(0x1c120c), paint::Hex(0x33221a), paint::NoiseP(u * 60.0f, v * 200.0f, 703, 60, 200));
        relief = 0.3f;
      }
      height.at(x, y) = relief;
      img.at(x, y) = glm::vec4(c, 1.0f);
    }
  paint::Relight(img, height, 3.0f, true, 0.05f);
  return img;
}

// Tatami: woven straw mats, each bound by a dark cloth border, laid in the classic pattern.
Image PaintDojoFloor() {
  constexpr int n = 512;
  Image img(n, n);
  Field height(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
      // Mats of 1 x 2 cells on a 4 x 4 grid, turned in alternate rows.
      const int row = static_cast<int>(v * 4.0f);
      const bool across = row % 2 == 0;
      const float a = across ? u * 2.0f : u * 4.0f, b = across ? v * 4.0f : v * 2.0f;
      const float fa = paint::Fract(a), fb = paint::Fract(b);
      const float edge = std::min({fa, 1.0f - fa, fb, 1.0f - fb});
      const float weave = 0.5f + 0.5f * std::sin((across ? v : u) * n * 1.6f);
      const float straw = paint::NoiseP(u * 300.0f, v * 300.0f, 711, 300, 300);
      glm::vec3 c = glm::mix(paint::Hex(0x8f8a4e), paint::Hex(0xb8b06a), 0.55f * weave + 0.45f * straw);
      float relief = weave * 0.3f;
      if (edge < 0.045f) {
        c = glm::mix(paint::Hex(0x1a1a22), paint::Hex(0x2e2a3a), straw);
        relief = 0.8f;
      }
      height.at(x, y) = relief;
      img.at(x, y) = glm::vec4(c, 1.0f);
    }
  paint::Relight(img, height, 2.5f, true, 0.08f);
  return img;
}

const std::map<std::string, std::function<Image()>>& Painters() {
  static const std::map<std::string, std::function<Image()>> painters = {
      {"dojo_wall", PaintDojoWall},
      {"dojo_floor", PaintDojoFloor},
  };
  return painters;
}

}  // namespace

void AddThemeRoomAssets(AssetList& list, const std::filesystem::path& resourceRoot) {
  std::set<std::string> added;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(resourceRoot, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const auto& path = it->path();
    if (path.extension() != ".json" || path.parent_path().filename() != "Props") continue;
    const nlohmann::json data = ReadDataFile(path);
    if (!data.is_object() || !data.contains("items") || !data["items"].is_array()) continue;
    for (const auto& item : data["items"]) {
      if (!item.is_object() || !item.contains("texture") || !item["texture"].is_string()) continue;
      const std::string texture = item["texture"].get<std::string>();
      const auto painter = Painters().find(std::filesystem::path(texture).filename().string());
      if (painter == Painters().end() || !added.insert(texture).second) continue;
      list.push_back({texture, "Theme rooms", painter->second});
    }
  }
}

}  // namespace assetgen
