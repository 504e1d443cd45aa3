// Prize icons: every "prizes" picture the catalogue names (and any reward picture), painted as a
// sticker in its family's style.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "assets.h"
#include "icon_art.h"

namespace assetgen {

// Built on the first call; the thread-safe initialisation of a function-local static lets workers
// that paint icons in parallel share the table without a lock.
const IconDesigns& AllIconDesigns() {
  static const IconDesigns designs = [] {
    IconDesigns d;
    AddNatureIcons(d);
    AddSpaceIcons(d);
    AddZombieIcons(d);
    AddNinjaIcons(d);
    return d;
  }();
  return designs;
}

namespace {
// Matches exactly, capitals included; anything else, an empty name too, becomes Nature. Trophy is
// not reachable from a folder, only from a design's own family.
IconFamily FamilyOfFolder(const std::string& folder) {
  if (folder == "Space") return IconFamily::Space;
  if (folder == "Zombie") return IconFamily::Zombie;
  if (folder == "Ninja") return IconFamily::Ninja;
  return IconFamily::Nature;
}

// Fallback for names without a design. The pieces overlap, so their order matters: box, lid,
// ribbon, then bow.
Image GiftBox() {
  Image art(256, 256);
  Piece(art, [](Image& m) { FillRect(m, {48, 100}, {208, 224}, kInk, 8); }, Hex(0x2a7ad8), Plastic());
  Piece(art, [](Image& m) { FillRect(m, {38, 76}, {218, 112}, kInk, 8); }, Hex(0x3a8af0), Plastic());
  Piece(art, [](Image& m) { FillRect(m, {114, 76}, {142, 224}, kInk); }, Hex(0xf2c21e), Plastic(4));
  Piece(art, [](Image& m) {
    FillPolygon(m, Ellipse({100, 58}, {34, 18}, 0.5f), kInk);
    FillPolygon(m, Ellipse({156, 58}, {34, 18}, -0.5f), kInk);
  }, Hex(0xf2c21e), Plastic(5));
  return art;
}

// A soft irregular blob behind zombie gear, like a smear of grime.
Image Splat() {
  Image art(256, 256);
  std::vector<glm::vec2> pts;
  for (int i = 0; i < 72; ++i) {
    const float a = 2.0f * kPi * i / 72;
    // The radius stays between 72 and 120: 96, give or take 14 from five lobes and 10 from noise.
    // A full turn moves the noise position to about 18.85, and the period of 19 leads it back
    // towards its value at 0, so the outline closes without a clear notch.
    const float r = 96.0f + 14.0f * std::sin(a * 5.0f + 1.0f) + 10.0f * (ValueNoise(a * 3.0f, 0.5f, 91, 19) - 0.5f) * 2.0f;
    pts.push_back({128 + std::cos(a) * r, 130 + std::sin(a) * r * 0.92f});
  }
  Piece(art, [&](Image& m) { FillPolygon(m, pts, kInk); }, Hex(0x4a5a32), {.bevel = 12, .gloss = 0.1f, .grain = 0.3f, .seed = 92});
  for (int i = 0; i < 5; ++i) {
    const float a = i * 1.3f + 0.4f;
    FillCircle(art, {128 + std::cos(a) * 100, 130 + std::sin(a) * 96}, 9.0f + 4.0f * (i % 2), Rgb(0x4a5a32));
  }
  return art;
}

// A red brush circle, open at the top right, behind ninja gear.
Image Enso() {
  Image art(256, 256);
  for (int i = 0; i < 160; ++i) {
    // Discs about 3.5 pixels apart merge into one stroke, some 10 pixels wide at the ends and 22
    // in the middle, with a ripple of up to 3. The sweep covers 0.9 of a turn, which leaves the
    // gap.
    const float t = i / 160.0f, a = -kPi * 0.35f + t * 2.0f * kPi * 0.9f;
    const float w = 10.0f + 12.0f * std::sin(t * kPi) + 3.0f * std::sin(t * 40.0f);
    FillCircle(art, {128 + std::cos(a) * 100, 128 + std::sin(a) * 100}, w * 0.5f, Rgb(0xc8141c, 0.9f));
  }
  return art;
}

// The metal disc has radius 116 and the picture covers it to 104, leaving a 12 pixel frame. Pixels
// are read without a bounds check, so the art must be at least 256 by 256.
Image SpaceWindow(const Image& art) {
  Image out(256, 256);
  Piece(out, [](Image& m) { FillCircle(m, {128, 128}, 116, kInk); }, Hex(0x9aa8c0), Metal(10));
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const float d = std::hypot(x + 0.5f - 128.0f, y + 0.5f - 128.0f);
      const float cover = std::clamp(104.5f - d, 0.0f, 1.0f);
      if (cover > 0.0f) {
        // Only the colour is used and the glass is opaque, so a pixel the art left untouched
        // counts as black.
        glm::vec4 c = art.at(x, y);
        // The glass darkens toward its rim and catches a highlight at the top left.
        const float rim = SmoothStep(70.0f, 104.0f, d);
        glm::vec3 rgb = glm::vec3(c) * (1.0f - 0.35f * rim);
        const float glint = std::exp(-std::pow(std::hypot(x - 84.0f, y - 70.0f) / 26.0f, 2.0f)) * 0.18f;
        out.Blend(x, y, glm::vec4(glm::min(rgb + glint, glm::vec3(1.0f)), 1.0f), cover);
      }
    }
  return out;
}
}  // namespace

