// The program's icon for the desktop's menus and the window: the logo's gold "R" with its magenta
// glow on a purple badge with the kit's gold rim, and at the larger sizes a ball rolling out of
// it. Each size is painted at its own pixel size, so the small ones stay crisp.

#include <algorithm>

#include "assets.h"
#include "ui_art.h"
#include "ui_paint.h"

namespace assetgen {

namespace {

using namespace ui;

Image AppIcon(int n) {
  Image img(n, n, glm::vec4(1, 1, 1, 0));
  const float s = n / 256.0f;
  const float margin = std::max(1.0f, 14 * s);
  const glm::vec2 min(margin, margin), max(n - margin, n - margin);
  auto badge = [&](glm::vec2 p) { return SdBox(p, min, max, 52 * s); };
  const float line = std::max(1.0f, 5 * s);
  PaintBody(img, min, max, badge,
            {kPurpleLight, kPurpleDeep, kGoldLight, kGoldDark, line, std::max(0.75f, 3 * s), 6 * s, n >= 32 ? 0.25f : 0.0f,
             n >= 48 ? 0.45f : 0.0f});
  const glm::vec2 c(n * 0.5f, n * 0.5f);
  SoftSpot(img, c + glm::vec2(0, -8 * s), 96 * s, kMagenta, 0.55f, 1.6f);
  const float letter = 190 * s;
  DrawLettering(img, "R", c + glm::vec2(n >= 48 ? -12 * s : 0, -2 * s),
                {.size = letter, .top = Hex(0xfff6c8), .bottom = Hex(0xf0a818), .outline = Hex(0x3a0a4a),
                 .outlineWidth = std::max(1.0f, 9 * s), .glow = kMagenta, .glowWidth = n >= 32 ? 14 * s : 0.0f,
                 .glowOpacity = n >= 32 ? 0.85f : 0.0f});
  if (n >= 48) {
    const glm::vec2 ball(c.x + 68 * s, c.y + 66 * s);
    const float r = 34 * s;
    PaintShape(img, ball - r - line, ball + r + line, [&](glm::vec2 p) { return SdCircle(p, ball, r + line); },
               [&](glm::vec2, float) { return glm::vec4(kInk, 1.0f); });
    BevelShape(img, ball - r, ball + r, [&](glm::vec2 p) { return SdCircle(p, ball, r); }, Hex(0xffffff), Hex(0x9aa0c8),
               std::max(1.0f, 8 * s), 0.5f);
  }
  if (n >= 64) Sparkle(img, c + glm::vec2(-74 * s, -72 * s), 22 * s, kYellow);
  BleedEdges(img);
  return img;
}

}  // namespace

const std::vector<int>& AppIconSizes() {
  static const std::vector<int> sizes{16, 22, 24, 32, 48, 64, 128, 256, 512};
  return sizes;
}

void AddAppIconAssets(AssetList& list) {
  for (int n : AppIconSizes())
    list.push_back({"AppIcon/rolvex-" + std::to_string(n), "App icon", [n] { return AppIcon(n); }});
}

}  // namespace assetgen
