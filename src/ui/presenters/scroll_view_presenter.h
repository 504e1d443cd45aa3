#pragma once

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/rect_transform.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// Presents a scroll view whose child "Viewport" holds the scrolled child "Content".
class ScrollViewPresenter : public ViewPresenter {
 public:
  void Awake() override;
  void Show(bool show) override;

  engine::Transform* GetContentTransform() const;
  // Resizes the content vertically, keeping its anchors.
  void SetContentHeight(float height);
  float GetContentHeight() const;
  // 1 shows the top, 0 the bottom.
  void SetVerticalNormalizedPosition(float position);
  float GetVerticalNormalizedPosition() const;
  float GetViewportHeight() const;

 private:
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  bool _canvasGroupBlocksRaycasts = false;
  engine::Ref<engine::GameObject> _contentTransform;  // the content's object; its transform is handed out
  engine::Ref<engine::ui::RectTransform> _contentRectTransform;
  engine::Ref<engine::ui::RectTransform> _viewportRectTransform;
  engine::Ref<engine::ui::ScrollRect> _scrollRect;
};

}  // namespace rolvex
