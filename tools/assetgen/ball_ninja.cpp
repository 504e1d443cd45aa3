// Ninja designs in the manner of woodblock prints: actors' faces, scrolls, kanji, mail, waves.

#include <algorithm>
#include <cmath>

#include "ball_designs.h"
#include "icon_paint.h"

namespace assetgen {

namespace {
// Paints print-style ball textures by laying flat drawings over painted grounds. The helpers draw
// faces, a knot, characters and a throwing star on square canvases with y growing downward, using
// strokes that thin towards their end where a sweep is wanted. The registered lambdas run later:
// they make a full texture, in some cases write brush text straight onto it, and then place the
// drawings with ApplyDecals. That order matters, because text written after the decals would run
// across them. Two scenes, the waves and the mountains, and the mail come wholly from the colour
// function.
void Curve(Image& art, std::vector<glm::vec2> pts, float width, glm::vec4 color) {
  for (std::size_t i = 1; i < pts.size(); ++i) {
    const float t = static_cast<float>(i) / pts.size();
    StrokeLine(art, pts[i - 1], pts[i], width * (1.0f - 0.6f * t), color);
  }
}

// Almond eye, `slant` lifting its outer corner.
void PrintEye(Image& art, glm::vec2 c, float w, float slant, bool left, glm::vec4 ink) {
  // Mirrors x so that t = 1 is the corner away from the nose on both eyes. Since y grows downward,
  // subtracting (t - 0.5) * slant raises that corner by half the slant and lowers the inner one as
  // much.
  const float s = left ? -1.0f : 1.0f;
  std::vector<glm::vec2> pts;
  for (int i = 0; i <= 16; ++i) {
    const float t = i / 16.0f;
    pts.push_back({c.x + s * (t - 0.5f) * w, c.y - std::sin(t * kPi) * w * 0.28f - (t - 0.5f) * slant});
  }
  // The lower lid is walked back from the outer corner, so the points form one closed outline that
  // does not cross itself. It bulges 0.16w against 0.28w above: for w = 92 about 15 pixels down
  // and 26 up.
  for (int i = 16; i >= 0; --i) {
    const float t = i / 16.0f;
    pts.push_back({c.x + s * (t - 0.5f) * w, c.y + std::sin(t * kPi) * w * 0.16f - (t - 0.5f) * slant});
  }
  FillPolygon(art, pts, Rgb(0xfdf8ee));
  // No wrap-around segment is needed, because the first and last points are the same inner corner,
  // where sin is 0 for both lids.
  for (std::size_t i = 1; i < pts.size(); ++i) StrokeLine(art, pts[i - 1], pts[i], 7, ink);
  FillCircle(art, c, w * 0.13f, ink);
}

// A kabuki actor's made-up face: white base, coloured sweeps from the eyes and mouth.
Image ActorFace(glm::vec3 paint, bool villain) {
  Image art(512, 512);
  const glm::vec4 ink = Rgb(0x141010), colour(paint, 1.0f);
  FillCircle(art, {256, 290}, 200, Rgb(0xf7f1e4));
  FillRect(art, {56, 40}, {456, 170}, ink, 60);
  FillCircle(art, {256, 40}, 60, ink);
  // Left and right sweeps mirror about x = 256, so paired x values add up to 512; move both
  // together. With three points Curve draws its two segments at 0.8 and 0.6 of the given width.
  Curve(art, {{200, 230}, {150, 190}, {110, 120}}, 26, colour);
  Curve(art, {{312, 230}, {362, 190}, {402, 120}}, 26, colour);
  Curve(art, {{200, 380}, {160, 420}, {150, 470}}, 22, colour);
  Curve(art, {{312, 380}, {352, 420}, {362, 470}}, 22, colour);
  // With two points t is 0.5, so this forehead mark is drawn 14 wide rather than 20.
  if (villain) Curve(art, {{256, 200}, {256, 150}}, 20, colour);
  StrokeLine(art, {150, 205}, {225, 225}, 20, ink);
  StrokeLine(art, {362, 205}, {287, 225}, 20, ink);
  PrintEye(art, {195, 262}, 92, 26, true, ink);
  PrintEye(art, {317, 262}, 92, 26, false, ink);
  StrokeLine(art, {256, 270}, {246, 330}, 8, ink);
  FillRect(art, {220, 380}, {292, 402}, colour, 10);
  StrokeLine(art, {215, 380}, {297, 380}, 6, ink);
  return art;
}

// Call order sets what covers what: hair down to row 180, then the headband over rows 150 to 190,
// then its disc. Brows and eyes come after and sit below the band.
Image WarriorFace() {
  Image art(512, 512);
  const glm::vec4 ink = Rgb(0x141010);
  FillCircle(art, {256, 290}, 190, Rgb(0xf0cfa0));
  FillRect(art, {66, 40}, {446, 180}, ink, 60);
  FillRect(art, {70, 150}, {442, 190}, Rgb(0xf5f5f0), 10);  // headband
  FillCircle(art, {256, 176}, 22, Rgb(0xc81e1e));
  StrokeLine(art, {160, 220}, {230, 238}, 18, ink);
  StrokeLine(art, {352, 220}, {282, 238}, 18, ink);
  PrintEye(art, {195, 272}, 80, 18, true, ink);
  PrintEye(art, {317, 272}, 80, 18, false, ink);
  Curve(art, {{256, 280}, {244, 340}, {262, 345}}, 8, ink);
  Curve(art, {{215, 400}, {256, 392}, {297, 400}}, 9, ink);
  return art;
}

// Paints just the strip of skin, rows 190 to 320, with brows and eyes inside it. The cloth around
// it comes from the design's own background.
Image NinjaFace() {
  Image art(512, 512);
  const glm::vec4 ink = Rgb(0x0c0c10);
  FillRect(art, {70, 190}, {442, 320}, Rgb(0xe8bf92), 50);
  FillRect(art, {70, 190}, {442, 214}, Rgb(0xc89a70, 0.8f), 12);
  StrokeLine(art, {120, 228}, {235, 262}, 22, ink);
  StrokeLine(art, {392, 228}, {277, 262}, 22, ink);
  PrintEye(art, {180, 282}, 110, 20, true, ink);
  PrintEye(art, {332, 282}, 110, 20, false, ink);
  return art;
}

Image Knot() {
  Image art(256, 256);
  // Knot and tails share one mask, so PaintPiece handles them as a single piece instead of three
  // overlapping ones.
  Image m = MaskOf(256, 256, [](Image& i) {
    FillCircle(i, {128, 90}, 28, kInk);
    FillPolygon(i, {{120, 100}, {136, 100}, {100, 230}, {70, 220}}, kInk);
    FillPolygon(i, {{120, 100}, {136, 100}, {186, 230}, {156, 236}}, kInk);
  });
  PaintPiece(art, m, Hex(0xc0161e), {.bevel = 6});
  return art;
}

Image KanjiTile(int which, glm::vec4 ink) {
  Image art(256, 256);
  DrawKanji(art, which, {128, 128}, 200, ink);
  return art;
}

// Columns of brush text straight onto the texture, between `top` and `bottom` (rows).
void Scroll(Image& t, int columns, float top, float bottom, std::uint32_t seed, glm::vec4 ink) {
  // Text size follows the column width. On a texture 512 wide, 16 columns give w = 32 and size =
  // 25; between rows 40 and 216 the first glyph sits at y = 55 and the step is 27, which makes six
  // per column.
  const float w = static_cast<float>(t.width()) / columns, size = w * 0.78f;
  // Glyph seeds and gaps depend on c and y but not on dx, so a shifted copy drawn across the
  // texture's edge shows the same writing. A hash of 0.08 or less leaves a blank.
  WrapDraw(t, [&](float dx) {
    for (int c = 0; c < columns; ++c)
      for (float y = top + size * 0.6f; y < bottom - size * 0.5f; y += size * 1.08f)
        if (Hash01(c, static_cast<int>(y), seed) > 0.08f)
          DrawBrushGlyph(t, {dx + (c + 0.5f) * w, y}, size, seed + c * 131 + static_cast<std::uint32_t>(y), ink);
  });
}

glm::vec3 Paper(glm::vec3 d, glm::vec3 base, std::uint32_t seed) {
  glm::vec3 c = base * (0.9f + 0.15f * Fbm3(d * 5.0f, seed, 4));
  c *= 0.95f + 0.05f * Noise3(d * glm::vec3(200.0f, 20.0f, 200.0f), seed + 1);  // fibres
  // Stains multiply the paper colour instead of replacing it, so the fibres stay visible through
  // them.
  return Mix3(c, c * Hex(0xc8a070), SmoothStep(0.6f, 0.8f, Fbm3(d * 2.0f, seed + 2, 3)) * 0.5f);  // age stains
}

Image Shuriken() {
  Image art(256, 256);
  std::vector<glm::vec2> pts;
  for (int i = 0; i < 8; ++i) {
    // Even corners lie at radius 118 and odd ones at 38, 45 degrees apart, which gives a star with
    // four points.
    const float a = i * kPi / 4.0f, r = (i % 2) ? 38.0f : 118.0f;
    pts.push_back({128 + std::cos(a) * r, 128 + std::sin(a) * r});
  }
  for (std::size_t i = 0; i < pts.size(); ++i) StrokeLine(art, pts[i], pts[(i + 1) % pts.size()], 6, Rgb(0x1a1410));
  FillRing(art, {128, 128}, 16, 6, Rgb(0x1a1410));
  return art;
}
}  // namespace

void AddNinjaDesigns(BallDesigns& designs) {
  designs["ball_tex_ninja_actors_A"] = [] {
    Image t(kBallTextureWidth, kBallTextureHeight);
    PaintScallops(t, 32, Hex(0xb3202a), Hex(0xf3e6cc), 0.2f);
    const Image face = ActorFace(Hex(0xd01c24), false);
    ApplyDecals(t, {DecalAt(face, 0.5f, 0.5f, 0.8f)});
    return t;
  };
  designs["ball_tex_ninja_actors_B"] = [] {
    Image t = PaintSphere([](glm::vec3 d, float u, float v) {
      // Chequered cloth in indigo and cream.
      const int cu = static_cast<int>(u * 24), cv = static_cast<int>(v * 12);
      // The 24 columns are an even number, so column 23 and column 0 differ in parity and the
      // chequers carry on across the wrap.
      const glm::vec3 c = ((cu + cv) % 2) ? Hex(0x1c2a5a) : Hex(0xe9dcc0);
      // Within 0.15 of the top or bottom the cloth is plain indigo, which hides the squares where
      // they would pinch together at the poles.
      return Opaque(Mix3(c, Hex(0x1c2a5a), SmoothStep(0.35f, 0.15f, std::min(v, 1 - v))) * (0.9f + 0.15f * Fbm3(d * 6.0f, 711, 3)));
    });
    const Image face = ActorFace(Hex(0x2040b0), true);
    ApplyDecals(t, {DecalAt(face, 0.5f, 0.5f, 0.8f)});
    return t;
  };
  designs["ball_tex_ninja_kumawakamaru"] = [] {
    Image t = PaintSphere([](glm::vec3 d, float, float) {
      // The longitude factor is 2 * 3 = 6. It must stay a whole number: atan2 jumps by a full turn
      // at the back, and six whole waves there leave no seam.
      const float s = std::sin((d.y * 6.0f + std::atan2(d.x, d.z) * 2.0f) * 3.0f);  // spiralling print bands
      const float bands = SmoothStep(-0.2f, 0.2f, s) * SmoothStep(0.95f, 0.8f, std::abs(d.y));
      return Opaque(Mix3(Hex(0xd99a2a), Hex(0x1e3a22), bands * 0.85f) *
                    (0.9f + 0.15f * Fbm3(d * 5.0f, 721, 3)));
    });
    const Image face = WarriorFace();
    ApplyDecals(t, {DecalAt(face, 0.5f, 0.5f, 0.8f)});
    return t;
  };
  designs["ball_tex_ninja_kuniyoshi"] = [] {
    Image t = PaintSphere([](glm::vec3 d, float, float) {
      // Towering waves: crests of white foam over deep indigo, sky above.
      const float lon = std::atan2(d.x, d.z);
      // Signed height above the wave line, negative in the water. The factors 5 and 13 are whole
      // numbers for the same wrap at the back.
      const float crest = d.y - 0.18f * std::sin(lon * 5.0f) - 0.08f * std::sin(lon * 13.0f + 1.0f);
      const float lines = std::sin((crest + Fbm3(d * 3.0f, 731, 3) * 0.2f) * 38.0f);
      glm::vec3 sea = Mix3(Hex(0x10245a), Hex(0x2d5fa0), 0.5f + 0.5f * lines * SmoothStep(-0.97f, -0.85f, d.y));
      // Foam along each crest, breaking into claw-like fingers.
      const float fingers = SmoothStep(0.0f, 0.4f, std::sin(lon * 70.0f + crest * 60.0f));
      const float foam = SmoothStep(-0.07f, -0.03f, crest) * (0.55f + 0.45f * fingers) +
                         SmoothStep(0.85f, 0.98f, Noise3(d * 30.0f, 732)) * 0.8f;
      // Crest foam and spray can add up to 1.8, so the weight is capped before blending.
      sea = Mix3(sea, Hex(0xf4f0e0), std::min(1.0f, foam));
      const glm::vec3 sky = Mix3(Hex(0xf0e0c0), Hex(0xd8b890), SmoothStep(0.3f, 0.9f, d.y));
      glm::vec3 c = crest > 0.08f ? sky : sea;
      const float sun = glm::length(d - SphereDir(0.5f, 0.3f));
      // Testing crest again keeps the sun in the sky pixels, so the waves hide its lower part when
      // they reach it.
      if (crest > 0.08f) c = Mix3(c, Hex(0xd0202a), SmoothStep(0.2f, 0.18f, sun));
      return Opaque(c);
    });
    return t;
  };
  designs["ball_tex_ninja_suma"] = [] {
    return PaintSphere([](glm::vec3 d, float, float) {
      const float lon = std::atan2(d.x, d.z);
      // Three broad peaks go round the ball. The factor 1.5 is not whole, but the absolute value
      // makes both sides of the wrap equal, since |sin(1.5 pi)| is 1 for either sign. The layers
      // below run from back to front, each covering what lies behind it.
      const float ridge = 0.12f + 0.18f * std::abs(std::sin(lon * 1.5f)) * (0.6f + 0.4f * Fbm3(d * 3.0f, 741, 3)) -
                          0.05f * std::abs(std::sin(lon * 7.0f));
      const float hills = -0.02f + 0.08f * Fbm3(d * 5.0f, 742, 3);
      glm::vec3 c = Mix3(Hex(0xf6e3bc), Hex(0x6fa0c8), SmoothStep(0.2f, 0.9f, d.y));  // sky
      const float sun = glm::length(d - SphereDir(0.5f, 0.28f));
      c = Mix3(c, Hex(0xd9342a), SmoothStep(0.17f, 0.15f, sun));
      if (d.y < ridge) c = Mix3(Hex(0x2a3a5a), Hex(0x5a6f8a), SmoothStep(ridge - 0.2f, ridge, d.y));  // mountains
      // Snow needs a high ridge: at 0.25 it covers heights 0.22 to 0.25, while a ridge of 0.2 gets
      // none.
      if (d.y < ridge && d.y > ridge - 0.03f && ridge > 0.22f) c = Hex(0xf4f4f0);                  // snow line
      if (d.y < hills) c = Mix3(Hex(0x1e4a2a), Hex(0x3a6a32), Fbm3(d * 12.0f, 743, 3));          // pines
      if (d.y < -0.16f) {
        const float w = std::sin(d.y * 90.0f + std::sin(lon * 20.0f));
        c = Mix3(Hex(0x1c3c7a), Hex(0x4a80b8), SmoothStep(-0.3f, 0.3f, w) * SmoothStep(-0.97f, -0.85f, d.y));  // sea
      }
      return Opaque(c);
    });
  };
  designs["ball_tex_rxae_ninja_face"] = [] {
    Image t = PaintSphere([](glm::vec3 d, float, float) {
      const float folds = Fbm3(d * glm::vec3(4.0f, 10.0f, 4.0f), 751, 4);
      return Opaque(Mix3(Hex(0x0c0c12), Hex(0x2a2a36), folds));
    });
    const Image face = NinjaFace(), knot = Knot();
    ApplyDecals(t, {DecalAt(face, 0.5f, 0.5f, 0.85f), DecalAt(knot, 0.0f, 0.42f, 0.45f)});
    return t;
  };
  designs["ball_tex_chainmail"] = [] {
    const auto rings = SpreadPoints(340, 13);
    return PaintSphere([&](glm::vec3 d, float, float) {
      const Nearest n = FindNearest(rings, d);
      // The spacing belongs to the 340 points: sqrt(4 * pi / 340) is about 0.192, the mean
      // distance between them on a unit sphere. Change both together. A ring radius of 0.58
      // spacings is more than half, so neighbouring rings overlap.
      const float spacing = 0.192f, r0 = spacing * 0.58f, w = spacing * 0.15f;
      glm::vec3 c = Hex(0x141414);
      // The ring nearer the top of the weave is drawn over its neighbour.
      const int order[2] = {n.first, n.second};
      const float dist[2] = {n.distFirst, n.distSecond};
      // An odd nearest ring goes on top and an even one underneath. Where an odd ring meets an
      // even one, the odd ring therefore wins on both sides of the border between them.
      const int top = (order[0] % 2) ? 0 : 1;
      for (int k : {1 - top, top}) {
        const float e = std::abs(dist[k] - r0) / w;
        // Shades the wire as a round section, brightest on its centre line: e = 0.6 gives 0.55 +
        // 0.5 * 0.8 = 0.95. The test e < 1 also keeps the square root's argument positive.
        if (e < 1.0f) c = Hex(0xb8bcc4) * (0.55f + 0.5f * std::sqrt(1.0f - e * e)) * (0.85f + 0.3f * Hash01(order[k], 0, 3));
      }
      return Opaque(c);
    });
  };
  designs["ball_tex_ninja_kanji_red"] = [] {
    // Black lacquer with faint gold writing under bold red characters.
    Image t = PaintSphere([](glm::vec3 d, float, float) {
      return Opaque(Mix3(Hex(0x0e0a0a), Hex(0x2a1a16), Fbm3(d * 4.0f, 761, 4)));
    });
    Scroll(t, 24, 40, 216, 762, Rgb(0xc8a050, 0.35f));
    std::vector<Image> tiles;
    // The vector is filled before the first DecalAt call, as a later push_back could move the
    // images it holds.
    for (int k : {0, 1, 2, 4}) tiles.push_back(KanjiTile(k, Rgb(0xe8202a)));
    ApplyDecals(t, {DecalAt(tiles[0], 0.5f, 0.5f, 0.72f), DecalAt(tiles[1], 0.75f, 0.5f, 0.66f),
                    DecalAt(tiles[2], 0.0f, 0.5f, 0.66f), DecalAt(tiles[3], 0.25f, 0.5f, 0.66f)});
    return t;
  };
  designs["ball_tex_ninja_bansenshukai"] = [] {
    Image t = PaintSphere([](glm::vec3 d, float, float) { return Opaque(Paper(d, Hex(0xeadcb4), 771)); });
    Scroll(t, 16, 40, 216, 772, Rgb(0x141010));
    Image seal(256, 256);
    FillRect(seal, {40, 40}, {216, 216}, Rgb(0xc0181e), 14);
    DrawKanji(seal, 0, {128, 128}, 150, Rgb(0xf4e8d0));
    // The seals go on after the text, so they cover the writing like a stamp.
    ApplyDecals(t, {DecalAt(seal, 0.5f, 0.5f, 0.3f), DecalAt(seal, 0.0f, 0.58f, 0.22f)});
    return t;
  };
  designs["ball_tex_ninpiden"] = [] {
    Image t = PaintSphere([](glm::vec3 d, float, float) { return Opaque(Paper(d, Hex(0xcfb584), 781)); });
    Scroll(t, 12, 44, 212, 782, Rgb(0x2a1c10));
    const Image star = Shuriken();
    const Image fire = KanjiTile(1, Rgb(0x1a1410));
    ApplyDecals(t, {DecalAt(star, 0.5f, 0.5f, 0.4f), DecalAt(star, 0.0f, 0.5f, 0.4f), DecalAt(fire, 0.25f, 0.5f, 0.35f)});
    return t;
  };
}

}  // namespace assetgen
