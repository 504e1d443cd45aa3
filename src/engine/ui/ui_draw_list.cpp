#include "engine/ui/ui_draw_list.h"

#include <utility>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace engine::ui {

void CollectDrawList(std::vector<UiQuad>& out, int windowWidth, int windowHeight) {
  out.clear();
  auto* system = Engine::Get().FindService<UiSystem>();
  if (!system) return;
  std::vector<std::pair<UiNode, Graphic*>> drawn;
  system->Walk(windowWidth, windowHeight, [&](const UiNode& node) {
    if (node.alpha <= 0.0f) return;
    for (Graphic* g : node.object->GetComponents<Graphic>()) {
      if (g->isActiveAndEnabled()) drawn.emplace_back(node, g);
    }
  });
  // Glyphs are rendered first: a growing atlas would shift the texture coordinates of quads already made.
  for (auto& [node, g] : drawn) {
    if (auto* text = dynamic_cast<Text*>(g)) text->Prepare(node);
  }
  for (auto& [node, g] : drawn) g->AppendQuads(node, windowHeight, out);
}

}  // namespace engine::ui
