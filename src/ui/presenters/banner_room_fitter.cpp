#include "ui/presenters/banner_room_fitter.h"

#include "engine/game_object.h"
#include "state/banner_room.h"

namespace rolvex {

void BannerRoomFitter::Awake() {
  rect_ = engine::Ref<engine::ui::RectTransform>(GetComponent<engine::ui::RectTransform>());
  if (engine::ui::RectTransform* rect = rect_.get()) {
    baseSize_ = rect->sizeDelta;
    basePosition_ = rect->anchoredPosition();
  }
  changedId_ = BannerRoom::Changed.Add([this](const engine::EventArgs&) { Apply(); });
  Apply();
}

void BannerRoomFitter::OnDestroy() { BannerRoom::Changed.Remove(changedId_); }

void BannerRoomFitter::Apply() {
  engine::ui::RectTransform* rect = rect_.get();
  if (!rect) return;
  // Lowering only the top edge: the height shrinks by the room and the pivot follows its share.
  const float room = BannerRoom::Height();
  rect->sizeDelta = glm::vec2(baseSize_.x, baseSize_.y - room);
  rect->SetAnchoredPosition(glm::vec2(basePosition_.x, basePosition_.y - room * rect->pivot.y));
}

}  // namespace rolvex
