/*
 * Caches the parts of a scroll view when the object wakes, then acts as a thin, null-tolerant
 * layer over them. Awake must run first: until it has filled the references, the setters do
 * nothing and the getters return null or zero. A layout without "Viewport" or "Content" gets the
 * same treatment for the parts that are absent.
 */
#include "ui/presenters/scroll_view_presenter.h"

#include "engine/game_object.h"

namespace rolvex {

void ScrollViewPresenter::Awake() {
  _canvasGroup = engine::Ref<engine::ui::CanvasGroup>(GetComponent<engine::ui::CanvasGroup>());
  // Remembered so that Show(true) restores the group's own setting instead of forcing input
  // blocking on; it has to be read before the first Show(false) clears it.
  if (_canvasGroup) _canvasGroupBlocksRaycasts = _canvasGroup->blocksRaycasts;
  engine::Transform* viewport = transform().Find("Viewport");
  engine::Transform* content = viewport ? viewport->Find("Content") : nullptr;
  _viewportRectTransform =
      engine::Ref<engine::ui::RectTransform>(viewport ? viewport->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr);
  _contentTransform = engine::Ref<engine::GameObject>(content ? &content->gameObject() : nullptr);
  _contentRectTransform =
      engine::Ref<engine::ui::RectTransform>(content ? content->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr);
  _scrollRect = engine::Ref<engine::ui::ScrollRect>(GetComponent<engine::ui::ScrollRect>());
}

engine::Transform* ScrollViewPresenter::GetContentTransform() const {
  engine::GameObject* content = _contentTransform.get();
  return content ? &content->transform() : nullptr;
}

void ScrollViewPresenter::Show(bool show) {
  _isVisible = show;
  ShowGroup(_canvasGroup.get(), _canvasGroupBlocksRaycasts, show);
}

void ScrollViewPresenter::SetContentHeight(float height) {
  if (auto* content = _contentRectTransform.get())
    content->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, height);
}

float ScrollViewPresenter::GetContentHeight() const {
  auto* content = _contentRectTransform.get();
  return content ? content->rect().height : 0.0f;
}

void ScrollViewPresenter::SetVerticalNormalizedPosition(float position) {
  if (auto* scroll = _scrollRect.get()) scroll->SetVerticalNormalizedPosition(position);
}

// Without a scroll rect this returns 0, the same value as a view scrolled to the bottom.
float ScrollViewPresenter::GetVerticalNormalizedPosition() const {
  auto* scroll = _scrollRect.get();
  return scroll ? scroll->verticalNormalizedPosition() : 0.0f;
}

float ScrollViewPresenter::GetViewportHeight() const {
  auto* viewport = _viewportRectTransform.get();
  return viewport ? viewport->rect().height : 0.0f;
}

}  // namespace rolvex
