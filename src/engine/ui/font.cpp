/*
 * Turns a TrueType file into text metrics and glyph bitmaps through stb_truetype, and decodes
 * UTF-8 into the code points those calls take. A face is loaded once per engine and starts with a
 * blank atlas. GetGlyph then looks in the cache, asks Place for room on a miss, and copies the
 * coverage into the atlas. Place and GetGlyph share the shelf position, the atlas pixels and the
 * glyph cache, so these three must be reset together.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <spdlog/spdlog.h>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "engine/engine.h"
#include "engine/resources.h"

namespace engine::ui {

namespace {
constexpr const char* kRegularFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Neither side a power of two (the height doubles from 250), like nearly all the UI's pictures: a
// software renderer compiles a shader variant for each kind of picture it samples, and the text of
// the first frame then needs none of its own.
constexpr int kAtlasWidth = 1000;
constexpr int kAtlasFirstHeight = 250;
constexpr int kAtlasMaxHeight = 4000;

// The faces belong to the engine, so every engine starts with a fresh atlas.
struct FontLibrary {
  std::unique_ptr<Font> faces[2];
  bool tried[2] = {false, false};
};
}  // namespace

struct Font::Impl {
  // The whole font file. stb_truetype copies nothing and keeps a pointer into it, so it must live,
  // unmoved and unchanged, as long as info is used.
  std::string bytes;
  stbtt_fontinfo info{};
  // In the font's own units, and descent is negative below the baseline; ScaleFor gives the factor
  // to pixels.
  int ascent = 0, descent = 0, lineGap = 0;
  float ScaleFor(float px) const { return stbtt_ScaleForPixelHeight(&info, px); }
};

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
Font::~Font() = default;

Font* Font::Get(bool bold) {
  auto& library = Engine::Get().Service<FontLibrary>();
  int i = bold ? 1 : 0;
  if (!library.tried[i]) {
    // Set before loading, so a missing or unreadable face is tried and logged once, and later
    // calls return null without touching the disk.
    library.tried[i] = true;
    library.faces[i] = FromFile(bold ? kBoldFace : kRegularFace, bold ? "DejaVuSans-Bold" : "DejaVuSans");
    if (!library.faces[i]) spdlog::error("UI font {} is missing; texts are not drawn", bold ? kBoldFace : kRegularFace);
  }
  return library.faces[i].get();
}

std::unique_ptr<Font> Font::FromFile(const std::string& path, std::string name) {
  auto bytes = ResourceManager::ReadFile(path);
  if (!bytes) return nullptr;
  std::unique_ptr<Font> font(new Font());
  font->impl_ = std::make_unique<Impl>();
  // The bytes move to their final place before a pointer to them is taken; moving the string
  // afterwards could leave stb_truetype with a dangling pointer.
  font->impl_->bytes = std::move(*bytes);
  const auto* data = reinterpret_cast<const unsigned char*>(font->impl_->bytes.data());
  int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || !stbtt_InitFont(&font->impl_->info, data, offset)) {
    spdlog::error("UI font {} cannot be read", path);
    return nullptr;
  }
  stbtt_GetFontVMetrics(&font->impl_->info, &font->impl_->ascent, &font->impl_->descent, &font->impl_->lineGap);
  // White pixels whose alpha is the glyph coverage, so quads tint them with their colour.
  std::vector<std::uint8_t> pixels(std::size_t(kAtlasWidth) * kAtlasFirstHeight * 4, 0);
  for (std::size_t p = 0; p < pixels.size(); p += 4) pixels[p] = pixels[p + 1] = pixels[p + 2] = 255;
  font->atlas_ = Texture::FromPixels(kAtlasWidth, kAtlasFirstHeight, std::move(pixels), "FontAtlas/" + name);
  return font;
}

float Font::Ascent(float px) const { return impl_->ascent * impl_->ScaleFor(px); }
float Font::Descent(float px) const { return impl_->descent * impl_->ScaleFor(px); }
float Font::LineHeight(float px) const {
  // Subtracting the negative descent adds it: an ascent of 8, a descent of -2 and a gap of 1 give
  // 11 units.
  return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->ScaleFor(px);
}
float Font::Advance(char32_t cp, float px) const {
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&impl_->info, int(cp), &advance, &bearing);
  return advance * impl_->ScaleFor(px);
}
float Font::Kerning(char32_t left, char32_t right, float px) const {
  return stbtt_GetCodepointKernAdvance(&impl_->info, int(left), int(right)) * impl_->ScaleFor(px);
}
float Font::MeasureLine(std::u32string_view line, float px) const {
  float width = 0.0f;
  for (std::size_t i = 0; i < line.size(); ++i) {
    width += Advance(line[i], px);
    // Kerning belongs to a pair, so nothing is added after the last character, and an empty line
    // measures 0.
    if (i + 1 < line.size()) width += Kerning(line[i], line[i + 1], px);
  }
  return width;
}

// Packs glyphs left to right on shelves, each as tall as its tallest glyph, with a pixel kept free
// between neighbours so that sampling one does not pick up the next. With shelfX_ at 1, a glyph 20
// wide leaves it at 22. On failure x and y stay unset.
bool Font::Place(int w, int h, int& x, int& y) {
  if (w + 2 > kAtlasWidth) return false;
  if (shelfX_ + w + 1 > kAtlasWidth) {
    // Must come before the height check below, which tests the shelf the glyph will really stand
    // on.
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 1;
    shelfHeight_ = 0;
  }
  while (shelfY_ + h + 1 > atlas_->height) {
    // Doubling runs 250, 500, 1000, 2000, 4000. The width is fixed, so new rows are appended at
    // the end and glyphs already placed keep their pixel positions; coordinates divided by the
    // height do change.
    int grown = atlas_->height * 2;
    if (grown > kAtlasMaxHeight) return false;
    std::size_t old = atlas_->rgba.size();
    atlas_->rgba.resize(std::size_t(kAtlasWidth) * grown * 4, 0);
    for (std::size_t p = old; p < atlas_->rgba.size(); p += 4) atlas_->rgba[p] = atlas_->rgba[p + 1] = atlas_->rgba[p + 2] = 255;
    atlas_->height = grown;
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

const Font::Glyph& Font::GetGlyph(char32_t cp, int px) {
  auto key = std::make_pair(cp, px);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph glyph;
  float scale = impl_->ScaleFor(float(px));
  int x0, y0, x1, y1;
  stbtt_GetCodepointBitmapBox(&impl_->info, int(cp), scale, scale, &x0, &y0, &x1, &y1);
  glyph.advance = Advance(cp, float(px));
  glyph.xOffset = float(x0);
  glyph.yOffset = float(y0);
  int w = x1 - x0, h = y1 - y0;
  // A glyph with an empty box, such as a space, takes no atlas room but is still cached with its
  // advance.
  if (w > 0 && h > 0) {
    int x, y;
    bool placed = Place(w, h, x, y);
    if (!placed) {
      // Full: start the atlas afresh; the glyphs still in use are rendered again as they are drawn.
      spdlog::info("UI font atlas full; starting it afresh");
      // The cached positions would point at erased pixels, so they go first. This also ends the
      // life of Glyph references handed out earlier; a caller must not hold one across another
      // GetGlyph call.
      glyphs_.clear();
      std::fill(atlas_->rgba.begin(), atlas_->rgba.end(), std::uint8_t(255));
      // Colour stays white and alpha returns to 0, the same blank state FromFile creates. The
      // atlas keeps the height it has grown to.
      for (std::size_t p = 3; p < atlas_->rgba.size(); p += 4) atlas_->rgba[p] = 0;
      shelfX_ = shelfY_ = 1;
      shelfHeight_ = 0;
      ++atlas_->version;
      placed = Place(w, h, x, y);
    }
    if (placed) {
      std::vector<unsigned char> coverage(std::size_t(w) * h);
      stbtt_MakeCodepointBitmap(&impl_->info, coverage.data(), w, h, w, scale, scale, int(cp));
      for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
          // Only the alpha byte, the fourth of each pixel, is written.
          atlas_->rgba[(std::size_t(y + row) * kAtlasWidth + (x + col)) * 4 + 3] = coverage[std::size_t(row) * w + col];
        }
      }
      glyph.x = x;
      glyph.y = y;
      glyph.width = w;
      glyph.height = h;
      ++atlas_->version;
    } else {
      spdlog::warn("UI font atlas is full; a glyph is left out");
    }
  }
  // A glyph that found no room is cached too, with zero width and height, so it is not tried again
  // until the cache is cleared.
  return glyphs_.emplace(key, glyph).first->second;
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The number of continuation bytes the lead byte announces, or -1 when it cannot start a
    // sequence.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // Also catches a sequence cut off by the end of the text, so the loop below never reads past
    // it.
    if (extra < 0 || i + extra >= s.size()) {
      if (extra != 0) {
        out.push_back(U'\uFFFD');
        ++i;
        continue;
      }
    }
    // Keeps the payload bits of the lead byte. For C3 A9, extra is 1 and the mask 0x1F, leaving 3;
    // the next byte adds 0x29, giving 0xE9.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool bad = false;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        bad = true;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (bad) {
      out.push_back(U'\uFFFD');
      // Steps over the lead byte alone, so a valid character right after a broken sequence is
      // still decoded.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

}  // namespace engine::ui
