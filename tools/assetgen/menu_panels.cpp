// The pictures of the menu scene's own screens, its overlays and the game's dialogs, in the kit's
// look: the title screen's moving light (beams, a glow behind the logo), the round icon buttons of
// the main menu's bottom bar, the bar itself, the dialog box and the ticket plate of the currency
// bar. The shared kit (buttons, window panel, logo, background) is in ui_kit.cpp and ui_screens.cpp.

#include <cmath>

#include "assets.h"
#include "ui_art.h"
#include "ui_paint.h"

namespace assetgen {

namespace {

using namespace ui;

// A vertical shaft of light, brightest along its middle, fading out toward both ends; white, so
// the panel tints it.
Image Beam() {
  constexpr int w = 200, h = 960;
  Image img(w, h, glm::vec4(1, 1, 1, 0));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Sampling at pixel centres keeps u between -0.995 and 0.995 over the 200 columns, and v
      // strictly between 0 and 1.
      const float u = (x + 0.5f) / w * 2.0f - 1.0f, v = (y + 0.5f) / h;
      // Full on the middle column and close to zero at the sides; halfway out, u = 0.5 gives 0.75
      // to the power 2.2, about 0.53. The max keeps the base from going negative, where a
      // fractional power is NaN.
      const float across = std::pow(std::max(0.0f, 1.0f - u * u), 2.2f);
      // Rises over the first 15% of the height, holds until 55%, then fades to nothing at the
      // bottom, so neither end shows a cut edge.
      const float along = SmoothStep(0.0f, 0.15f, v) * (1.0f - SmoothStep(0.55f, 1.0f, v));
      img.at(x, y) = glm::vec4(1, 1, 1, 0.55f * across * along);
    }
  return img;
}

// A round soft glow, white.
Image Glow() {
  constexpr int s = 256;
  Image img(s, s, glm::vec4(1, 1, 1, 0));
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      // Distance from the centre in units of the half size: 1 at the middle of a side, about 1.41
      // in the corners.
      const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - glm::vec2(s * 0.5f)) / (s * 0.5f);
      // The clamp must come before the squaring: in a corner 1 - 1.41 would square to about 0.17
      // and light the corner up again.
      img.at(x, y) = glm::vec4(1, 1, 1, std::pow(Clamp01(1.0f - d), 2.0f));
    }
  return img;
}

// Each value picks both the face colours and the sign in IconButton; a new one needs its own case
// there, or the button comes out without a sign.
enum class Icon { SoundOn, SoundOff, Info, Rate, Games };

// All measures are fractions of r around the centre c, with y growing downward, so the sign scales
// with the button.
void Speaker(Image& img, glm::vec2 c, float r, bool on) {
  const glm::vec3 white = Hex(0xffffff), shade = Hex(0xe4d8f4);
  auto body = [&](glm::vec2 p) {
    const float box = SdBox(p, c + glm::vec2(-0.62f, -0.2f) * r, c + glm::vec2(-0.28f, 0.2f) * r, 0.04f * r);
    // The cone starts at -0.34 while the box ends at -0.28; this overlap lets the min join them
    // into one shape without a seam.
    const float cone = SdPolygon(p, {c + glm::vec2(-0.34f, -0.2f) * r, c + glm::vec2(0.06f, -0.55f) * r,
                                     c + glm::vec2(0.06f, 0.55f) * r, c + glm::vec2(-0.34f, 0.2f) * r});
    return std::min(box, cone);
  };
  // An ink copy of the shape, moved 2 pixels down and grown by 1.5, goes in first; the bevelled
  // body then covers all but its rim, which sets the white sign off from the face.
  PaintShape(img, c - r, c + r, [&](glm::vec2 p) { return body(p - glm::vec2(0, 2)) - 1.5f; },
             [](glm::vec2, float) { return glm::vec4(kInk, 0.7f); });
  BevelShape(img, c - r, c + r, body, white, shade, 2.0f, 0.0f);
  if (on) {
    for (float k : {0.32f, 0.56f}) {
      auto wave = [&](glm::vec2 p) {
        const glm::vec2 d = p - (c + glm::vec2(0.02f, 0) * r);
        const float ring = std::abs(glm::length(d) - k * r) - 0.06f * r;
        // The max intersects the ring with a wedge opening to the right: only points with d.x
        // above 0.35 * |d.y| remain, which cuts the ring to an arc of about 70 degrees either side
        // of the axis.
        return std::max(ring, -d.x + std::abs(d.y) * 0.35f);
      };
      BevelShape(img, c - r, c + r, wave, white, shade, 1.5f, 0.0f);
    }
  } else {
    auto cross = [&](glm::vec2 p) {
      // The cross takes the place of the waves, right of the cone, and reaches about 0.69 r from
      // the centre, still within the sign's area.
      const glm::vec2 o = c + glm::vec2(0.42f, 0) * r;
      const float k = 0.2f * r, half = 0.065f * r;
      return std::min(SdSegment(p, o + glm::vec2(-k, -k), o + glm::vec2(k, k), half),
                      SdSegment(p, o + glm::vec2(k, -k), o + glm::vec2(-k, k), half));
    };
    BevelShape(img, c - r, c + r, cross, Hex(0xffd0d0), Hex(0xff7a7a), 1.5f, 0.0f);
  }
}

