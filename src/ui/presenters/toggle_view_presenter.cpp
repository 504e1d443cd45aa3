/*
 * Wraps a toggle so that its visibility, state and input go through one presenter. Changes come
 * back in a loop: SetIsOn alters the toggle, whose notification calls OnValueChanged, which raises
 * ValueChanged, so listeners also hear changes made in code.
 */
#include "ui/presenters/toggle_view_presenter.h"

#include "engine/game_object.h"

namespace rolvex {

void ToggleViewPresenter::Awake() {
  _toggle = engine::Ref<engine::ui::Toggle>(GetComponent<engine::ui::Toggle>());
  _images.clear();
  for (auto* image : gameObject().GetComponentsInChildren<engine::ui::Image>()) _images.emplace_back(image);
  _canvasGroup = engine::Ref<engine::ui::CanvasGroup>(GetComponent<engine::ui::CanvasGroup>());
  if (_canvasGroup) _canvasGroupBlocksRaycasts = _canvasGroup->blocksRaycasts;
}

void ToggleViewPresenter::Show(bool show) {
  _isVisible = show;
  ShowGroup(_canvasGroup.get(), _canvasGroupBlocksRaycasts, show);
  if (auto* toggle = _toggle.get()) {
    // Showing also sets interactable to true, so an earlier MakeInteractable(false) is lost; call
    // that after Show to keep a visible toggle locked.
    toggle->SetEnabled(show);
    toggle->interactable = show;
  }
}

bool ToggleViewPresenter::IsOn() const {
  auto* toggle = _toggle.get();
  return toggle && toggle->isOn();
}

void ToggleViewPresenter::SetIsOn(bool isOn) {
  if (auto* toggle = _toggle.get()) toggle->SetIsOn(isOn);
}

void ToggleViewPresenter::MakeInteractable(bool enable) {
  if (auto* toggle = _toggle.get()) toggle->interactable = enable;
}

void ToggleViewPresenter::OnValueChanged() { ValueChanged.Invoke(this, engine::EventArgs::Empty); }

}  // namespace rolvex
