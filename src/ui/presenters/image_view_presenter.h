#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/rendering.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// Presents one image; its fade group is the own one or the nearest above it.
class ImageViewPresenter : public ViewPresenter {
 public:
  void Awake() override;
  void Show(bool show) override;

  void SetSpriteImage(std::shared_ptr<engine::Texture> sprite);
  std::shared_ptr<engine::Texture> GetSpriteImage() const;
  void SetColor(glm::vec4 color);
  // The fade group's opacity, leaving the visible flag alone.
  void SetAlpha(float alpha);
  float GetAlpha() const;
  float GetWidth() const;
  glm::vec3 GetLocalPosition() const;
  void SetLocalPosition(glm::vec3 position);

  engine::ui::Image* image() const { return _image.get(); }

 private:
  engine::Ref<engine::ui::RectTransform> _rectTransform;
  engine::Ref<engine::ui::Image> _image;
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  bool _canvasGroupBlocksRaycast = false;
};

}  // namespace rolvex
