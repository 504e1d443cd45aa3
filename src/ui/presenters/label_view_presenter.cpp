/*
 * Wraps a text found on or below the object, together with a fade group from the object or its
 * parents. Awake does the lookups; without a text, setters do nothing and getters return an empty
 * string or 0.
 */
#include "ui/presenters/label_view_presenter.h"

#include "engine/game_object.h"

namespace rolvex {

void LabelViewPresenter::Awake() {
  auto* text = gameObject().GetComponentInChildren<engine::ui::Text>();
  _text = engine::Ref<engine::ui::Text>(text);
  // The text may sit on a child, so its rectangle is looked up on the text's own object; no text
  // means no rectangle.
  _textRectTransform = engine::Ref<engine::ui::RectTransform>(text ? text->GetComponent<engine::ui::RectTransform>() : nullptr);
  _canvasGroup = engine::Ref<engine::ui::CanvasGroup>(FindGroupInParents(gameObject()));
  // Remembered from the panel because each Show passes it to ShowGroup.
  if (_canvasGroup) _canvasGroupBlocksRaycast = _canvasGroup->blocksRaycasts;
}

void LabelViewPresenter::Show(bool show) {
  _isVisible = show;
  ShowGroup(_canvasGroup.get(), _canvasGroupBlocksRaycast, show);
}

std::string LabelViewPresenter::GetText() const {
  auto* text = _text.get();
  return text ? text->text : std::string();
}

void LabelViewPresenter::SetText(const std::string& value) {
  if (auto* text = _text.get()) text->text = value;
}

void LabelViewPresenter::SetColor(glm::vec4 color) {
  if (auto* text = _text.get()) text->color = color;
}

float LabelViewPresenter::GetPreferredTextWidth() const {
  auto* text = _text.get();
  return text ? text->preferredWidth() : 0.0f;
}

}  // namespace rolvex
