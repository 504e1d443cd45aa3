#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object.h"
#include "engine/screen.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

struct UiNode;
class ScrollRect;

// Keyboard and controller use of every screen without code of its own: the arrow keys move a
// focus to the nearest control in their direction, Enter presses the focused control as a click
// would, and on a slider the left and right keys move its value. The controls are those a pointer could click now: enabled and interactable, and not
// covered at their centre, so a dialog over a menu keeps the focus to itself. The focus shows
// (a frame around the control, drawn over the screen) from the first key on, and hides again when
// the mouse is pressed. When the focused control goes away (a screen closes or changes), the focus
// moves to the first control of what is shown now, top left first. In a scroll view the controls
// scrolled out of sight are in reach too, and the view scrolls to show the one focused.
class FocusNavigator {
 public:
  static FocusNavigator& Get();

  // While this answers true the keys are the game's own (a game in play): no focus moves or shows.
  std::function<bool()> suspended;
  // The frame's colour and thickness (reference units of the focused control's canvas); its
  // opacity breathes so it catches the eye.
  glm::vec4 frameColor{1.0f, 0.9f, 0.3f, 1.0f};
  float frameThickness = 5.0f;
  float frameMargin = 4.0f;
  float sliderStep = 0.1f;  // of a slider's range, per key

  // Once per frame, after the pointer's events.
  void Process();

  GameObject* focused() const { return focus_.get(); }
  bool isShown() const;
  // Focuses `object` (a control on the screen) and shows the focus.
  void SetFocus(GameObject* object);
  // The frame's quads when the focus shows on this node; for the draw list.
  void AppendFrame(const UiNode& node, int windowHeight, std::vector<UiQuad>& out) const;

  enum class Direction { Up, Down, Left, Right };
  // The control the focus would move to from the focused one (or from nothing, the first one).
  GameObject* Neighbour(Direction direction) const;

 private:
  struct Control {
    GameObject* object;
    Rect rect;                  // screen pixels, origin bottom-left
    ScrollRect* list;           // the scroll view it lies in, or null
  };
  std::vector<Control> Controls() const;
  static const Control* First(const std::vector<Control>& controls);
  void Focus(const Control* control);
  const Control* Step(const std::vector<Control>& controls, Direction direction) const;
  void Submit(GameObject* object);

  Ref<GameObject> focus_;
  bool shown_ = false;
};

}  // namespace engine::ui
