/*
 * Wraps a scroll bar on the same object. SetValue and GetValue reach it directly, while its
 * changes come in through OnValueChanged and go out as the ValueChanged event. Without a bar,
 * SetValue does nothing and GetValue gives 0.
 */
#include "ui/presenters/scroll_bar_view_presenter.h"

#include "engine/game_object.h"

namespace rolvex {

void ScrollBarViewPresenter::Awake() {
  _scrollBar = engine::Ref<engine::ui::Scrollbar>(GetComponent<engine::ui::Scrollbar>());
  _canvasGroup = engine::Ref<engine::ui::CanvasGroup>(GetComponent<engine::ui::CanvasGroup>());
  // Kept from the panel for later Show calls; false when there is no group.
  if (_canvasGroup) _canvasGroupBlocksRaycasts = _canvasGroup->blocksRaycasts;
}

void ScrollBarViewPresenter::Show(bool show) {
  _isVisible = show;
  ShowGroup(_canvasGroup.get(), _canvasGroupBlocksRaycasts, show);
}

void ScrollBarViewPresenter::SetValue(float value) {
  if (auto* bar = _scrollBar.get()) bar->SetValue(value);
}

float ScrollBarViewPresenter::GetValue() const {
  auto* bar = _scrollBar.get();
  return bar ? bar->value() : 0.0f;
}

// The argument is a temporary that lives only until Invoke returns, so a handler must copy Value
// to keep it.
void ScrollBarViewPresenter::OnValueChanged(float value) { ValueChanged.Invoke(this, FloatEventArgs(value)); }

}  // namespace rolvex
