/*
 * Sets a fade group's opacity and input blocking, and finds the group that governs an object by
 * walking up its parents.
 */
#include "ui/presenters/view_presenter.h"

#include "engine/game_object.h"
#include "engine/ui/canvas.h"

namespace rolvex {

void ViewPresenter::ShowGroup(engine::ui::CanvasGroup* group, bool blocksRaycastsAtCreation, bool show) {
  if (!group) return;
  group->alpha = show ? 1.0f : 0.0f;
  // A group created with blocking off stays off even when shown.
  group->blocksRaycasts = show ? blocksRaycastsAtCreation : false;
}

engine::ui::CanvasGroup* ViewPresenter::FindGroupInParents(engine::GameObject& object) {
  for (engine::Transform* t = &object.transform(); t; t = t->parent()) {
    if (auto* group = t->gameObject().GetComponent<engine::ui::CanvasGroup>()) return group;
  }
  return nullptr;
}

}  // namespace rolvex
