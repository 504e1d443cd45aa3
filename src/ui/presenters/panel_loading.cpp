/*
 * Builds the resource paths of panels and puts a loaded panel into a screen's canvas. PlacePanel
 * checks the asset, then the canvas, and only then makes the copy, so a logged failure adds
 * nothing to the scene.
 */
#include "ui/presenters/panel_loading.h"

#include <spdlog/spdlog.h>

#include "state/edition.h"

namespace rolvex {

std::string EditionPanelPath(const std::string& panelName) {
  // The parentheses are needed: + binds tighter than ?:, so without them the name would be
  // appended only to the Anniversary path.
  return (Edition::isClassic ? "UI/Classic/" : "UI/Anniversary/") + panelName;
}

std::string CommonPanelPath(const std::string& panelName) { return "UI/Common/" + panelName; }

engine::GameObject* PlacePanel(const std::shared_ptr<engine::ui::PanelAsset>& panel, engine::GameObject& owner,
                               bool asFirstChild) {
  if (!panel || !panel->ok()) {
    // A null asset has no error text to ask for; a broken one adds its own in brackets.
    spdlog::error("{}: its panel did not load{}", owner.name(), panel ? " (" + panel->error() + ")" : std::string());
    return nullptr;
  }
  engine::Transform* canvas = owner.transform().Find("Canvas");
  if (!canvas) {
    spdlog::error("{} has no child \"Canvas\" for its panel {}", owner.name(), panel->file());
    return nullptr;
  }
  engine::GameObject* copy = panel->Instantiate(canvas);
  if (copy && asFirstChild) copy->transform().SetAsFirstSibling();
  return copy;
}

}  // namespace rolvex
