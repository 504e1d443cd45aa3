// The house ads: a banner strip and a full-screen poster for each title the game promotes. The
// titles are the studio's own, so each gets a look of its own (a palette, a motif and a line of
// copy) rather than the menus' kit; the banner and the poster of one title share them.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "assets.h"
#include "ui_art.h"
#include "ui_paint.h"

namespace assetgen {

namespace {

using namespace ui;

// Each title is one row of data: copy, four colours, a motif painter and a noise seed. Banner and
// Poster both read such a row and paint back to front, from gradient through motif and lettering
// to the button. A motif painter scales its shapes from the centre and radius it is given, so one
// function serves the 38-pixel banner and the 150-pixel poster. AddHouseAdAssets paints nothing
// itself: it queues closures that hold a pointer to a row, so the table has to outlive the asset
// list. Rows and output paths are paired by index.
struct Title {
  std::string name, tagline;
  glm::vec3 skyTop, skyBottom, accent, ink;
  // Paints the title's motif centred on `c`, `r` pixels in radius.
  std::function<void(Image&, glm::vec2 c, float r)> motif;
  // Varies the gradient's noise, so the two titles that share the Pins motif (37 and 41) still
  // differ in background grain.
  std::uint32_t seed;
};

// The noise scales the blended colour: an n of 0.5 brightens it by 6 percent, and the clamp keeps
// the result within 0 to 1. The lambda takes no account of what is already in the image and
// returns full opacity, so this has to be the first step of a picture.
void Gradient(Image& img, glm::vec3 top, glm::vec3 bottom, std::uint32_t seed) {
  img.Shade([&](float u, float v) {
    const float n = Fbm(u * 6, v * 6, seed, 4) - 0.5f;
    return glm::vec4(glm::clamp(glm::mix(top, bottom, v) * (1.0f + 0.12f * n), 0.0f, 1.0f), 1.0f);
  });
}

// Kelvar: a six-armed ice crystal over snow peaks.
void IceCrystal(Image& img, glm::vec2 c, float r) {
  SoftSpot(img, c, r * 1.3f, Hex(0xbff6ff), 0.55f);
  // Arms stand 60 degrees apart. Twigs branch at 45 degrees from 45 and 70 percent of the way out;
  // the outer pair reaches 0.7r + 0.28r * cos 45, about 0.9r, and so stays short of the arm's tip.
  for (int k = 0; k < 6; ++k) {
    const float a = k * kPi / 3.0f;
    const glm::vec2 d(std::cos(a), std::sin(a));
    StrokeLine(img, c, c + d * r, r * 0.12f, glm::vec4(Hex(0xeafcff), 1));
    for (float t : {0.45f, 0.7f}) {
      const glm::vec2 p = c + d * r * t;
      for (float s : {-1.0f, 1.0f}) {
        const float b = a + s * kPi / 4.0f;
        StrokeLine(img, p, p + glm::vec2(std::cos(b), std::sin(b)) * r * 0.28f, r * 0.07f, glm::vec4(Hex(0xd4f6ff), 1));
      }
    }
  }
  // Drawn last to cover the spot where the six strokes cross.
  FillCircle(img, c, r * 0.16f, glm::vec4(Hex(0xffffff), 1));
}

// Ombrik: a lantern's warm light and the long shadow it throws.
void Lantern(Image& img, glm::vec2 c, float r) {
  SoftSpot(img, c, r * 1.6f, Hex(0xffb347), 0.6f);
  // The shadow widens from 0.25r to 1.6r either side. On the banner (centre y 50, r 38) its lower
  // edge lands at y = 103, just past the 100-pixel strip, so the shadow runs off the picture.
  FillPolygon(img, {c + glm::vec2(-r * 0.25f, r * 0.55f), c + glm::vec2(r * 0.25f, r * 0.55f), c + glm::vec2(r * 1.6f, r * 1.4f),
                    c + glm::vec2(-r * 1.6f, r * 1.4f)},
              glm::vec4(Hex(0x12041f), 0.55f));
  // The dark body goes down before the lit pane, whose smaller size leaves a frame of about 0.12r
  // showing round it.
  FillRect(img, c + glm::vec2(-r * 0.42f, -r * 0.55f), c + glm::vec2(r * 0.42f, r * 0.55f), glm::vec4(Hex(0x2a0c3a), 1), r * 0.12f);
  FillRect(img, c + glm::vec2(-r * 0.3f, -r * 0.42f), c + glm::vec2(r * 0.3f, r * 0.42f), glm::vec4(Hex(0xffd27a), 1), r * 0.08f);
  FillCircle(img, c, r * 0.18f, glm::vec4(Hex(0xfff4d0), 1));
  FillRect(img, c + glm::vec2(-r * 0.5f, -r * 0.7f), c + glm::vec2(r * 0.5f, -r * 0.55f), glm::vec4(Hex(0x2a0c3a), 1), r * 0.05f);
  // The ring's lowest point is 0.66r above the centre, below the cap's top edge at 0.7r, so the
  // handle meets the cap without a gap.
  FillRing(img, c + glm::vec2(0, -r * 0.82f), r * 0.16f, r * 0.06f, glm::vec4(Hex(0x2a0c3a), 1));
}

// Rolvex Bowling: three pins and a ball rolling at them.
void Pins(Image& img, glm::vec2 c, float r) {
  SoftSpot(img, c, r * 1.4f, Hex(0xffe6a8), 0.45f);
  // Draws one pin of scale s about p, with y growing downward. The neck spans -0.5s to -0.2s,
  // overlapping the head (down to -0.42s) and the belly (up from -0.24s), which makes the three
  // shapes read as one.
  auto pin = [&](glm::vec2 p, float s) {
    FillCircle(img, p + glm::vec2(0, -s * 0.62f), s * 0.2f, glm::vec4(Hex(0xfdfbf4), 1));
    FillRect(img, p + glm::vec2(-s * 0.1f, -s * 0.5f), p + glm::vec2(s * 0.1f, -s * 0.2f), glm::vec4(Hex(0xfdfbf4), 1));
    // The box has to enclose the ellipse, which reaches 0.3s sideways and from -0.24s to 0.68s in
    // height; enlarge both together.
    PaintShape(img, p - glm::vec2(s * 0.4f, s * 0.3f), p + glm::vec2(s * 0.4f, s * 0.7f),
               [&](glm::vec2 q) { return SdEllipse(q, p + glm::vec2(0, s * 0.22f), {s * 0.3f, s * 0.46f}); },
               [](glm::vec2, float) { return glm::vec4(Hex(0xfdfbf4), 1); });
    FillRect(img, p + glm::vec2(-s * 0.14f, -s * 0.34f), p + glm::vec2(s * 0.14f, -s * 0.27f), glm::vec4(Hex(0xd9263a), 1));
    FillRect(img, p + glm::vec2(-s * 0.17f, -s * 0.22f), p + glm::vec2(s * 0.17f, -s * 0.15f), glm::vec4(Hex(0xd9263a), 1));
  };
  pin(c + glm::vec2(-r * 0.45f, -r * 0.05f), r * 0.8f);
  pin(c + glm::vec2(r * 0.45f, -r * 0.05f), r * 0.8f);
  pin(c + glm::vec2(0, -r * 0.2f), r * 0.9f);
  // The ball follows the pins because it overlaps the foot of the left one and has to sit in
  // front.
  const glm::vec2 ball = c + glm::vec2(-r * 0.55f, r * 0.62f);
  FillCircle(img, ball, r * 0.36f, glm::vec4(Hex(0x2b2f8f), 1));
  SoftSpot(img, ball + glm::vec2(-r * 0.12f, -r * 0.12f), r * 0.2f, Hex(0x9aa6ff), 0.7f);
  // Hole offsets are fractions of r, not of the ball's own radius. The farthest hole ends about
  // 0.22r from the ball's centre, well inside its 0.36r.
  for (glm::vec2 h : {glm::vec2(0.05f, -0.12f), glm::vec2(0.16f, -0.04f), glm::vec2(0.08f, 0.06f)})
    FillCircle(img, ball + h * r, r * 0.05f, glm::vec4(Hex(0x0c0e33), 1));
}

// Pexora: a cut gem glinting over jungle leaves.
void Gem(Image& img, glm::vec2 c, float r) {
  // Five leaves fan out below the gem. The angles run from -162 to -18 degrees, and the flattened
  // sine puts the tips on a shallow arc: k = 2 ends straight down at 1.04r, the outer two at about
  // 1.24r sideways and 0.86r down.
  for (int k = 0; k < 5; ++k) {
    const float a = -kPi * 0.9f + k * kPi * 0.2f;
    const glm::vec2 tip = c + glm::vec2(std::cos(a), -std::sin(a) * 0.2f + 0.6f) * r * 1.3f;
    // A tip can lie left or right of c, hence the component-wise min and max. The 0.3r margin
    // leaves room for the stroke's thickness.
    PaintShape(img, glm::min(c, tip) - r * 0.3f, glm::max(c, tip) + r * 0.3f,
               [&](glm::vec2 q) { return SdSegment(q, c + glm::vec2(0, r * 0.5f), tip, r * 0.16f); },
               [](glm::vec2, float) { return glm::vec4(Hex(0x1f7a3a), 1); });
  }
  SoftSpot(img, c, r * 1.2f, Hex(0x9dffd8), 0.5f);
  // The outline and the facets share these corner points, so their edges coincide; move a corner
  // here rather than in one polygon.
  const glm::vec2 top[] = {c + glm::vec2(-r * 0.7f, -r * 0.2f), c + glm::vec2(-r * 0.35f, -r * 0.6f),
                           c + glm::vec2(r * 0.35f, -r * 0.6f), c + glm::vec2(r * 0.7f, -r * 0.2f)};
  const glm::vec2 bottom = c + glm::vec2(0, r * 0.8f);
  // The full outline is the base coat. The facets painted over it leave its colour showing in the
  // middle, between 0.2r left and right of centre.
  FillPolygon(img, {top[0], top[1], top[2], top[3], bottom}, glm::vec4(Hex(0x19c6a0), 1));
  FillPolygon(img, {top[1], top[2], c + glm::vec2(0, -r * 0.2f)}, glm::vec4(Hex(0x8ff5de), 1));
  FillPolygon(img, {top[0], c + glm::vec2(-r * 0.2f, -r * 0.2f), bottom}, glm::vec4(Hex(0x0f8f79), 1));
  FillPolygon(img, {top[3], c + glm::vec2(r * 0.2f, -r * 0.2f), bottom}, glm::vec4(Hex(0x13a98c), 1));
  Sparkle(img, c + glm::vec2(r * 0.35f, -r * 0.45f), r * 0.3f, Hex(0xffffff));
}

// Built on the first call and kept until the program ends, which is what lets the asset closures
// hold pointers to its rows.
const std::vector<Title>& Titles() {
  static const std::vector<Title> titles = {
      {"KELVAR", "Race the frozen north", Hex(0x0b2a6b), Hex(0x35b8e6), Hex(0xbff6ff), Hex(0x071a40), IceCrystal, 11},
      {"OMBRIK", "Bend the light. Solve the dark.", Hex(0x1a0630), Hex(0x6b2a7a), Hex(0xffb347), Hex(0x0e0318), Lantern, 23},
      {"ROLVEX BOWLING", "Roll. Strike. Repeat.", Hex(0x5a2408), Hex(0xd98a3a), Hex(0xffe6a8), Hex(0x2e1204), Pins, 37},
      {"ROLVEX ANNIVERSARY", "Roll for tickets. Win prizes.", Hex(0x12042a), Hex(0x6a1fa0), Hex(0xffe27a), Hex(0x1a0633),
       Pins, 41},
      {"PEXORA", "Dig deep for hidden gems", Hex(0x06331c), Hex(0x2f9a52), Hex(0x9dffd8), Hex(0x03190d), Gem, 53},
  };
  return titles;
}

Lettering TitleStyle(const Title& t, float size) {
  Lettering style;
  style.size = size;
  style.top = glm::vec3(1.0f);
  style.bottom = t.accent;
  style.outline = t.ink;
  style.outlineWidth = size * 0.08f;
  style.glow = t.accent;
  style.glowWidth = size * 0.18f;
  style.glowOpacity = 0.55f;
  return style;
}

Image Banner(const Title& t) {
  constexpr int kW = 640, kH = 100;
  Image img(kW, kH);
  Gradient(img, t.skyTop, t.skyBottom, t.seed);
  t.motif(img, {58, 50}, 38);
  Lettering style = TitleStyle(t, 40);
  // A width of 330 about x = 290 covers 125 to 455, clear of the motif's circle, which ends at 96,
  // and of the button, which starts at 492.
  style.size = FitTextSize(t.name, style.size, 330, style.outlineWidth);
  DrawLettering(img, t.name, {290, 38}, style);
  DrawText(img, t.tagline, {290, 76}, 18, glm::vec4(1, 1, 1, 0.92f), Font::Bold);
  // The green plate is inset by 4 pixels and its corner radius drops from 24 to 20 to match, which
  // keeps the dark border even round the ends.
  FillRect(img, {492, 26}, {626, 74}, glm::vec4(t.ink, 1), 24);
  FillRect(img, {496, 30}, {622, 70}, glm::vec4(Hex(0x7cff4f), 1), 20);
  DrawText(img, "PLAY FREE", {559, 50}, 20, glm::vec4(t.ink, 1), Font::Bold);
  FillRect(img, {0, 0}, {kW, 3}, glm::vec4(t.accent, 0.8f));
  FillRect(img, {0, kH - 3}, {kW, kH}, glm::vec4(t.ink, 0.9f));
  return img;
}

Image Poster(const Title& t) {
  constexpr int kW = 576, kH = 864;
  Image img(kW, kH);
  Gradient(img, t.skyTop, t.skyBottom, t.seed);
  // The rays share the motif's centre and go between gradient and motif, so they seem to come from
  // behind it.
  Rays(img, {kW * 0.5f, kH * 0.4f}, 12, t.accent, 0.12f, kH * 0.7f);
  t.motif(img, {kW * 0.5f, kH * 0.4f}, 150);
  Lettering style = TitleStyle(t, 84);
  // Leaves 30 pixels free at either side of the 576-pixel poster.
  style.size = FitTextSize(t.name, style.size, kW - 60, style.outlineWidth);
  DrawLettering(img, t.name, {kW * 0.5f, kH * 0.68f}, style);
  DrawOutlinedText(img, t.tagline, {kW * 0.5f, kH * 0.76f}, 28, glm::vec4(1, 1, 1, 1), glm::vec4(t.ink, 1), 3);
  FillRect(img, {kW * 0.5f - 170, kH * 0.84f}, {kW * 0.5f + 170, kH * 0.84f + 84}, glm::vec4(t.ink, 1), 42);
  FillRect(img, {kW * 0.5f - 164, kH * 0.84f + 6}, {kW * 0.5f + 164, kH * 0.84f + 78}, glm::vec4(Hex(0x7cff4f), 1), 36);
  DrawText(img, "TAP TO PLAY FREE", {kW * 0.5f, kH * 0.84f + 42}, 32, glm::vec4(t.ink, 1), Font::Bold);
  // Comes last so that it shades the finished picture, lettering and button included.
  Vignette(img, 0.35f);
  return img;
}

}  // namespace

// The resource root goes unnamed because the ads are built from the table above and read no data
// file.
void AddHouseAdAssets(AssetList& list, const std::filesystem::path&) {
  const auto& t = Titles();
  // Poster paths are the ones the house interstitial names; banner paths the ones its panel names.
  const std::pair<const Title*, std::string> posters[] = {
      {&t[0], "Ads/KLV_CrossPromo_Interstitial"},
      {&t[1], "Ads/OMB_CrossPromo_Interstitial_GooglePlay_Creative_v00001"},
      {&t[2], "Ads/RXB_CrossPromo_Interstitial"},
      {&t[3], "Ads/RXAE_CrossPromo_Interstitial"},
      {&t[4], "Ads/PXRA_CrossPromo_Interstitial_FP"}};
  // The index picks the row, so reordering Titles() would put one title's art under another's
  // path.
  const std::pair<const Title*, std::string> banners[] = {{&t[0], "Ads/KLV_CrossPromo_Banner"},
                                                          {&t[1], "Ads/OMB_CrossPromo_Banner"},
                                                          {&t[2], "Ads/RXB_CrossPromo_Banner"},
                                                          {&t[3], "Ads/RXAE_CrossPromo_Banner"},
                                                          {&t[4], "Ads/PXRA_CrossPromo_Banner"}};
  // The closure copies the pointer, and the entry copies the path, since both arrays vanish on
  // return. Entries are appended without a duplicate check, so paths have to be distinct.
  for (const auto& [title, path] : posters) list.push_back({path, "House ads", [title] { return Poster(*title); }});
  for (const auto& [title, path] : banners) list.push_back({path, "House ads", [title] { return Banner(*title); }});
}

}  // namespace assetgen
