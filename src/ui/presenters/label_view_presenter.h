#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// Presents the first text on its object or below it.
class LabelViewPresenter : public ViewPresenter {
 public:
  void Awake() override;
  void Show(bool show) override;

  std::string GetText() const;
  void SetText(const std::string& value);
  void SetColor(glm::vec4 color);
  // The width the text needs in the layout, in reference units.
  float GetPreferredTextWidth() const;

 private:
  engine::Ref<engine::ui::Text> _text;
  engine::Ref<engine::ui::RectTransform> _textRectTransform;
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  bool _canvasGroupBlocksRaycast = false;
};

}  // namespace rolvex
