#include "engine/ui/draw_list_source.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace engine::ui {

UiQuad MakeUiQuad(const Rect& rect, std::shared_ptr<Texture> texture, const Rect& uv, glm::vec4 color, const Rect& clip) {
  UiQuad q;
  q.rect = {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
  q.uv = {uv.x, uv.y, uv.x + uv.width, uv.y + uv.height};
  q.color = color;
  q.clip = {clip.x, clip.y, clip.x + clip.width, clip.y + clip.height};
  q.texture = std::move(texture);
  return q;
}

namespace {
using Drawn = std::vector<std::pair<UiNode, Graphic*>>;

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
  out.clear();
  auto* system = Engine::Get().FindService<UiSystem>();
  if (!system) return;
  Drawn drawn;
  system->Walk(windowWidth, windowHeight, Gather(drawn));
  PrepareTexts(drawn);
  for (auto& [node, g] : drawn) g->AppendQuads(node, windowHeight, out);
  // The keyboard's focus over everything, so no later element hides it.
  if (auto* navigator = Engine::Get().FindService<FocusNavigator>(); navigator && navigator->isShown()) {
    system->Walk(windowWidth, windowHeight, [&](const UiNode& node) { navigator->AppendFrame(node, windowHeight, out); });
  }
  // A quad wholly outside its clip draws nothing: dropping it spares the renderer the draw and
  // the upload of its picture, which matters for long scrolled lists, where most rows are hidden.
  // (An all-zero clip, as the focus frame uses, is no clip.)
  std::erase_if(out, [](const UiQuad& q) {
    if (q.clip == glm::vec4(0.0f)) return false;
    return q.rect.x >= q.clip.z || q.rect.z <= q.clip.x || q.rect.y >= q.clip.w || q.rect.w <= q.clip.y;
  });
  // The whole window as the clip is no clip at all.
  const glm::vec4 window(0.0f, 0.0f, float(windowWidth), float(windowHeight));
  for (auto& q : out) {
    if (q.clip.x <= window.x && q.clip.y <= window.y && q.clip.z >= window.z && q.clip.w >= window.w) q.clip = glm::vec4(0.0f);
  }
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
    const float perUnit = canvas->dynamicPixelsPerUnit > 0.0f ? canvas->dynamicPixelsPerUnit : 1.0f;
    const glm::mat4 toWorld = canvas->transform().localToWorldMatrix();
    auto world = [&](float x, float y) { return glm::vec3(toWorld * glm::vec4(x / perUnit, y / perUnit, 0.0f, 1.0f)); };
    for (auto& q : flat) {
      const float left = q.rect.x, right = q.rect.z;
      const float top = -q.rect.y, bottom = -q.rect.w;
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
