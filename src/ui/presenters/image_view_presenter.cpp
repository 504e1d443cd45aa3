/*
 * Wraps an image, its rectangle and a fade group, which Awake looks up once for the other methods.
 * Accessors check the reference they need, so a missing part makes setters do nothing and getters
 * return null or 0; only the position calls fall back to the plain transform.
 */
#include "ui/presenters/image_view_presenter.h"

#include "engine/game_object.h"

namespace rolvex {

void ImageViewPresenter::Awake() {
  _rectTransform = engine::Ref<engine::ui::RectTransform>(GetComponent<engine::ui::RectTransform>());
  _image = engine::Ref<engine::ui::Image>(GetComponent<engine::ui::Image>());
  // The group may sit on a parent and be shared with other objects; SetAlpha on this image then
  // fades those too.
  _canvasGroup = engine::Ref<engine::ui::CanvasGroup>(FindGroupInParents(gameObject()));
  if (_canvasGroup) _canvasGroupBlocksRaycast = _canvasGroup->blocksRaycasts;
}

void ImageViewPresenter::Show(bool show) {
  _isVisible = show;
  ShowGroup(_canvasGroup.get(), _canvasGroupBlocksRaycast, show);
}

void ImageViewPresenter::SetSpriteImage(std::shared_ptr<engine::Texture> sprite) {
  if (auto* image = _image.get()) image->sprite = std::move(sprite);
}

std::shared_ptr<engine::Texture> ImageViewPresenter::GetSpriteImage() const {
  auto* image = _image.get();
  return image ? image->sprite : nullptr;
}

void ImageViewPresenter::SetColor(glm::vec4 color) {
  if (auto* image = _image.get()) image->color = color;
}

void ImageViewPresenter::SetAlpha(float alpha) {
  if (auto* group = _canvasGroup.get()) group->alpha = alpha;
}

float ImageViewPresenter::GetAlpha() const {
  auto* group = _canvasGroup.get();
  // A result of 0 can mean that there is no group, not only that the image is fully transparent.
  return group ? group->alpha : 0.0f;
}

float ImageViewPresenter::GetWidth() const {
  auto* rect = _rectTransform.get();
  return rect ? rect->rect().width : 0.0f;
}

glm::vec3 ImageViewPresenter::GetLocalPosition() const {
  auto* rect = _rectTransform.get();
  if (!rect) return transform().localPosition();
  // The rectangle supplies only x and y, so z is taken from the transform.
  return glm::vec3(rect->LocalPivotPosition(), transform().localPosition().z);
}

void ImageViewPresenter::SetLocalPosition(glm::vec3 position) {
  if (auto* rect = _rectTransform.get()) {
    rect->SetLocalPivotPosition(glm::vec2(position));
    // Read after the pivot has moved, so x and y are written back as they now stand and only z
    // changes; a value read earlier could undo the move.
    glm::vec3 p = transform().localPosition();
    transform().SetLocalPosition(glm::vec3(p.x, p.y, position.z));
  } else {
    transform().SetLocalPosition(position);
  }
}

}  // namespace rolvex
