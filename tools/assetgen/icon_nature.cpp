// Nature prizes: frogs, leaves, balanced stones; and the diamond trophy.

#include <algorithm>
#include <cmath>

#include "icon_art.h"

namespace assetgen {

namespace {
// Painters here start from an empty 256 x 256 image and stack parts from back to front. A part is
// usually a Piece: a lambda draws its silhouette into a mask, and a colour and a PieceStyle give
// it surface and relief. Fine marks such as eyes, veins and facets are then drawn straight onto
// the art. AddNatureIcons only registers the painters by name, so painting waits until a design's
// paint function is called. Fixed seeds drive the variation between icons.
struct FrogLook {
  glm::vec3 body, belly, legs, iris;
  // Any other value, such as the green tree frog's 3, matches no branch in Frog and leaves the
  // skin in the plain body colour.
  int pattern;  // 0 plain with blotches, 1 black with yellow bands, 2 red with black dots
};

Image Frog(const FrogLook& look) {
  Image art(256, 256);
  const std::uint32_t seed = static_cast<std::uint32_t>(look.pattern * 17 + 3);
  PieceStyle skin = {.bevel = 14, .gloss = 0.55f, .shine = 22, .grain = 0.08f, .seed = seed};
  // Captures by value, so the function does not depend on Frog's locals. It is given pixel
  // positions, and the divisors below set the size of the markings in pixels.
  skin.color = [look, seed](glm::vec2 p) {
    glm::vec3 c = look.body;
    // Noise below 0.55 keeps the body colour and noise above 0.65 darkens it to 55 percent; the
    // span between is the blotch's soft edge.
    if (look.pattern == 0) c = Mix3(c, c * 0.55f, SmoothStep(0.55f, 0.65f, Fbm(p.x / 22, p.y / 22, seed, 3)));
    if (look.pattern == 1) {
      // The sine repeats about every 69 pixels down the body (11 * 2 pi), and the noise shifts its
      // phase so the bands waver.
      const float band = std::sin(p.y / 11.0f + Fbm(p.x / 30, p.y / 30, seed, 3) * 5.0f);
      c = Mix3(Hex(0x141414), look.body, SmoothStep(0.2f, 0.45f, band));
    }
    // A finer noise scale and a narrower threshold than the blotches use give small, crisp dots.
    if (look.pattern == 2) c = Mix3(c, Hex(0x141414), SmoothStep(0.62f, 0.66f, Fbm(p.x / 9, p.y / 9, seed, 2)));
    return c;
  };
  // Copied after the pattern is set, then cleared of it, so the legs take look.legs rather than
  // the body's markings.
  PieceStyle limbs = skin;
  limbs.color = nullptr;
  // Back legs folded at the sides, then the body, the head with its eye bumps, then front legs.
  Piece(art, [](Image& m) {
    FillPolygon(m, Ellipse({62, 178}, {46, 30}, -0.5f), kInk);
    FillPolygon(m, Ellipse({194, 178}, {46, 30}, 0.5f), kInk);
  }, look.legs, limbs);
  Piece(art, [](Image& m) {
    FillPolygon(m, Ellipse({128, 160}, {76, 62}), kInk);
    FillPolygon(m, Ellipse({128, 112}, {78, 46}), kInk);
    FillCircle(m, {86, 84}, 30, kInk);
    FillCircle(m, {170, 84}, 30, kInk);
  }, look.body, skin);
  Piece(art, [](Image& m) { FillPolygon(m, Ellipse({128, 178}, {44, 36}), kInk); }, look.belly, {.bevel = 12, .gloss = 0.3f});
  Piece(art, [](Image& m) {
    for (float s : {-1.0f, 1.0f}) {
      StrokeLine(m, {128 + s * 40, 170}, {128 + s * 58, 218}, 18, kInk);
      for (int t = -1; t <= 1; ++t) FillCircle(m, {128 + s * 58 + t * 12.0f, 224}, 8, kInk);
      // Back toes are drawn here with the front legs, so they lie over the body. The outer two sit
      // 4 pixels higher than the middle one, which curves the foot.
      for (int t = -1; t <= 1; ++t) FillCircle(m, {128 + s * 100 + t * 10.0f * s, 210 - std::abs(t) * 4.0f}, 7, kInk);
    }
  }, look.legs, limbs);
  // Centred on the eye bumps of radius 30, so an iris of 21 leaves a rim of skin. The glint is up
  // and to the left in both eyes, as from one light.
  for (float x : {86.0f, 170.0f}) {
    FillCircle(art, {x, 84}, 21, glm::vec4(look.iris, 1));
    FillPolygon(art, Ellipse({x, 85}, {13, 6}), Rgb(0x080808));
    FillCircle(art, {x - 7, 76}, 5, Rgb(0xffffff, 0.9f));
  }
  // The ends sit at y = 126 and the middle (i = 10) at 134; y grows downward, so the line is a
  // smile.
  std::vector<glm::vec2> mouth;
  for (int i = 0; i <= 20; ++i) mouth.push_back({78 + i * 5.0f, 126 + std::sin(i / 20.0f * kPi) * 8});
  for (std::size_t i = 1; i < mouth.size(); ++i) StrokeLine(art, mouth[i - 1], mouth[i], 3, Rgb(0x1a1a10, 0.7f));
  FillCircle(art, {116, 108}, 3, Rgb(0x1a1a10, 0.7f));
  FillCircle(art, {140, 108}, 3, Rgb(0x1a1a10, 0.7f));
  return art;
}

// A leaf outline from a radius function of the angle (0 = straight up from the stalk base).
Image Leaf(const std::function<float(float)>& radius, glm::vec2 base, glm::vec3 light, glm::vec3 dark, int veins) {
  Image art(256, 256);
  std::vector<glm::vec2> pts;
  // Walks the outline from -pi to pi, starting and ending at the stalk. Because y grows downward,
  // -cos puts angle 0 at the top.
  for (int i = 0; i <= 180; ++i) {
    const float a = -kPi + 2.0f * kPi * i / 180;
    const float r = radius(a);
    pts.push_back(base + glm::vec2(std::sin(a), -std::cos(a)) * r);
  }
  // The stalk is painted first so that the blade hides its upper end.
  Piece(art, [&](Image& m) { StrokeLine(m, base, base + glm::vec2(0, 40), 8, kInk); }, Hex(0x6a4a22), {.bevel = 4});
  PieceStyle style = {.bevel = 10, .gloss = 0.35f, .grain = 0.1f};
  const float top = base.y - radius(0.0f);
  // Shades from light at the tip to dark 20 pixels below the base. For the fig, radius(0) is 118
  // and the base is at 176, so the blend starts at y = 58.
  style.color = [=](glm::vec2 p) { return Mix3(light, dark, SmoothStep(top, base.y + 20, p.y) * 0.8f + 0.2f * Fbm(p.x / 20, p.y / 20, 7, 3)); };
  Piece(art, [&](Image& m) { FillPolygon(m, pts, kInk); }, light, style);
  for (int v = 0; v < veins; ++v) {
    // Five veins fall at -1.2, -0.6, 0, 0.6 and 1.2 radians. A single vein is handled apart
    // because veins - 1 would be a division by zero.
    const float a = veins == 1 ? 0.0f : -1.2f + 2.4f * v / (veins - 1);
    const float r = radius(a) * 0.85f;
    StrokeLine(art, base, base + glm::vec2(std::sin(a), -std::cos(a)) * r, v == veins / 2 ? 4.0f : 3.0f, glm::vec4(Mix3(light, glm::vec3(1), 0.5f), 0.7f));
  }
  return art;
}

Image ZenStones(int count, std::uint32_t seed) {
  Image art(256, 256);
  const glm::vec3 greys[5] = {Hex(0x6e6a66), Hex(0x9a948c), Hex(0x4a4c52), Hex(0xb8b0a2), Hex(0x7a6a5a)};
  // Sand ripples under the stack.
  Piece(art, [](Image& m) { FillPolygon(m, Ellipse({128, 222}, {112, 22}), kInk); }, Hex(0xe2d4b0), {.bevel = 6, .gloss = 0.05f, .grain = 0.2f});
  for (int r = 1; r <= 3; ++r) {
    const auto ring = Ellipse({128, 222}, {100.0f - r * 24, 18.0f - r * 4});
    for (std::size_t i = 0; i < ring.size(); ++i) StrokeLine(art, ring[i], ring[(i + 1) % ring.size()], 2, Rgb(0xb8a888, 0.8f));
  }
  // Tracks the top of the pile. A stone's centre goes 0.95h above it, and the top then rises by
  // 0.75h more, less than the stone's real height, so the next one sinks in a little. With three
  // stones the first centre is at 181.3 and the next at about 139.6. Five stones end some 7 pixels
  // below the image's top edge; a sixth would not fit.
  float y = 206;
  for (int i = 0; i < count; ++i) {
    const float w = 84.0f - i * (44.0f / count) + 10 * Hash01(i, 0, seed), h = 26.0f - i * (8.0f / count);
    const float x = 128 + (Hash01(i, 1, seed) - 0.5f) * 16;
    y -= h * 0.95f;
    // The seed also shifts the choice of grey: five stones with seed 3 take entries 3, 4, 0, 1, 2,
    // with no repeat.
    Piece(art, [&](Image& m) { FillPolygon(m, Ellipse({x, y}, {w, h}, (Hash01(i, 2, seed) - 0.5f) * 0.15f), kInk); },
         greys[(i + seed) % 5], {.bevel = 16, .gloss = 0.35f, .grain = 0.18f, .seed = seed + i});
    y -= h * 0.75f;
  }
  return art;
}

Image DiamondTrophy() {
  Image art(256, 256);
  PieceStyle gold = Metal(8);
  gold.color = [](glm::vec2 p) { return Mix3(Hex(0xffe27a), Hex(0xb07a10), SmoothStep(40, 230, p.y + std::sin(p.x / 14) * 6)); };
  Piece(art, [](Image& m) { FillRect(m, {70, 206}, {186, 236}, kInk, 6); }, Hex(0x3a2a1a), {.bevel = 6, .gloss = 0.4f});
  // Stem, foot, cup and handles share one mask, so they are shaded as a single piece of metal
  // without seams where they overlap.
  Piece(art, [](Image& m) {
    FillRect(m, {112, 150}, {144, 210}, kInk, 4);
    FillPolygon(m, Ellipse({128, 200}, {36, 10}), kInk);
    std::vector<glm::vec2> cup;
    // Traces the lower half of an ellipse from (64, 96) through (128, 158) to (192, 96); the two
    // points after the loop close it with a flat rim.
    for (int i = 0; i <= 20; ++i) {
      const float a = kPi * i / 20.0f;
      cup.push_back({128 - std::cos(a) * 64, 96 + std::sin(a) * 62});
    }
    cup.push_back({192, 92});
    cup.push_back({64, 92});
    FillPolygon(m, cup, kInk);
    FillRing(m, {60, 116}, 20, 9, kInk);
    FillRing(m, {196, 116}, 20, 9, kInk);
  }, Hex(0xe8b830), gold);
  // The diamond on top, faceted.
  const std::vector<glm::vec2> gem = {{128, 96}, {92, 56}, {104, 40}, {152, 40}, {164, 56}};
  Piece(art, [&](Image& m) { FillPolygon(m, gem, kInk); }, Hex(0x9fe4ff), {.bevel = 4, .gloss = 0.9f, .shine = 50});
  FillPolygon(art, {{92, 56}, {164, 56}, {128, 96}}, Rgb(0x5ab8ec, 0.6f));
  FillPolygon(art, {{104, 40}, {128, 56}, {116, 56}}, Rgb(0xffffff, 0.7f));
  FillPolygon(art, {{128, 56}, {152, 40}, {140, 56}}, Rgb(0xd8f6ff, 0.7f));
  for (glm::vec2 s : {glm::vec2(82, 34), glm::vec2(176, 46), glm::vec2(150, 22)}) {
    StrokeLine(art, s - glm::vec2(9, 0), s + glm::vec2(9, 0), 3, Rgb(0xffffff));
    StrokeLine(art, s - glm::vec2(0, 9), s + glm::vec2(0, 9), 3, Rgb(0xffffff));
  }
  return art;
}
}  // namespace

void AddNatureIcons(IconDesigns& designs) {
  const auto frog = [&](const char* name, FrogLook look) {
    // The closure outlives this call, so it copies the look. Assigning through [] replaces an
    // earlier design of the same name.
    designs[name] = {IconFamily::Nature, [look] { return Frog(look); }};
  };
  frog("frog_tree_brown", {Hex(0x8a5a32), Hex(0xe0c8a0), Hex(0x7a4a2a), Hex(0xd8a030), 0});
  frog("frog_tree_green", {Hex(0x3aa83a), Hex(0xf0f0d8), Hex(0xf07a1e), Hex(0xd81e1e), 3});
  frog("frog_poison_dart_bumblebee", {Hex(0xf2cc1e), Hex(0x1a1a1a), Hex(0x1a1a1a), Hex(0x101010), 1});
  frog("frog_poison_dart_strawberry", {Hex(0xd8241e), Hex(0xc8281e), Hex(0x2a5ad0), Hex(0x101010), 2});

  designs["leaf_fig"] = {IconFamily::Nature, [] {
    return Leaf([](float a) {
      // The low power makes broad lobes with narrow notches. A notch cuts to half the radius, and
      // the last factor tapers the leaf to half size towards the stalk.
      return 118.0f * (0.5f + 0.5f * std::pow(std::abs(std::cos(a * 2.42f)), 0.3f)) * (1.0f - 0.5f * std::abs(a) / kPi);
    }, {128, 176}, Hex(0x4a9a32), Hex(0x1e5a1a), 5);
  }};
  designs["leaf_linden"] = {IconFamily::Nature, [] {
    // Heart-shaped with a drawn-out tip, finely toothed.
    return Leaf([](float a) {
      const float s = std::abs(a) / kPi;  // 0 at the tip, 1 at the stalk
      // The first term falls away from the 112-pixel tip, the bell at s = 0.74 swells the two
      // shoulders, and the last factor cuts the notch at the stalk.
      const float heart = (112.0f * (1.0f - 0.62f * std::pow(s, 0.55f)) + 40.0f * std::exp(-std::pow((s - 0.74f) / 0.14f, 2.0f))) *
                          (1.0f - 0.9f * SmoothStep(0.86f, 1.0f, s));
      // At s = 1 the heart shrinks to about 4.4, so the floor of 6 takes over there and keeps the
      // outline from collapsing onto the base.
      return std::max(heart, 6.0f) * (1.0f + 0.03f * std::sin(a * 50.0f));
    }, {128, 150}, Hex(0x9ac83a), Hex(0x4a8a22), 5);
  }};
  designs["leaf_maple"] = {IconFamily::Nature, [] {
    return Leaf([](float a) {
      // Peaks at 0, about 1.26 and about 2.51 radians either side give five lobes, with a notch at
      // the stalk. The radius is 36 in a notch and 106 at the top.
      const float lobes = std::pow(std::abs(std::cos(a * 2.5f)), 0.35f);
      return (36.0f + 70.0f * lobes) * (1.0f + 0.09f * std::sin(a * 30.0f)) * (1.0f - 0.35f * SmoothStep(1.8f, 3.1f, std::abs(a)));
    }, {128, 160}, Hex(0xf2621e), Hex(0xb0141e), 5);
  }};
  designs["zen_rocks_A"] = {IconFamily::Nature, [] { return ZenStones(3, 1); }};
  designs["zen_rocks_B"] = {IconFamily::Nature, [] { return ZenStones(4, 2); }};
  designs["zen_rocks_C"] = {IconFamily::Nature, [] { return ZenStones(5, 3); }};
  designs["RXAE_trophy_diamond"] = {IconFamily::Trophy, DiamondTrophy};
}

}  // namespace assetgen
