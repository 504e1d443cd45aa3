/*
 * Builds the lists of quads the renderer draws, one for the window and one for canvases placed in
 * the world. Both collectors work in three passes: walk the UI tree and note the visible graphics,
 * prepare all texts, then let the graphics append their quads in the order of the walk. World
 * quads are first laid out flat and then carried through the canvas's transform.
 */
#include "engine/ui/ui_draw_list.h"

#include <functional>
#include <utility>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace engine::ui {

namespace {
using Drawn = std::vector<std::pair<UiNode, Graphic*>>;

// The returned callback refers to `drawn`, which must outlive the walk. Nodes are copied into it,
// since they are needed again in the later passes.
std::function<void(const UiNode&)> Gather(Drawn& drawn) {
  return [&drawn](const UiNode& node) {
    if (node.alpha <= 0.0f) return;
    for (Graphic* g : node.object->GetComponents<Graphic>()) {
      if (g->isActiveAndEnabled()) drawn.emplace_back(node, g);
    }
  };
}

// Glyphs are rendered first: a growing atlas would shift the texture coordinates of quads already made.
void PrepareTexts(Drawn& drawn) {
  for (auto& [node, g] : drawn) {
    if (auto* text = dynamic_cast<Text*>(g)) text->Prepare(node);
  }
}
}  // namespace

void CollectDrawList(std::vector<UiQuad>& out, int windowWidth, int windowHeight) {
  // Cleared before the service lookup, so without a UiSystem the caller gets an empty list and not
  // the last frame's.
  out.clear();
  auto* system = Engine::Get().FindService<UiSystem>();
  if (!system) return;
  Drawn drawn;
  system->Walk(windowWidth, windowHeight, Gather(drawn));
  PrepareTexts(drawn);
  for (auto& [node, g] : drawn) g->AppendQuads(node, windowHeight, out);
}

void CollectWorldDrawList(std::vector<UiWorldQuad>& out) {
  out.clear();
  auto* system = Engine::Get().FindService<UiSystem>();
  if (!system) return;
  Drawn drawn;
  system->WalkWorld(Gather(drawn));
  PrepareTexts(drawn);
  std::vector<UiQuad> flat;
  for (auto& [node, g] : drawn) {
    flat.clear();
    // Laid out as on a screen of height 0: window y runs downwards from the canvas's y = 0.
    g->AppendQuads(node, 0, flat);
    Canvas* canvas = node.placement.canvas;
    // A value of zero or less counts as 1, which keeps the division below finite.
    const float perUnit = canvas->dynamicPixelsPerUnit > 0.0f ? canvas->dynamicPixelsPerUnit : 1.0f;
    const glm::mat4 toWorld = canvas->transform().localToWorldMatrix();
    auto world = [&](float x, float y) { return glm::vec3(toWorld * glm::vec4(x / perUnit, y / perUnit, 0.0f, 1.0f)); };
    for (auto& q : flat) {
      const float left = q.rect.x, right = q.rect.x + q.rect.width;
      // Back to y upwards: a quad at y -30 with height 20 has its top at 30 and its bottom at 10.
      const float top = -q.rect.y, bottom = -q.rect.y - q.rect.height;
      UiWorldQuad w;
      w.corners[0] = world(left, top);
      w.corners[1] = world(right, top);
      w.corners[2] = world(right, bottom);
      w.corners[3] = world(left, bottom);
      w.texture = std::move(q.texture);
      w.uv = q.uv;
      w.color = q.color;
      out.push_back(std::move(w));
    }
  }
}

}  // namespace engine::ui