Image FinishIcon(IconFamily family, const Image& art) {
  switch (family) {
    case IconFamily::Space:
      return Sticker(SpaceWindow(art), 6.0f);
    case IconFamily::Zombie: {
      Image framed = Splat();
      framed.Draw(art, 0, 0, 256, 256);
      return Sticker(framed, 6.0f, Hex(0xefe6cc));
    }
    case IconFamily::Ninja: {
      Image framed = Enso();
      framed.Draw(art, 0, 0, 256, 256);
      return Sticker(framed, 6.0f);
    }
    case IconFamily::Trophy:
      return Sticker(art, 8.0f, Hex(0xfff4cc));
    case IconFamily::Nature:
      break;
  }
  return Sticker(art, 7.0f);
}

// A design's own family wins over the folder, which matters only for the gift box. The lookup uses
// the file name alone, so equal names in two folders share a design.
Image MakePrizeIcon(const std::string& fileName, const std::string& folder) {
  const auto& designs = AllIconDesigns();
  if (auto it = designs.find(fileName); it != designs.end()) return FinishIcon(it->second.family, it->second.paint());
  return FinishIcon(FamilyOfFolder(folder), GiftBox());
}

void AddIconAssets(AssetList& list, const std::filesystem::path& resourceRoot) {
  const auto file = resourceRoot / "GameData" / "catalogue.json";
  std::ifstream in(file);
  // The last argument turns parse exceptions off, so broken JSON comes back as a discarded value.
  // On failure no icon is added, but the run goes on.
  const auto catalogue = nlohmann::json::parse(in, nullptr, false);
  if (!in || catalogue.is_discarded() || !catalogue.is_object()) {
    std::fprintf(stderr, "assetgen: cannot read the catalogue %s\n", file.string().c_str());
    return;
  }
  std::set<std::string> seen;
  for (const char* section : {"prizes", "ticketRewards"}) {
    const auto it = catalogue.find(section);
    if (it == catalogue.end() || !it->is_array()) continue;
    for (const auto& entry : *it) {
      if (!entry.is_object()) continue;
      const auto icon = entry.find("icon");
      if (icon == entry.end() || !icon->is_string() || icon->get<std::string>().empty()) continue;
      const std::string path = icon->get<std::string>();
      // Prizes are walked first, so a picture named in both sections is queued once, as a prize
      // icon.
      if (!seen.insert(path).second) continue;
      const std::filesystem::path p(path);
      const std::string name = p.filename().string(), folder = p.parent_path().filename().string();
      // Captures copies, because the maker runs later on a worker thread, when these locals are
      // gone.
      auto make = [name, folder] { return MakePrizeIcon(name, folder); };
      // Prize lists show theirs small with a close-up; the games-played rewards keep one size.
      if (std::string(section) == "prizes") AddCatalogueIcon(list, path, "Prize icons", make);
      else list.push_back({path, "Reward icons", make});
    }
  }
}

}  // namespace assetgen
