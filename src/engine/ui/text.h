#pragma once

#include <string>
#include <vector>

#include "engine/ui/graphic.h"

namespace engine::ui {

class Font;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A text drawn in DejaVu Sans (regular or bold) inside the element's rectangle.
class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 28.0f;  // reference units: the height of a line's em square
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool wrap = true;         // break lines at spaces to fit the rectangle's width
  float lineSpacing = 1.0f;

  // The width the text needs on one line per explicit line break, in own units.
  float preferredWidth() const;
  float preferredHeight() const;

  void Prepare(const UiNode& node);
  void AppendQuads(const UiNode& node, int windowHeight, std::vector<UiQuad>& out) const override;

  // The lines as laid out for a width (in pixels at that pixel size); wrapping applied.
  std::vector<std::u32string> Lines(Font& font, float pixelSize, float width) const;

  // The size glyphs are rendered at in the atlas for a drawn pixel size: exact for small sizes,
  // in steps above, so texts that grow or shrink in an animation reuse a few renderings.
  static int AtlasPixelSize(float pixelSize);

 private:
  static float PixelSize(const UiNode& node, float fontSize);
};

}  // namespace engine::ui
