// The in-game menus' pictures in the kit's look: the round buttons of the pause, games-played and
// game-over panels, the boxes their figures sit in, and the rules and dividers.

#include <cmath>
#include <vector>

#include "assets.h"
#include "theme_parts.h"
#include "ui_art.h"
#include "ui_paint.h"

namespace assetgen {

namespace {

using namespace ui;

// A white sign with an ink shadow under it, the way the kit's own signs sit on their buttons.
template <class Sdf>
void Sign(Image& img, glm::vec2 c, float r, Sdf&& sdf) {
  PaintShape(img, c - r, c + r, [&](glm::vec2 p) { return sdf(p - glm::vec2(0, 2.0f)) - 1.5f; },
             [](glm::vec2, float) { return glm::vec4(kInk, 0.7f); });
  BevelShape(img, c - r, c + r, sdf, Hex(0xffffff), Hex(0xe4d8f4), 2.0f, 0.0f);
}

void HomeSign(Image& img, glm::vec2 c, float r) {
  auto at = [&](float x, float y) { return c + glm::vec2(x, y) * r; };
  const std::vector<glm::vec2> roof{at(-0.62f, -0.02f), at(0.0f, -0.6f), at(0.62f, -0.02f)};
  Sign(img, c, r, [&](glm::vec2 p) {
    float d = SdPolygon(p, roof);
    d = std::min(d, SdBox(p, at(-0.42f, -0.06f), at(0.42f, 0.5f), 0.05f * r));
    return std::max(d, -SdBox(p, at(-0.13f, 0.14f), at(0.13f, 0.52f), 0.04f * r));
  });
}

void RestartSign(Image& img, glm::vec2 c, float r) {
  const float ring = 0.44f * r, half = 0.1f * r;
  const float pi = 3.14159265f;
  // Three quarters of a ring, open at the top right, with the arrow head at its open end.
  auto arc = [&](glm::vec2 p) {
    const glm::vec2 d = p - c;
    const float a = std::atan2(d.y, d.x);
    const float ringD = std::abs(glm::length(d) - ring) - half;
    return (a > -pi * 0.5f && a < 0.0f) ? std::max(ringD, 0.6f * r * std::min(-a, a + pi * 0.5f) - half) : ringD;
  };
  const glm::vec2 tip = c + glm::vec2(0.0f, -ring);
  const std::vector<glm::vec2> head{tip + glm::vec2(-0.06f * r, -0.26f * r), tip + glm::vec2(0.3f * r, 0.0f),
                                    tip + glm::vec2(-0.06f * r, 0.26f * r)};
  Sign(img, c, r, [&](glm::vec2 p) { return std::min(arc(p), SdPolygon(p, head)); });
}

void VideoSign(Image& img, glm::vec2 c, float r) {
  auto at = [&](float x, float y) { return c + glm::vec2(x, y) * r; };
  const std::vector<glm::vec2> lens{at(0.22f, -0.06f), at(0.56f, -0.28f), at(0.56f, 0.28f), at(0.22f, 0.06f)};
  Sign(img, c, r, [&](glm::vec2 p) {
    return std::min(SdBox(p, at(-0.56f, -0.3f), at(0.2f, 0.3f), 0.08f * r), SdPolygon(p, lens));
  });
}

void SocialSign(Image& img, glm::vec2 c, float r) {
  auto at = [&](float x, float y) { return c + glm::vec2(x, y) * r; };
  // A speech bubble with a heart cut into it.
  const std::vector<glm::vec2> tail{at(-0.3f, 0.2f), at(-0.04f, 0.24f), at(-0.4f, 0.56f)};
  Sign(img, c, r, [&](glm::vec2 p) {
    float d = std::min(SdEllipse(p, at(0, -0.06f), glm::vec2(0.6f, 0.42f) * r), SdPolygon(p, tail));
    const float heart = std::min(std::min(SdCircle(p, at(-0.12f, -0.12f), 0.14f * r), SdCircle(p, at(0.12f, -0.12f), 0.14f * r)),
                                 SdPolygon(p, {at(-0.25f, -0.06f), at(0.25f, -0.06f), at(0.0f, 0.2f)}));
    return std::max(d, -heart);
  });
}

void BoardSign(Image& img, glm::vec2 c, float r) {
  auto at = [&](float x, float y) { return c + glm::vec2(x, y) * r; };
  // The leaderboard's podium: three steps, the winner's in the middle.
  Sign(img, c, r, [&](glm::vec2 p) {
    float d = SdBox(p, at(-0.2f, -0.44f), at(0.2f, 0.44f), 0.04f * r);
    d = std::min(d, SdBox(p, at(-0.58f, -0.1f), at(-0.22f, 0.44f), 0.04f * r));
    return std::min(d, SdBox(p, at(0.22f, 0.08f), at(0.58f, 0.44f), 0.04f * r));
  });
}

Face Colours(glm::vec3 top, glm::vec3 bottom) { return {top, bottom, kGoldLight, kGoldDark}; }

// The dark recess a figure sits in, with a cyan neon edge.
Image DataBox(int w, int h) {
  Image img(w, h, glm::vec4(1, 1, 1, 0));
  const glm::vec2 min(6, 5), max(w - 6.0f, h - 9.0f);
  auto sdf = [&](glm::vec2 p) { return SdBox(p, min, max, std::min(18.0f, (max.y - min.y) * 0.4f)); };
  PaintBody(img, min, max, sdf, {Hex(0x12042a), Hex(0x2a0e56), kGoldLight, kGoldDark, 2.0f, 2.0f, 0.0f, 0.0f, 0.45f});
  PaintShape(img, min, max, [&](glm::vec2 p) { return sdf(p) + 4.0f; },
             [&](glm::vec2 p, float) { return glm::vec4(0, 0, 0, 0.5f * (1.0f - Clamp01((p.y - min.y - 4.0f) / 12.0f))); });
  NeonLine(img, min, max, [&](glm::vec2 p) { return sdf(p) + 7.0f; }, kCyan, 0.5f, 3.0f, 0.7f);
  BleedEdges(img);
  return img;
}

// A gold rule with a bright middle, fading out at both ends.
Image Rule(int w, int h, bool vertical) {
  Image img(w, h, glm::vec4(1, 1, 1, 0));
  const float length = vertical ? float(h) : float(w), across = vertical ? float(w) : float(h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float along = (vertical ? y + 0.5f : x + 0.5f) / length;
      const float off = std::abs((vertical ? x + 0.5f : y + 0.5f) - across * 0.5f) / (across * 0.5f);
      const float fade = Clamp01(std::sin(along * 3.14159265f) * 1.6f);
      const glm::vec3 c = glm::mix(kGoldLight, Hex(0xfff8d8), 1.0f - off);
      img.at(x, y) = glm::vec4(c, fade * Clamp01((1.0f - off) * 2.2f - 0.3f));
    }
  return img;
}

}  // namespace

void AddHubPanelAssets(AssetList& list, const std::filesystem::path&) {
  const std::string dir = "UI/Common/Sprites/";
  auto add = [&](const char* name, std::function<Image()> make) { list.push_back({dir + name, "UI hub", std::move(make)}); };
  add("ButtonHome", [] { return RoundButtonWith(112, Colours(Hex(0xc46aff), Hex(0x4a12a0)), HomeSign); });
  add("ButtonRestart", [] { return RoundButtonWith(112, Colours(Hex(0x8aff5a), Hex(0x138a2a)), RestartSign); });
  add("ButtonVideo", [] { return RoundButtonWith(112, Colours(Hex(0xffe88a), Hex(0xe0840e)), VideoSign); });
  add("ButtonSocial", [] { return RoundButtonWith(96, Colours(Hex(0x6ab4ff), Hex(0x1a3aa0)), SocialSign); });
  add("ButtonBoards", [] { return RoundButtonWith(96, Colours(Hex(0xff7ad2), Hex(0xa8107a)), BoardSign); });
  add("DataBox", [] { return DataBox(240, 64); });
  add("RuleHorizontal", [] { return Rule(400, 8, false); });
  add("RuleVertical", [] { return Rule(8, 96, true); });
}

}  // namespace assetgen
