/*
 * Turns a UTF-8 string into textured quads, one per visible glyph, inside an element's rectangle.
 * Prepare has to run before AppendQuads, for all texts that share a font: it loads the glyphs into
 * the font's atlas, whose size AppendQuads then uses for its texture coordinates. Both derive the
 * same atlas size from the node's scale, and AppendQuads scales the glyphs from there to the drawn
 * size. The preferred sizes work in the element's own units and ignore wrapping.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"

namespace engine::ui {

namespace {
// Returns at least one line, so an empty text still has the height of one. A trailing newline adds
// an empty last line, and carriage returns are dropped wherever they stand.
std::vector<std::u32string> SplitLines(const std::u32string& text) {
  std::vector<std::u32string> lines(1);
  for (char32_t c : text) {
    if (c == U'\n') {
      lines.emplace_back();
    } else if (c != U'\r') {
      lines.back().push_back(c);
    }
  }
  return lines;
}
}  // namespace

std::vector<std::u32string> Text::Lines(Font& font, float px, float width) const {
  std::vector<std::u32string> out;
  for (auto& line : SplitLines(DecodeUtf8(text))) {
    // The half pixel of slack keeps rounding from wrapping a line in a box sized to fit it
    // exactly.
    if (!wrap || font.MeasureLine(line, px) <= width + 0.5f) {
      out.push_back(line);
      continue;
    }
    // Greedy word wrap; a single word wider than the box stays on its own line.
    std::u32string current;
    std::size_t i = 0;
    // The bound includes line.size() so that a trailing space yields a last, empty word and is
    // kept. After the last word i becomes line.size() + 1, which ends the loop.
    while (i <= line.size()) {
      std::size_t end = line.find(U' ', i);
      if (end == std::u32string::npos) end = line.size();
      std::u32string word = line.substr(i, end - i);
      std::u32string candidate = current.empty() ? word : current + U' ' + word;
      if (!current.empty() && font.MeasureLine(candidate, px) > width + 0.5f) {
        out.push_back(current);
        current = word;
      } else {
        current = candidate;
      }
      i = end + 1;
    }
    out.push_back(current);
  }
  return out;
}

float Text::preferredWidth() const {
  Font* font = Font::Get(bold);
  float widest = 0.0f;
  for (auto& line : SplitLines(DecodeUtf8(text))) {
    // Without a font, a character counts as half an em: 10 characters at size 28 give 140.
    widest = std::max(widest, font ? font->MeasureLine(line, fontSize) : 0.5f * fontSize * line.size());
  }
  return widest;
}

float Text::preferredHeight() const {
  Font* font = Font::Get(bold);
  std::size_t lines = SplitLines(DecodeUtf8(text)).size();
  float lineHeight = font ? font->LineHeight(fontSize) : fontSize * 1.2f;
  return lineHeight * lineSpacing * float(lines);
}

float Text::PixelSize(const UiNode& node, float fontSize) { return fontSize * std::abs(node.placement.frame.scale.y); }

int Text::AtlasPixelSize(float px) {
  // Rounds up to a multiple of 4 above 24 and of 8 above 64: 30 becomes 32 and 70 becomes 72. A
  // size of 300 becomes 304 and is then capped at 256.
  int size = int(std::lround(px));
  if (size > 64) {
    size = (size + 7) / 8 * 8;
  } else if (size > 24) {
    size = (size + 3) / 4 * 4;
  }
  return std::clamp(size, 1, 256);
}

void Text::Prepare(const UiNode& node) {
  Font* font = Font::Get(bold);
  if (!font || text.empty()) return;
  const float px = PixelSize(node, fontSize);
  if (px <= 0.0f) return;
  const int atlasPx = AtlasPixelSize(px);
  for (char32_t c : DecodeUtf8(text)) font->GetGlyph(c, atlasPx);
}

void Text::AppendQuads(const UiNode& node, int windowHeight, std::vector<UiQuad>& out) const {
  Font* font = Font::Get(bold);
  glm::vec4 c = DrawColor(node);
  if (!font || text.empty() || c.a <= 0.0f) return;
  const float px = PixelSize(node, fontSize);
  if (px <= 0.0f) return;
  const int atlasPx = AtlasPixelSize(px);
  // A drawn size of 30 uses the atlas size 32, so k is 0.9375.
  const float k = px / float(atlasPx);  // glyph bitmaps are scaled from the atlas size to the drawn size
  const bool exact = std::abs(k - 1.0f) < 1e-4f;
  const Rect box = node.placement.ScreenRect();  // pixels, origin bottom-left
  const auto lines = Lines(*font, px, box.width);
  const float lineHeight = font->LineHeight(px) * lineSpacing;
  const float blockHeight = lineHeight * float(lines.size());
  // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, which gives
  // column 2 and row 1.
  const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  // Top of the text block, measured downwards from the box's top edge.
  float top = row == 0 ? 0.0f : row == 1 ? (box.height - blockHeight) * 0.5f : box.height - blockHeight;
  const auto& atlas = font->atlas();
  // Read once for the whole text, so the atlas must not grow during the loop below.
  const float aw = float(atlas->width), ah = float(atlas->height);
  // Flips to a top-left origin: in a window 1080 high, a box at y 100 with height 50 has its top
  // edge at 930.
  const float boxTopWindow = windowHeight - (box.y + box.height);
  const Rect clip = ToWindow(node.clip, windowHeight);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const auto& line = lines[l];
    float width = font->MeasureLine(line, px);
    float penX = box.x + (column == 0 ? 0.0f : column == 1 ? (box.width - width) * 0.5f : box.width - width);
    float baseline = boxTopWindow + top + lineHeight * float(l) + font->Ascent(px);
    if (exact) {
      // Whole pixels keep unscaled glyphs crisp.
      penX = std::round(penX);
      baseline = std::round(baseline);
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
      const Font::Glyph& g = font->GetGlyph(line[i], atlasPx);
      // A glyph without a bitmap, such as a space, makes no quad but still moves the pen.
      if (g.width > 0) {
        out.push_back(MakeUiQuad(Rect{penX + g.xOffset * k, baseline + g.yOffset * k, g.width * k, g.height * k}, atlas,
                                 Rect{g.x / aw, g.y / ah, g.width / aw, g.height / ah}, c, clip));
      }
      // Advances are taken at the drawn size, not the atlas size, so the spacing agrees with
      // MeasureLine and the alignment holds.
      penX += font->Advance(line[i], px);
      if (i + 1 < line.size()) penX += font->Kerning(line[i], line[i + 1], px);
    }
  }
}

}  // namespace engine::ui
