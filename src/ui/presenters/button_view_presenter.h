#pragma once

#include <memory>
#include <vector>

#include "engine/rendering.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// Presents one button and every picture on it.
class ButtonViewPresenter : public ViewPresenter {
 public:
  PresenterEvent Clicked;

  void Awake() override;
  void Show(bool show) override;
  void MakeInteractable(bool enable);
  // Out-of-range indices do nothing (or return none).
  void SetSprite(int index, std::shared_ptr<engine::Texture> sprite);
  std::shared_ptr<engine::Texture> GetSprite(int index) const;
  engine::ui::Image* GetImage(int index) const;
  int ImageCount() const { return static_cast<int>(_images.size()); }
  // Bound to the button's click in the panel.
  void OnButtonClicked();

 private:
  engine::Ref<engine::ui::Button> _button;
  std::vector<engine::Ref<engine::ui::Image>> _images;
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  bool _canvasGroupBlocksRaycasts = false;
};

}  // namespace rolvex
