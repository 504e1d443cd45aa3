/*
 * Wraps a button, the images found with it and an optional fade group. Awake collects them; a call
 * whose part is absent does nothing or returns null. A click enters through OnButtonClicked and
 * leaves as the Clicked event.
 */
#include "ui/presenters/button_view_presenter.h"

#include "engine/game_object.h"

namespace rolvex {

void ButtonViewPresenter::Awake() {
  _button = engine::Ref<engine::ui::Button>(GetComponent<engine::ui::Button>());
  // Emptied first so that a repeated Awake would not list the images twice.
  _images.clear();
  for (auto* image : gameObject().GetComponentsInChildren<engine::ui::Image>()) _images.emplace_back(image);
  _canvasGroup = engine::Ref<engine::ui::CanvasGroup>(GetComponent<engine::ui::CanvasGroup>());
  // The panel's own setting is kept so that Show can hand it to ShowGroup; without a group it
  // stays false.
  if (_canvasGroup) _canvasGroupBlocksRaycasts = _canvasGroup->blocksRaycasts;
}

void ButtonViewPresenter::Show(bool show) {
  _isVisible = show;
  ShowGroup(_canvasGroup.get(), _canvasGroupBlocksRaycasts, show);
  if (auto* button = _button.get()) {
    button->SetEnabled(show);
    // Show overrides an earlier MakeInteractable: after MakeInteractable(false), Show(true) makes
    // the button interactable again.
    button->interactable = show;
  }
}

void ButtonViewPresenter::MakeInteractable(bool enable) {
  if (auto* button = _button.get()) button->interactable = enable;
}

engine::ui::Image* ButtonViewPresenter::GetImage(int index) const {
  // With 3 images, 0 to 2 are valid; -1 and 3 give null.
  if (index < 0 || index >= ImageCount()) return nullptr;
  return _images[index].get();
}

void ButtonViewPresenter::SetSprite(int index, std::shared_ptr<engine::Texture> sprite) {
  if (auto* image = GetImage(index)) image->sprite = std::move(sprite);
}

std::shared_ptr<engine::Texture> ButtonViewPresenter::GetSprite(int index) const {
  auto* image = GetImage(index);
  return image ? image->sprite : nullptr;
}

void ButtonViewPresenter::OnButtonClicked() { Clicked.Invoke(this, engine::EventArgs::Empty); }

}  // namespace rolvex
