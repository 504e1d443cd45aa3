#pragma once

#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// Presents one toggle and every picture on it.
class ToggleViewPresenter : public ViewPresenter {
 public:
  PresenterEvent ValueChanged;

  void Awake() override;
  void Show(bool show) override;

  bool IsOn() const;
  // Raises ValueChanged when the value changes (through the toggle's own notification).
  void SetIsOn(bool isOn);
  void MakeInteractable(bool enable);
  // Bound to the toggle's change notification in the panel.
  void OnValueChanged();

 private:
  engine::Ref<engine::ui::Toggle> _toggle;
  std::vector<engine::Ref<engine::ui::Image>> _images;
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  bool _canvasGroupBlocksRaycasts = false;
};

}  // namespace rolvex
