#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/rendering.h"
#include "engine/routine.h"
#include "ui/presenters/button_view_presenter.h"
#include "ui/presenters/image_view_presenter.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// The close-up of a prize's picture: one big button (a tap anywhere closes it) with the picture.
class PrizesOverlayViewPresenter : public ViewPresenter {
 public:
  engine::Ref<ButtonViewPresenter> PrizeButton;
  engine::Ref<ImageViewPresenter> IconImage;

  void Start() override;
  void Show(bool show) override;

 private:
  bool _shownBeforeStart = false;
};

// Shows a cell's picture enlarged, in the tint the cell gave it, on the overlay stack.
class PrizesOverlayController : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  engine::Routine LoadAssets();
  void UnloadAssets();
  // Shows `sprite` at once and swaps in its full-size picture when that has loaded.
  void SetSpriteImage(std::shared_ptr<engine::Texture> sprite, glm::vec4 color);
  void Close();

  PrizesOverlayViewPresenter* GetViewPresenter() const { return prizesOverlayViewPresenter.get(); }

 private:
  engine::Ref<PrizesOverlayViewPresenter> prizesOverlayViewPresenter;
  engine::Ref<engine::Component> host_;
  engine::Routine LoadCloseUp(std::string path, std::uint64_t shown);

  std::uint64_t closeId_ = 0;
  std::uint64_t shown_ = 0;  // counts the pictures shown; a newer one or a close ends an older load
  std::weak_ptr<engine::Texture> listSprite_;  // what the list showed, put back when the close-up closes
};

}  // namespace rolvex