void InfoSign(Image& img, glm::vec2 c, float r) {
  // The dot ends at -0.29 r and the stem begins at -0.18 r, so a gap of 0.11 r keeps them apart.
  auto sign = [&](glm::vec2 p) {
    return std::min(SdCircle(p, c + glm::vec2(0, -0.42f) * r, 0.13f * r),
                    SdBox(p, c + glm::vec2(-0.11f, -0.18f) * r, c + glm::vec2(0.11f, 0.5f) * r, 0.05f * r));
  };
  PaintShape(img, c - r, c + r, [&](glm::vec2 p) { return sign(p - glm::vec2(0, 2)) - 1.5f; },
             [](glm::vec2, float) { return glm::vec4(kInk, 0.7f); });
  BevelShape(img, c - r, c + r, sign, Hex(0xffffff), Hex(0xe4d8f4), 2.0f, 0.0f);
}

void RateSign(Image& img, glm::vec2 c, float r) {
  const auto pts = StarPoints(c + glm::vec2(0, 0.04f) * r, 5, 0.6f * r, 0.26f * r);
  // Subtracting 0.04 r moves the outline outward, which also rounds the star's sharp points.
  auto star = [&](glm::vec2 p) { return SdPolygon(p, pts) - 0.04f * r; };
  PaintShape(img, c - r, c + r, [&](glm::vec2 p) { return star(p - glm::vec2(0, 2)) - 1.5f; },
             [](glm::vec2, float) { return glm::vec4(kInk, 0.7f); });
  BevelShape(img, c - r, c + r, star, Hex(0xfff4b0), Hex(0xe09a10), 2.5f, 0.3f);
}

// A game pad: the game-services window.
void PadSign(Image& img, glm::vec2 c, float r) {
  auto pad = [&](glm::vec2 p) {
    const float body = SdBox(p, c + glm::vec2(-0.62f, -0.26f) * r, c + glm::vec2(0.62f, 0.3f) * r, 0.26f * r);
    // The grips reach down to 0.54 r, below the body's edge at 0.3 r, and so give the pad its two
    // handles.
    const float grips = std::min(SdCircle(p, c + glm::vec2(-0.4f, 0.3f) * r, 0.24f * r),
                                 SdCircle(p, c + glm::vec2(0.4f, 0.3f) * r, 0.24f * r));
    return std::min(body, grips);
  };
  PaintShape(img, c - r, c + r, [&](glm::vec2 p) { return pad(p - glm::vec2(0, 2)) - 1.5f; },
             [](glm::vec2, float) { return glm::vec4(kInk, 0.7f); });
  BevelShape(img, c - r, c + r, pad, Hex(0xffffff), Hex(0xd8ccf0), 2.0f, 0.0f);
  // The cross and the two buttons are flat fills laid over the finished bevel; painted earlier,
  // they would be covered by it.
  const glm::vec2 dpad = c + glm::vec2(-0.36f, 0.0f) * r;
  FillRect(img, dpad + glm::vec2(-0.15f, -0.05f) * r, dpad + glm::vec2(0.15f, 0.05f) * r, glm::vec4(kInk, 0.85f));
  FillRect(img, dpad + glm::vec2(-0.05f, -0.15f) * r, dpad + glm::vec2(0.05f, 0.15f) * r, glm::vec4(kInk, 0.85f));
  FillCircle(img, c + glm::vec2(0.3f, -0.06f) * r, 0.07f * r, glm::vec4(kMagenta, 1.0f));
  FillCircle(img, c + glm::vec2(0.46f, 0.08f) * r, 0.07f * r, glm::vec4(kCyan, 1.0f));
}

// A round button of the bottom bar with its sign.
Image IconButton(Icon icon) {
  constexpr int size = 104;
  Image img(size, size, glm::vec4(1, 1, 1, 0));
  // With r = 44 the circle spans 5 to 93 vertically, leaving 5 pixels free above and 11 below.
  const glm::vec2 c(size * 0.5f, size * 0.5f - 3.0f);
  const float r = size * 0.5f - 8.0f;
  auto sdf = [&](glm::vec2 p) { return SdCircle(p, c, r); };
  Face f{Hex(0xa65aff), Hex(0x3a0e8a), kGoldLight, kGoldDark};
  if (icon == Icon::Rate) f = {Hex(0xff7ad2), Hex(0xa8107a), kGoldLight, kGoldDark};
  if (icon == Icon::SoundOff) f = {Hex(0x8a7aa8), Hex(0x2a2040), Hex(0xd8d0e8), Hex(0x4a4060)};
  // Set after the colour choices above, since those replace the whole Face and would reset the rim
  // and gloss.
  f.rim = 4.5f;
  f.gloss = 0.0f;
  PaintBody(img, c - r, c + r, sdf, f);
  // The signs get the radius left inside the outline and rim, so they don't run over the gold.
  const float inner = r - f.outline - f.rim;
  switch (icon) {
    case Icon::SoundOn: Speaker(img, c, inner, true); break;
    case Icon::SoundOff: Speaker(img, c, inner, false); break;
    case Icon::Info: InfoSign(img, c, inner); break;
    case Icon::Rate: RateSign(img, c, inner); break;
    case Icon::Games: PadSign(img, c, inner); break;
  }
  // Painted after the sign so that the highlight lies over both face and sign, like glass; it
  // starts 1.5 pixels inside the rim.
  GlossCap(img, c - r, c + r, sdf, f.outline + f.rim + 1.5f, 0.35f, 0.45f);
  BleedEdges(img);
  return img;
}

