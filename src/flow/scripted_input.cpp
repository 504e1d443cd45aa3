#include "flow/scripted_input.h"

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/ui/element_finder.h"
#include "flow/load_manager.h"

namespace rolvex {

namespace {
engine::KeyCode KeyNamed(const std::string& name) {
  if (name == "Escape") return engine::KeyCode::Escape;
  if (name == "Return") return engine::KeyCode::Return;
  if (name == "Space") return engine::KeyCode::Space;
  return engine::KeyCode::None;
}
}  // namespace

void ScriptedInput::Update() {
  if (heldKey_ != engine::KeyCode::None) {
    engine::Input::state().KeyEvent(heldKey_, false);
    heldKey_ = engine::KeyCode::None;
  }
  if (finished()) return;
  // Scene changes finish first: nothing a player could tap shows under the loading overlay.
  if (LoadManager* loader = LoadManager::instance(); loader && loader->isLoading) return;
  if (Run(steps[next_])) {
    ++next_;
    waited_ = 0;
    return;
  }
  if (++waited_ > patienceFrames) {
    spdlog::error("Scripted input: \"{}\" could not be done; skipped", steps[next_]);
    ++next_;
    waited_ = 0;
  }
}

bool ScriptedInput::Run(const std::string& step) {
  if (step.rfind("wait:", 0) == 0) {
    if (waitLeft_ < 0) waitLeft_ = std::max(0, std::atoi(step.c_str() + 5));
    if (waitLeft_-- > 0) return false;
    waitLeft_ = -1;
    return true;
  }
  if (step.rfind("key:", 0) == 0) {
    const engine::KeyCode key = KeyNamed(step.substr(4));
    if (key == engine::KeyCode::None) {
      spdlog::error("Scripted input: unknown key in \"{}\"", step);
      return true;
    }
    engine::Input::state().KeyEvent(key, true);
    heldKey_ = key;
    return true;
  }
  if (step.rfind("message:", 0) == 0) {
    const std::string target = step.substr(8);
    const auto dot = target.find('.');
    if (dot == std::string::npos) {
      spdlog::error("Scripted input: \"{}\" is not message:Object.Method", step);
      return true;
    }
    return engine::SendMessage(target.substr(0, dot), target.substr(dot + 1), "");
  }
  if (!engine::ui::Tap(step)) return false;
  spdlog::debug("Scripted input: tapped {}", step);
  return true;
}

}  // namespace rolvex
