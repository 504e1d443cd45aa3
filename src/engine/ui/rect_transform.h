#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/screen.h"

namespace engine::ui {

class Canvas;

// Maps an element's local units to screen pixels (origin bottom-left, as input reports them).
// UI elements are axis-aligned: a frame is a per-axis scale and an offset.
struct UiFrame {
  glm::vec2 scale{1.0f};
  glm::vec2 offset{0.0f};
  glm::vec2 Apply(glm::vec2 local) const { return offset + scale * local; }
  Rect Apply(const Rect& local) const;
};

// Where an element lies: its rectangle in its own units (relative to its pivot) and the frame
// that takes those units to pixels.
struct UiPlacement {
  Rect local;
  UiFrame frame;
  Canvas* canvas = nullptr;
  Rect ScreenRect() const { return frame.Apply(local); }
};

// The rectangle of a UI element inside its parent's rectangle. The anchors are fractions of the
// parent's rectangle (0,0 lower-left, 1,1 upper-right); the pivot is the fraction of the own
// rectangle that the anchored position places. The anchored position is the transform's local
// position (x, y), so tweens that move an element move it in the layout; the local scale scales
// the element and its children around the pivot.
class RectTransform : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100.0f};

  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 position);

  // The size of the parent's rectangle, in the parent's units; zero when there is no laid-out parent.
  glm::vec2 ParentSize() const;
  // The own rectangle, relative to the pivot, in own units.
  Rect rect() const;
  glm::vec2 size() const;
  // Resizes along one axis keeping the anchors (the size grows around the pivot).
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The pivot's position relative to the parent's pivot, in the parent's units.
  glm::vec2 LocalPivotPosition() const;
  void SetLocalPivotPosition(glm::vec2 position);

  // Placement on a screen of the given pixel size; false when the element is not under a canvas.
  bool Resolve(UiPlacement& out, int screenWidth, int screenHeight) const;
  bool Resolve(UiPlacement& out) const;
  // The rectangle in screen pixels (origin bottom-left) on the current screen; empty when not placed.
  Rect ScreenRect() const;

  // The child's placement inside a parent placed at `parent`.
  UiPlacement PlaceIn(const UiPlacement& parent) const;
};

}  // namespace engine::ui