// The strip under the bottom buttons: a deep purple plate with a gold top edge and a neon line.
Image BottomBar() {
  constexpr int w = 640, h = 150;
  Image img(w, h, glm::vec4(1, 1, 1, 0));
  // The plate runs 40 pixels past the left, right and bottom of the image, as far as its corner
  // radius, so the rounded corners fall outside and only a straight top edge shows at y = 10.
  const glm::vec2 min(-40, 10), max(w + 40.0f, h + 40.0f);
  auto sdf = [&](glm::vec2 p) { return SdBox(p, min, max, 40); };
  PaintBody(img, min, max, sdf, {kPurple, kPurpleDeep, kGoldLight, kGoldDark, 3.0f, 3.0f, 0.0f, 0.0f, 0.5f});
  // Adding 10 to the distance moves the contour 10 pixels inward, so the line runs at y = 20; its
  // other sides lie outside the image.
  NeonLine(img, min, max, [&](glm::vec2 p) { return sdf(p) + 10.0f; }, kMagenta, 0.6f, 5.0f, 0.7f);
  return img;
}

// A window for dialogs and overlays at its own size (the kit's panel is one fixed size).
Image Box(int w, int h) {
  Image img(w, h, glm::vec4(1, 1, 1, 0));
  // Margins, corner radius and line widths are in pixels, not fractions, so the frame looks the
  // same at either size.
  const glm::vec2 min(8, 6), max(w - 8.0f, h - 10.0f);
  auto sdf = [&](glm::vec2 p) { return SdBox(p, min, max, 30); };
  PaintBody(img, min, max, sdf, {Hex(0x4a1a8a), Hex(0x1c0840), kGoldLight, kGoldDark, 5.0f, 3.0f, 0.0f, 0.0f, 0.6f});
  NeonLine(img, min, max, [&](glm::vec2 p) { return sdf(p) + 14.0f; }, kCyan, 0.6f, 5.0f, 0.55f);
  GlossCap(img, min, max, [&](glm::vec2 p) { return sdf(p) + 8.0f; }, 0.0f, 0.08f, 0.3f);
  BleedEdges(img);
  return img;
}

// The currency bar's plate, with room on its left for the ticket.
Image TicketPlate() {
  constexpr int w = 300, h = 80;
  Image img(w, h, glm::vec4(1, 1, 1, 0));
  const glm::vec2 min(6, 4), max(w - 6.0f, h - 10.0f);
  // Half the height as corner radius, 66 / 2 = 33, makes the ends full half circles.
  auto sdf = [&](glm::vec2 p) { return SdBox(p, min, max, (max.y - min.y) * 0.5f); };
  PaintBody(img, min, max, sdf, {kPurple, kPurpleDeep, kGoldLight, kGoldDark, 3.0f, 2.5f, 0.0f, 0.0f, 0.55f});
  NeonLine(img, min, max, [&](glm::vec2 p) { return sdf(p) + 7.5f; }, kYellow, 0.6f, 3.5f, 0.6f);
  BleedEdges(img);
  return img;
}

}  // namespace

// Only queues the recipes; each picture is painted when its function is called. The path goes
// unused because everything here is computed.
void AddMenuAssets(AssetList& list, const std::filesystem::path&) {
  const std::string dir = "UI/Common/Sprites/";
  // The captures by reference are fine because add is used only inside this function; the stored
  // functions hold none of its locals.
  auto add = [&](const char* name, std::function<Image()> make) { list.push_back({dir + name, "UI menus", std::move(make)}); };
  add("MenuBeam", Beam);
  add("MenuGlow", Glow);
  add("ButtonPlay", [] { return PillButton(420, 132, ButtonColour::Green); });
  add("ButtonPrizes", [] { return PillButton(340, 104, ButtonColour::Gold); });
  add("IconSoundOn", [] { return IconButton(Icon::SoundOn); });
  add("IconSoundOff", [] { return IconButton(Icon::SoundOff); });
  add("IconInfo", [] { return IconButton(Icon::Info); });
  add("IconRate", [] { return IconButton(Icon::Rate); });
  add("IconGames", [] { return IconButton(Icon::Games); });
  add("BottomBar", BottomBar);
  add("DialogBox", [] { return Box(540, 380); });
  add("OverlayBox", [] { return Box(540, 620); });
  add("TicketPlate", TicketPlate);
}

}  // namespace assetgen
