#pragma once

#include <string>

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/ui/panel.h"
#include "ui/presenters/panel_loading.h"

namespace rolvex {

// The common first steps of a screen controller: loads the panel at `path` asynchronously, places a
// copy under the owner's child "Canvas" (first child: drawn beneath later panels), hides it until
// navigation shows it, and hands out its presenter. A file that is missing or broken, or a panel
// without the presenter, is logged with the path (and the line of the error) and leaves `out`
// empty, so the screen is never pushed.
template <class Presenter>
engine::Routine LoadScreenPanel(std::string path, engine::GameObject& owner, bool asFirstChild,
                                engine::Ref<Presenter>& out, bool startHidden = true) {
  auto request = engine::Resources::LoadAsync<engine::ui::PanelAsset>(path);
  while (!request->isDone()) co_await engine::NextFrame();
  if (!request->asset) {
    spdlog::error("{}: panel {} is missing", owner.name(), path);
    co_return;
  }
  engine::GameObject* copy = PlacePanel(request->asset, owner, asFirstChild);
  Presenter* view = copy ? copy->GetComponent<Presenter>() : nullptr;
  if (!view) {
    if (copy) {
      spdlog::error("{}: panel {} has no presenter of its screen on its root", owner.name(), path);
      engine::Destroy(copy);
    }
    co_return;
  }
  if (startHidden) view->Show(false);
  out = engine::Ref<Presenter>(view);
}

}  // namespace rolvex
