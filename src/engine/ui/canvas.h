#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

// The root of a user interface. A screen canvas is drawn over the screen: layouts are made for a
// reference resolution (640 x 960) and scaled to the window by one factor, the smaller of width /
// reference width and height / reference height ("expand"), so the whole reference area always
// fits and the canvas grows along the longer side; elements anchored to the edges follow the real
// edges. A world canvas is a rectangle in the 3D scene (its own rect transform's size and pivot,
// placed, turned and scaled by its transform); it is drawn by the scene renderer and takes no input.
class Canvas : public Component {
 public:
  static constexpr glm::vec2 kReferenceResolution{640.0f, 960.0f};
  enum class RenderMode { ScreenSpace, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpace;
  glm::vec2 referenceResolution = kReferenceResolution;
  int sortingOrder = 0;  // higher draws later (on top) and is hit first
  // World canvases: texture pixels per canvas unit for their texts.
  float dynamicPixelsPerUnit = 4.0f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Pixels per reference unit on a screen of that size.
  float ScaleFactor(int screenWidth, int screenHeight) const;
  // Screen canvases: the whole screen, in reference units. World canvases: the own rectangle, in
  // units scaled by dynamicPixelsPerUnit.
  UiPlacement RootPlacement(int screenWidth, int screenHeight) const;
  bool isWorldSpace() const { return renderMode == RenderMode::WorldSpace; }
  // A canvas inside another canvas is laid out as a plain element of the outer one.
  bool isRootCanvas() const;
};

// Group opacity: multiplies the opacity of the object and its descendants; `blocksRaycasts` off lets
// pointer input pass through the whole group, `interactable` off disables the controls inside.
class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  bool interactable = true;
};

// Clips the drawing and the hit area of the descendants to the own rectangle (scroll viewports).
class RectMask2D : public Component {};

// One element of a canvas as the traversal sees it: its placement and what its ancestors impose.
struct UiNode {
  GameObject* object = nullptr;
  UiPlacement placement;
  float alpha = 1.0f;          // product of the group opacities
  bool blocksRaycasts = true;  // every group above lets input hit
  bool interactable = true;    // every group above allows interaction
  Rect clip;                   // screen pixels, origin bottom-left
  int canvasIndex = 0;         // position of the root canvas in drawing order
};

// The canvases of the running engine and the walk over their elements in drawing order.
class UiSystem {
 public:
  UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  static UiSystem& Get();

  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  // The root canvases of one kind in drawing order (sorting order, then the order they were enabled in).
  std::vector<Canvas*> RootCanvases(Canvas::RenderMode mode = Canvas::RenderMode::ScreenSpace) const;

  // Visits every active element under the screen canvases in drawing order (parents before
  // children, children in sibling order), for a screen of the given size.
  void Walk(int screenWidth, int screenHeight, const std::function<void(const UiNode&)>& visit) const;
  // The same over the world canvases; placements are in each canvas's scaled units.
  void WalkWorld(const std::function<void(const UiNode&)>& visit) const;

 private:
  struct Entry {
    Ref<Canvas> canvas;
    std::uint64_t order;
  };
  std::vector<Entry> canvases_;
  std::uint64_t nextOrder_ = 0;
};

// The group values in force at an object (product of opacities, all input flags), from its ancestors.
struct GroupState {
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  bool interactable = true;
};
GroupState GroupStateOf(const GameObject& object);

}  // namespace engine::ui
