// The marks printed on the target board: each hole's value, lettered in its rim's colour, and the
// glow of a hole's lamp. The game's data names them ("holeMarks" of the game scene); a value is
// the points of the hole its mark stands by.

#include <algorithm>
#include <cmath>
#include <set>

#include "assets.h"
#include "theme_data.h"

namespace assetgen {

namespace {

using nlohmann::json;

glm::vec3 RimColour(const json& game, int points) {
  const std::string key = "ring" + std::to_string(points);
  if (game.contains("materials") && game["materials"].contains(key)) {
    const json& c = game["materials"][key].value("color", json());
    if (c.is_array() && c.size() >= 3) return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>()};
  }
  return glm::vec3(1.0f);
}

// Bold numerals with a dark outline and a soft halo, so they read on every theme's board even
// seen at a slant from the far end of the lane.
Image PaintValueMark(int points, glm::vec3 rim, float aspect) {
  const int h = 96;
  const int w = std::clamp(static_cast<int>(std::lround(h * aspect)), 64, 512);
  Image img(w, h);
  const std::string text = std::to_string(points);
  const float size = std::min(h * 0.78f, w * 1.55f / static_cast<float>(text.size()));
  const glm::vec2 centre(w * 0.5f, h * 0.52f);
  // Halo: the numerals drawn thick and faint first.
  DrawOutlinedText(img, text, centre, size, glm::vec4(0.0f), glm::vec4(0.0f, 0.0f, 0.0f, 0.35f), size * 0.16f);
  const glm::vec3 face = glm::mix(rim, glm::vec3(1.0f), 0.45f);
  DrawOutlinedText(img, text, centre, size, glm::vec4(face, 1.0f), glm::vec4(glm::vec3(0.04f), 0.95f), size * 0.07f);
  return img;
}

// A soft ring of light, white so the lamp's colour tints it: bright at the rim's radius, fading
// inwards over the opening and outwards onto the board.
Image PaintLampGlow() {
  constexpr int n = 128;
  Image img(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float r = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - glm::vec2(n * 0.5f)) / (n * 0.5f);
      const float ring = std::exp(-std::pow((r - 0.7f) / 0.1f, 2.0f));
      const float halo = 0.35f * std::exp(-std::pow((r - 0.7f) / 0.22f, 2.0f));
      const float a = std::clamp(ring + halo, 0.0f, 1.0f) * (1.0f - SmoothStep(0.94f, 1.0f, r));
      img.at(x, y) = glm::vec4(1.0f, 1.0f, 1.0f, a);
    }
  return img;
}

}  // namespace

void AddBoardMarkAssets(AssetList& list, const std::filesystem::path& resourceRoot) {
  const json game = ReadDataFile(resourceRoot / "Scenes" / "Game.json");
  if (!game.is_object() || !game.contains("holeMarks")) return;
  const json& marks = game["holeMarks"];
  std::set<std::string> added;
  auto pointsOf = [&](const std::string& hole) {
    if (game.contains("holes"))
      for (const auto& h : game["holes"])
        if (h.value("name", "") == hole) return h.value("points", 0);
    return 0;
  };
  for (const auto& mark : marks.value("labels", json::array())) {
    const std::string path = mark.value("texture", "");
    if (path.empty() || !added.insert(path).second) continue;
    const int points = pointsOf(mark.value("hole", ""));
    const json& size = mark.value("size", json());
    const float aspect = size.is_array() && size.size() == 2 && size[1].get<float>() > 0.0f
                             ? size[0].get<float>() / size[1].get<float>()
                             : 1.6f;
    list.push_back({path, "Table marks", [points, rim = RimColour(game, points), aspect] {
                      return PaintValueMark(points, rim, aspect);
                    }});
  }
  if (marks.contains("lamp") && marks["lamp"].contains("texture"))
    list.push_back({marks["lamp"]["texture"].get<std::string>(), "Table marks", PaintLampGlow});
}

}  // namespace assetgen
