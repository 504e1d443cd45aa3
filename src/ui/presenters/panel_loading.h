#pragma once

#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/ui/panel.h"

namespace rolvex {

// The resource path of a screen panel of this edition: "UI/Anniversary/" + name ("UI/Classic/" + name
// in the Classic edition).
std::string EditionPanelPath(const std::string& panelName);
// The resource path of a panel both editions share: "UI/Common/" + name.
std::string CommonPanelPath(const std::string& panelName);

// Places a copy of a loaded panel under the child "Canvas" of a screen controller's object, as the
// first child (drawn beneath later panels) or the last. Null, logged, when the panel did not load,
// is broken, or there is no "Canvas".
engine::GameObject* PlacePanel(const std::shared_ptr<engine::ui::PanelAsset>& panel, engine::GameObject& owner,
                               bool asFirstChild);

}  // namespace rolvex
