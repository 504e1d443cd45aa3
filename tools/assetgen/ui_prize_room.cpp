// The prize counter's parts: the cell plate and icon box (drawn light, so the cell's state colours
// tint them), the badges a cell shows, and the counter's awning strip. Same kit as the menus: ink
// outlines, bevelled faces, a gloss cap.

#include <cmath>

#include "assets.h"
#include "ui_art.h"
#include "ui_paint.h"

namespace assetgen {

namespace {

using namespace ui;

// A light rounded plate, tinted by the cell state.
Image CellPlate(int w, int h, float radius) {
  Image img(w, h);
  const glm::vec2 min(9, 8), max(w - 9.0f, h - 12.0f);
  Face face;
  face.top = Hex(0xffffff);
  face.bottom = Hex(0xd8d8e0);
  face.rimTop = Hex(0xffffff);
  face.rimBottom = Hex(0xb8b8c8);
  face.gloss = 0.25f;
  face.shadow = 0.45f;
  PaintBody(img, min, max, [&](glm::vec2 p) { return SdBox(p, min, max, radius); }, face);
  BleedEdges(img);
  return img;
}

Image IconBox() {
  Image img = CellPlate(132, 132, 22);
  // A recessed well so the picture sits in the box.
  const glm::vec2 min(16, 16), max(116, 114);
  PaintShape(img, min, max, [&](glm::vec2 p) { return SdBox(p, min, max, 14); },
             [&](glm::vec2 p, float) { return glm::vec4(Hex(0xeeeeF4) * (0.9f + 0.1f * (p.y - min.y) / 98.0f), 1.0f); });
  return img;
}

Image Lock() {
  Image img(64, 64);
  FillRing(img, {32, 26}, 12, 5, glm::vec4(kInk, 1));
  FillRing(img, {32, 26}, 11, 3, glm::vec4(Hex(0xd8d8e0), 1));
  const glm::vec2 min(14, 28), max(50, 54);
  Face face;
  face.top = kGoldLight;
  face.bottom = kGoldDark;
  face.rimTop = Hex(0xfff3c0);
  face.rimBottom = Hex(0x6a4008);
  face.shadow = 0.4f;
  PaintBody(img, min, max, [&](glm::vec2 p) { return SdBox(p, min, max, 6); }, face);
  FillCircle(img, {32, 40}, 4.5f, glm::vec4(kInk, 1));
  FillRect(img, {30, 40}, {34, 50}, glm::vec4(kInk, 1));
  BleedEdges(img);
  return img;
}

// "Games played" badge: a gold medal with a controller-like pair of dots and a bar.
Image GamesBadge() {
  Image img(72, 72);
  Face face;
  face.top = kGoldLight;
  face.bottom = kGoldDark;
  face.rimTop = Hex(0xfff3c0);
  face.rimBottom = Hex(0x6a4008);
  PaintBody(img, {9, 8}, {63, 62}, [](glm::vec2 p) { return SdCircle(p, {36, 35}, 27); }, face);
  DrawText(img, "GP", {36, 37}, 26, glm::vec4(kInk, 1), Font::Bold);
  BleedEdges(img);
  return img;
}

Image Check() {
  Image img(72, 72);
  Face face;
  face.top = Hex(0x9dff6a);
  face.bottom = Hex(0x2f9a2a);
  face.rimTop = Hex(0xd8ffc0);
  face.rimBottom = Hex(0x1a5a10);
  PaintBody(img, {9, 8}, {63, 62}, [](glm::vec2 p) { return SdCircle(p, {36, 35}, 27); }, face);
  StrokeLine(img, {22, 37}, {32, 48}, 7, glm::vec4(1, 1, 1, 1));
  StrokeLine(img, {32, 48}, {51, 25}, 7, glm::vec4(1, 1, 1, 1));
  BleedEdges(img);
  return img;
}

// The striped awning over the counter.
Image Awning() {
  constexpr int kW = 640, kH = 84;
  Image img(kW, kH);
  for (int x = 0; x < kW; ++x) {
    const int stripe = (x / 40) % 2;
    const glm::vec3 c = stripe ? Hex(0xff3cac) : Hex(0xfff4e0);
    const float wave = 62 + 12 * std::abs(std::sin((x % 40) / 40.0f * kPi));
    for (int y = 0; y < kH; ++y) {
      if (y > wave) continue;
      const float shade = 0.8f + 0.2f * (1.0f - y / wave);
      img.at(x, y) = glm::vec4(c * shade, 1);
    }
  }
  FillRect(img, {0, 0}, {kW, 8}, glm::vec4(kGoldDark, 1));
  BleedEdges(img);
  return img;
}

}  // namespace

void AddPrizeRoomAssets(AssetList& list, const std::filesystem::path&) {
  const std::string dir = "UI/Common/Sprites/";
  list.push_back({dir + "PrizeCell", "UI prize room", [] { return CellPlate(600, 150, 24); }});
  list.push_back({dir + "PrizeIconBox", "UI prize room", IconBox});
  list.push_back({dir + "PrizeLock", "UI prize room", Lock});
  list.push_back({dir + "PrizeGamesBadge", "UI prize room", GamesBadge});
  list.push_back({dir + "PrizeSelected", "UI prize room", Check});
  list.push_back({dir + "PrizeAwning", "UI prize room", Awning});
}

}  // namespace assetgen
