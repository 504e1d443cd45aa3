#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/rendering.h"

namespace engine::ui {

// A TrueType face with a glyph atlas: glyphs are rendered on first use at the pixel size they are
// drawn at, into one in-memory texture that grows (and bumps its version) as glyphs are added.
class Font {
 public:
  struct Glyph {
    int x = 0, y = 0, width = 0, height = 0;  // atlas pixels, rows from the top
    float xOffset = 0, yOffset = 0;           // from the pen position on the baseline to the bitmap's top-left, y down
    float advance = 0;
  };

  // The game's faces (regular and bold), loaded on first use; null when the font file is missing.
  static Font* Get(bool bold);

  static std::unique_ptr<Font> FromFile(const std::string& path, std::string name);

  // Metrics at a pixel height (the font size), linear in it.
  float Ascent(float pixelHeight) const;
  float Descent(float pixelHeight) const;  // negative: below the baseline
  float LineHeight(float pixelHeight) const;
  float Advance(char32_t codepoint, float pixelHeight) const;
  float Kerning(char32_t left, char32_t right, float pixelHeight) const;
  float MeasureLine(std::u32string_view line, float pixelHeight) const;

  // The glyph at a whole pixel size, rendering it into the atlas when new.
  const Glyph& GetGlyph(char32_t codepoint, int pixelHeight);
  const std::shared_ptr<Texture>& atlas() const { return atlas_; }

  ~Font();

 private:
  Font() = default;
  bool Place(int w, int h, int& x, int& y);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::shared_ptr<Texture> atlas_;
  std::map<std::pair<char32_t, int>, Glyph> glyphs_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine::ui
