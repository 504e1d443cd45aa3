#pragma once

#include "engine/event.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "ui/presenters/event_args.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// Presents a scroll bar used as a slider.
class ScrollBarViewPresenter : public ViewPresenter {
 public:
  engine::Event<ViewPresenter*, const FloatEventArgs&> ValueChanged;

  void Awake() override;
  void Show(bool show) override;

  // Raises ValueChanged when the value changes (through the bar's own notification).
  void SetValue(float value);
  float GetValue() const;
  // Bound to the bar's change notification in the panel.
  void OnValueChanged(float value);

 private:
  engine::Ref<engine::ui::Scrollbar> _scrollBar;
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  bool _canvasGroupBlocksRaycasts = false;
};

}  // namespace rolvex
