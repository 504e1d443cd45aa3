#pragma once

#include <string_view>

namespace rolvex {

// The four ranges of screen proportions the table's views are made for, widest first: tablets,
// older phones, 9:16 phones and the tall phones.
enum class ScreenShape { IPad, Legacy, Hd, Ultra };

inline ScreenShape ScreenShapeOf(float widthOverHeight) {
  if (widthOverHeight >= 0.75f) return ScreenShape::IPad;
  if (widthOverHeight >= 0.6f) return ScreenShape::Legacy;
  if (widthOverHeight >= 0.56f) return ScreenShape::Hd;
  return ScreenShape::Ultra;
}

// The name the table data gives a shape's placement.
inline std::string_view ScreenShapeKey(ScreenShape shape) {
  switch (shape) {
    case ScreenShape::IPad: return "iPad";
    case ScreenShape::Legacy: return "legacy";
    case ScreenShape::Hd: return "hd";
    case ScreenShape::Ultra: return "ultra";
  }
  return "legacy";
}

}  // namespace rolvex
