// Zombie designs: brains, eyes, stitched faces, wounds, supplies and a tombstone.

#include <algorithm>
#include <cmath>

#include "ball_designs.h"
#include "icon_paint.h"

namespace assetgen {

namespace {
// Paints the undead ball textures and registers each painter in a table under its texture name. A
// painter colours the ball through PaintSphere, whose callback turns a direction d on the sphere
// into a colour, mostly by mixing tints where seeded noise passes a threshold. Flat artwork such
// as faces, crosses, tombstones and scars is drawn separately as a square image and laid over the
// finished sphere with ApplyDecals, so it covers whatever the sphere painter put there. The noise
// seeds are fixed numbers, and changing one changes the pattern of its layer.
glm::vec3 DeadSkin(glm::vec3 d, glm::vec3 base, std::uint32_t seed) {
  glm::vec3 c = base * (0.8f + 0.35f * Fbm3(d * 4.0f, seed, 5));
  c = Mix3(c, Hex(0x5a3550), SmoothStep(0.62f, 0.75f, Fbm3(d * 2.5f, seed + 1, 4)) * 0.45f);   // bruises
  c = Mix3(c, Hex(0x6b5a2a), SmoothStep(0.65f, 0.8f, Fbm3(d * 6.0f, seed + 2, 3)) * 0.35f);    // rot
  c *= 0.93f + 0.07f * Noise3(d * 150.0f, seed + 3);                                            // pores
  return c;
}

// Draws a seam from a to b with count + 1 threads across it, both ends included. The points must
// differ, since normalize divides by their distance, and count must be above zero. From (120, 110)
// to (300, 60) with count 8, nine threads stand about 23 pixels apart, each twice size long.
void Stitches(Image& image, glm::vec2 a, glm::vec2 b, int count, float size) {
  StrokeLine(image, a, b, size * 0.35f, Rgb(0x4a1010, 0.9f));
  const glm::vec2 dir = glm::normalize(b - a), side(-dir.y, dir.x);
  for (int i = 0; i <= count; ++i) {
    // The cast forces float division; with integers the fraction would stay 0 until the last
    // thread.
    const glm::vec2 p = glm::mix(a, b, static_cast<float>(i) / count);
    StrokeLine(image, p - side * size, p + side * size, size * 0.3f, Rgb(0x1a1410));
  }
}

// Layers run from back to front: socket, eyeball, iris, pupil, highlight. The pupil argument is a
// fraction of the iris radius, so r = 52 with 0.3 gives an iris of 26 and a pupil of 7.8.
void Eye(Image& art, glm::vec2 c, float r, glm::vec3 iris, float pupil) {
  FillCircle(art, c, r + 6, Rgb(0x2a1a1a, 0.8f));
  FillCircle(art, c, r, Rgb(0xe6dcb0));
  FillCircle(art, c + glm::vec2(r * 0.1f, 0), r * 0.5f, glm::vec4(iris, 1));
  FillCircle(art, c + glm::vec2(r * 0.1f, 0), r * 0.5f * pupil, Rgb(0x080404));
  FillCircle(art, c - glm::vec2(r * 0.2f, r * 0.3f), r * 0.15f, Rgb(0xffffff, 0.8f));
}

void Teeth(Image& art, glm::vec2 min, glm::vec2 max, int count, std::uint32_t seed) {
  FillRect(art, min, max, Rgb(0x2a0608), 18);
  const float w = (max.x - min.x) / count;
  for (int i = 0; i < count; ++i) {
    // Upper teeth take 0.3 to 0.5 of the mouth's height. A lower tooth is 0.8 times as tall as the
    // one above it, so the pair fills at most 0.9 of the height and the two never meet.
    const float x = min.x + w * (i + 0.5f), h = (max.y - min.y) * (0.3f + 0.2f * Hash01(i, 0, seed));
    FillRect(art, {x - w * 0.4f, min.y + 4}, {x + w * 0.4f, min.y + h}, Rgb(0xd8cf9a), 4);
    if (Hash01(i, 1, seed) > 0.5f) FillRect(art, {x - w * 0.4f, max.y - h * 0.8f}, {x + w * 0.4f, max.y - 4}, Rgb(0xc8bf8a), 4);
  }
}

// Variant 0 has one eye and an empty socket, 1 a sewn mouth, and every other value draws the third
// face.
Image Face(int variant) {
  Image art(512, 512);
  if (variant == 0) {
    Eye(art, {170, 205}, 52, Hex(0xb02020), 0.3f);
    FillCircle(art, {345, 205}, 50, Rgb(0x0a0505));
    FillCircle(art, {345, 205}, 30, Rgb(0x300a0a));
    Teeth(art, {150, 320}, {362, 400}, 7, 1);
    Stitches(art, {120, 110}, {300, 60}, 8, 14);
    Stitches(art, {390, 300}, {440, 420}, 5, 12);
  } else if (variant == 1) {
    Eye(art, {172, 200}, 48, Hex(0xf2d21e), 0.25f);
    Eye(art, {340, 200}, 48, Hex(0xf2d21e), 0.25f);
    StrokeLine(art, {150, 355}, {362, 355}, 14, Rgb(0x3a1010));
    for (int i = 0; i <= 10; ++i) {
      // Eleven threads run from x = 155 to 360, which keeps them within the mouth line drawn from
      // 150 to 362.
      const float x = 155 + i * 20.5f;
      StrokeLine(art, {x, 330}, {x + 4, 380}, 7, Rgb(0x1a1410));
    }
    FillCircle(art, {60, 250}, 26, Rgb(0x8a8f96));
    FillCircle(art, {452, 250}, 26, Rgb(0x8a8f96));
    Stitches(art, {90, 120}, {420, 120}, 14, 13);
  } else {
    // Two crossed seams replace the left eye; swapping the y values of the ends gives the second
    // diagonal.
    Stitches(art, {130, 170}, {215, 240}, 4, 16);
    Stitches(art, {130, 240}, {215, 170}, 4, 16);
    Eye(art, {340, 205}, 62, Hex(0x3c8a3a), 0.35f);
    FillRect(art, {180, 310}, {340, 420}, Rgb(0x2a0608), 50);
    FillRect(art, {225, 360}, {300, 420}, Rgb(0xc84a5a), 30);
    Stitches(art, {340, 60}, {350, 140}, 4, 13);
    Stitches(art, {400, 300}, {470, 380}, 4, 12);
  }
  return art;
}

Image Tombstone() {
  Image art(256, 256);
  // The circle's diameter equals the slab's width, both spanning x = 40 to 216, so the rounded top
  // runs into the straight sides without a step.
  Image m = MaskOf(256, 256, [](Image& i) {
    FillRect(i, {40, 80}, {216, 240}, kInk);
    FillCircle(i, {128, 90}, 88, kInk);
  });
  PaintPiece(art, m, Hex(0x8d9096), {.bevel = 10, .gloss = 0.15f, .grain = 0.25f});
  // The pale copy goes down first, offset by (2, 4), and the dark one covers most of it. What
  // still shows is a light edge at the lower right, which makes the letters look cut into the
  // stone.
  DrawText(art, "RIP", {130, 124}, 78, Rgb(0xd8dade));
  DrawText(art, "RIP", {128, 120}, 78, Rgb(0x2a2c30));
  StrokeLine(art, {70, 180}, {186, 180}, 5, Rgb(0x3a3c40));
  StrokeLine(art, {85, 205}, {171, 205}, 5, Rgb(0x3a3c40));
  return art;
}

Image RedCross(glm::vec3 colour) {
  Image art(256, 256);
  // Both bars go into one mask, so the bevel follows the outline of the whole cross instead of
  // crossing the middle.
  Image m = MaskOf(256, 256, [](Image& i) {
    FillRect(i, {96, 36}, {160, 220}, kInk, 8);
    FillRect(i, {36, 96}, {220, 160}, kInk, 8);
  });
  PaintPiece(art, m, colour, {.bevel = 8, .gloss = 0.5f});
  return art;
}

// A cartridge belt around the great circle whose pole is `axis`.
glm::vec3 Belt(glm::vec3 d, glm::vec3 c, glm::vec3 axis, int rounds) {
  // With d and axis both of unit length, h is the sine of the angle above the belt's plane; 0.26
  // is about 15 degrees. Directions outside the band keep the colour passed in, which lets belts
  // be stacked.
  const float h = glm::dot(d, axis);
  if (std::abs(h) > 0.26f) return c;
  const Tangent t = TangentAt(axis);
  const float ang = std::atan2(glm::dot(d, t.north), glm::dot(d, t.east));
  // A full turn spans exactly rounds slots. As rounds is a whole number, the pattern meets itself
  // where atan2 jumps from pi to -pi. With 34 rounds, a quarter turn gives slot 8.5 and f = 0, the
  // middle of a cartridge.
  const float slot = ang / (2.0f * kPi) * rounds;
  const float f = slot - std::floor(slot) - 0.5f;  // -0.5..0.5 across one cartridge
  glm::vec3 belt = Hex(0x4a2e16) * (0.8f + 0.3f * Noise3(d * 60.0f, 5));
  if (std::abs(h) > 0.2f) belt = Hex(0x2e1c0c);
  c = belt;
  if (std::abs(f) < 0.33f) {
    // Half-circle profile used as shading: 1 along the cartridge's middle and 0 at its sides, so
    // brightness runs from 1.2 down to 0.45. The test above keeps the root's argument positive.
    const float round = std::sqrt(1.0f - std::pow(std::abs(f) / 0.33f, 2.0f));
    // The case ends at h = 0.08, where the tip takes over. The tip's upper limit falls from 0.24
    // at the middle to 0.16 at the sides, which gives it a point.
    if (h > -0.2f && h < 0.08f) c = Hex(0xc8962a) * (0.45f + 0.75f * round);  // brass case
    else if (h >= 0.08f && h < 0.24f - (std::abs(f) / 0.33f) * 0.08f) c = Hex(0xb0562a) * (0.45f + 0.75f * round);  // tip
  }
  return c;
}
}  // namespace

void AddZombieDesigns(BallDesigns& designs) {
  designs["ball_tex_zombie_brain"] = [] {
    return PaintSphere([](glm::vec3 d, float, float) {
      // Folds follow the contour lines of a smooth field, so they meander like a brain's.
      const glm::vec3 w = d * 1.8f + glm::vec3(Fbm3(d * 3.0f, 601, 3), Fbm3(d * 3.0f, 602, 3), Fbm3(d * 3.0f, 603, 3)) * 0.6f;
      // A groove lies wherever the field times 75 is a multiple of pi, so neighbouring grooves are
      // about 0.042 apart in field value.
      const float lobe = std::abs(std::sin(Fbm3(w, 604, 2) * 75.0f));
      glm::vec3 c = Mix3(Hex(0xe6a0a6), Hex(0xc86f7e), Fbm3(d * 5.0f, 605, 3)) * (0.7f + 0.4f * std::sqrt(lobe));
      c = Mix3(c, Hex(0x5a1a2a), SmoothStep(0.35f, 0.0f, lobe));
      // The cleft between the halves follows the plane x = 0 and fades out below the middle of the
      // ball.
      c = Mix3(c, Hex(0x4a1020), SmoothStep(0.05f, 0.0f, std::abs(d.x)) * SmoothStep(-0.2f, 0.2f, d.y));
      c = Mix3(c, Hex(0x8a1a2a), SmoothStep(0.7f, 0.8f, Fbm3(d * 7.0f, 606, 3)) * 0.4f);
      return Opaque(c);
    });
  };

  designs["ball_tex_zombie_bullets"] = [] {
    const glm::vec3 second = glm::normalize(glm::vec3(0.8f, 0.55f, 0.0f));
    return PaintSphere([&](glm::vec3 d, float, float) {
      glm::vec3 c = Mix3(Hex(0x3a4422), Hex(0x5a6a32), Fbm3(d * 5.0f, 611, 4));
      // The slanted belt goes first, so the level one lies on top where they cross.
      c = Belt(d, c, second, 30);
      c = Belt(d, c, glm::vec3(0, 1, 0), 34);
      return Opaque(c);
    });
  };

  designs["ball_tex_zombie_eyeball"] = [] {
    return PaintSphere([](glm::vec3 d, float, float) {
      const glm::vec3 front = SphereDir(0.5f, 0.5f);
      // Angle from the centre of the gaze, 0 at the pupil and pi at the back. Rounding can push
      // the dot product just past 1, where acos would return NaN, hence the clamp.
      const float a = std::acos(std::clamp(glm::dot(d, front), -1.0f, 1.0f));
      glm::vec3 c = Mix3(Hex(0xefe4b8), Hex(0xcdb67a), Fbm3(d * 3.0f, 621, 4) * 0.8f);
      const float veins = Ridged3(d * 5.0f + Fbm3(d * 4.0f, 622, 2), 623, 4);
      c = Mix3(c, Hex(0xa01818), SmoothStep(0.8f, 0.97f, veins) * SmoothStep(0.4f, 1.6f, a));
      c = Mix3(c, Hex(0x5a0a0a), SmoothStep(2.3f, 2.9f, a + (Fbm3(d * 4.0f, 624, 3) - 0.5f)));
      const float ang = std::atan2(d.y, d.x);
      // The whole number 40 makes the streaks close up around the iris. Their strength grows from
      // a = 0.1 to 0.4, since they would crowd together near the centre.
      const glm::vec3 iris = Mix3(Hex(0x2e5a12), Hex(0x9ad040), 0.5f + 0.5f * std::sin(ang * 40.0f) * SmoothStep(0.1f, 0.4f, a));
      // Iris, dark outer ring and pupil follow in this order because each partly covers the one
      // before.
      c = Mix3(c, iris, SmoothStep(0.47f, 0.44f, a));
      c = Mix3(c, Hex(0x1a2a08), SmoothStep(0.42f, 0.47f, a) * SmoothStep(0.5f, 0.46f, a));
      c = Mix3(c, Hex(0x050505), SmoothStep(0.19f, 0.17f, a));
      return Opaque(c);
    });
  };

  const glm::vec3 skins[3] = {Hex(0x7e9a58), Hex(0x8c9aa6), Hex(0x9a7f96)};
  const char* faces[3] = {"ball_tex_zombie_face_A", "ball_tex_zombie_face_B", "ball_tex_zombie_face_C"};
  for (int v = 0; v < 3; ++v) {
    const glm::vec3 skin = skins[v];
    // Captures by value, because the painter runs after the loop and its local arrays are gone.
    // The index v also picks the matching Face variant and shifts the noise seeds.
    designs[faces[v]] = [v, skin] {
      Image t = PaintSphere([&](glm::vec3 d, float, float) {
        glm::vec3 c = DeadSkin(d, skin, 630 + v);
        // Dark hair on the crown.
        const float hair = SmoothStep(0.55f, 0.7f, d.y + (Fbm3(d * 8.0f, 640 + v, 3) - 0.5f) * 0.3f);
        return Opaque(Mix3(c, Hex(0x1e1a14), hair * 0.9f));
      });
      const Image face = Face(v);
      ApplyDecals(t, {DecalAt(face, 0.5f, 0.52f, 0.92f)});
      return t;
    };
  }

  designs["ball_tex_zombie_firstaidkit"] = [] {
    Image t = PaintSphere([](glm::vec3 d, float, float) {
      glm::vec3 c = Hex(0xf2f0ea) * (0.92f + 0.08f * Fbm3(d * 6.0f, 651, 3));
      if (std::abs(d.x) < 0.035f) c = Hex(0x9aa0a6);  // the case's seam
      return Opaque(c);
    });
    const Image cross = RedCross(Hex(0xd41e24));
    ApplyDecals(t, {DecalAt(cross, 0.5f, 0.5f, 0.55f), DecalAt(cross, 0.0f, 0.5f, 0.55f), DecalAt(cross, 0.0f, 0.0f, 0.4f)});
    return t;
  };

  designs["ball_tex_zombie_flesh"] = [] {
    return PaintSphere([](glm::vec3 d, float, float) {
      // Noise coordinates run 7.5 times faster along y than along x and z, which stretches the
      // pattern into strands. The added noise bends them.
      const float fibre = Fbm3(glm::vec3(d.x * 4.0f, d.y * 30.0f, d.z * 4.0f) + Fbm3(d * 3.0f, 661, 3), 662, 4);
      glm::vec3 c = Mix3(Hex(0x6a0c12), Hex(0xc83030), fibre);
      c = Mix3(c, Hex(0xe8c88a), SmoothStep(0.66f, 0.74f, Fbm3(d * 3.0f, 663, 4)) * 0.85f);
      c = Mix3(c, Hex(0x4a1a4a), SmoothStep(0.9f, 0.98f, Ridged3(d * 3.0f, 664, 3)) * 0.7f);
      // Adds up to 0.2 to each channel, which can pass 1, so the result is clamped on return.
      c += glm::vec3(0.5f) * SmoothStep(0.8f, 0.9f, Noise3(d * 40.0f, 665)) * 0.4f;  // wet glints
      return Opaque(glm::clamp(c, 0.0f, 1.0f));
    });
  };

  designs["ball_tex_zombie_RIP"] = [] {
    Image t = PaintSphere([](glm::vec3 d, float, float) {
      glm::vec3 c = Mix3(Hex(0x3e4a2a), Hex(0x5a6a38), Fbm3(d * 6.0f, 671, 4));  // graveyard grass
      return Opaque(Mix3(c, Hex(0x2a2016), SmoothStep(0.6f, 0.7f, Fbm3(d * 3.0f, 672, 3)) * 0.6f));
    });
    const Image stone = Tombstone();
    // The two stones sit half a turn apart, so one faces front and one back.
    ApplyDecals(t, {DecalAt(stone, 0.5f, 0.5f, 0.62f), DecalAt(stone, 0.0f, 0.5f, 0.62f)});
    return t;
  };

  designs["ball_tex_zombie_skin"] = [] {
    Image t = PaintSphere([](glm::vec3 d, float, float) { return Opaque(DeadSkin(d, Hex(0x8fa07a), 681)); });
    Image scars(512, 512);
    Stitches(scars, {80, 140}, {430, 230}, 12, 16);
    Stitches(scars, {150, 330}, {360, 420}, 8, 14);
    ApplyDecals(t, {DecalAt(scars, 0.5f, 0.5f, 0.8f), DecalAt(scars, 0.0f, 0.5f, 0.8f, 1.2f)});
    return t;
  };
}

}  // namespace assetgen
