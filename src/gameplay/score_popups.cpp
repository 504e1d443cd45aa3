/*
 * Listens to the table's holes and turns their events into short floating texts on this
 * component's canvas. Start subscribes to the holes found directly under "Table"; a counted ball
 * then leads to ShowScore, which borrows a pop-up from a small pool, while a returned ball
 * restarts the one fixed sign. Update ages, moves and fades the active pop-ups and switches them
 * off when their time is up, which is what makes a pooled one free again. OnDestroy takes the
 * subscriptions back.
 */
#include "gameplay/score_popups.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "gameplay/hole.h"
#include "gameplay/score_manager.h"

namespace rolvex {

namespace {

engine::ui::Text* AddText(engine::GameObject& parent, const char* name, glm::vec2 offset, float size, glm::vec4 colour) {
  engine::GameObject* object = engine::GameObject::Create(name, &parent.transform());
  auto* rect = object->AddComponent<engine::ui::RectTransform>();
  rect->sizeDelta = {300.0f, size * 1.3f};
  object->transform().SetLocalPosition(glm::vec3(offset, 0.0f));
  auto* text = object->AddComponent<engine::ui::Text>();
  text->fontSize = size;
  text->bold = true;
  text->wrap = false;
  text->alignment = engine::ui::TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  text->color = colour;
  return text;
}

// Gold for the big holes, white for the small ones: the colour says how good the shot was.
glm::vec4 ColourFor(int points) {
  // Tested from the top down, so the first limit reached wins: 100 is gold, 50 is orange, 40 stays
  // white.
  if (points >= 100) return {1.0f, 0.84f, 0.2f, 1.0f};
  if (points >= 50) return {1.0f, 0.55f, 0.35f, 1.0f};
  return {1.0f, 1.0f, 1.0f, 1.0f};
}

}  // namespace

void ScorePopups::Start() {
  camera_ = engine::FindComponent<engine::Camera>("Main Camera");
  returned_ = MakePopup("BallReturned", fontSize * 0.8f);
  if (engine::ui::Text* t = returned_.text.get()) t->text = "BALL RETURNED";
  if (engine::ui::Text* t = returned_.shadow.get()) t->text = "BALL RETURNED";
  engine::GameObject* table = engine::GameObject::Find("Table");
  // Without a table there is nothing to subscribe to, but the sign made above still works through
  // ShowReturned.
  if (!table) return;
  for (engine::Transform* child : table->transform().children()) {
    Hole* hole = child->gameObject().GetComponent<Hole>();
    if (!hole) continue;
    Watched w;
    w.hole = engine::Ref<Hole>(hole);
    // The callbacks hold Refs and look both objects up when the event fires, so a call does
    // nothing once either has become null.
    const engine::Ref<ScorePopups> self(this);
    const engine::Ref<Hole> which(hole);
    w.counted = hole->Counted.Add([self, which](int added) {
      ScorePopups* popups = self.get();
      Hole* h = which.get();
      if (popups && h) popups->ShowScore(*h, added);
    });
    w.returned = hole->Returned.Add([self] {
      if (ScorePopups* popups = self.get()) popups->ShowReturned();
    });
    // The two ids are kept with the hole because OnDestroy needs them to remove exactly these
    // callbacks.
    holes_.push_back(w);
  }
}

void ScorePopups::OnDestroy() {
  for (Watched& w : holes_) {
    // A hole that is already gone is skipped.
    if (Hole* hole = w.hole.get()) {
      hole->Counted.Remove(w.counted);
      hole->Returned.Remove(w.returned);
    }
  }
  holes_.clear();
}

// Builds the object with its three texts and leaves it inactive, which FreePopup reads as free;
// whoever shows it must activate it. The multiplier line hangs 0.9 of the font size below the
// score at 0.6 of its size: for 46, that is 41.4 units down at size 27.6.
ScorePopups::Popup ScorePopups::MakePopup(const std::string& name, float size) {
  Popup p;
  engine::GameObject* object = engine::GameObject::Create(name, &transform());
  object->AddComponent<engine::ui::RectTransform>()->sizeDelta = {300.0f, size * 2.2f};
  p.object = engine::Ref<engine::GameObject>(object);
  // The shadow first, so the lettering draws over it.
  p.shadow = engine::Ref<engine::ui::Text>(AddText(*object, "Shadow", {3.0f, -3.0f}, size, {0.0f, 0.0f, 0.0f, 0.7f}));
  p.text = engine::Ref<engine::ui::Text>(AddText(*object, "Text", {0.0f, 0.0f}, size, {1.0f, 1.0f, 1.0f, 1.0f}));
  p.multiplier = engine::Ref<engine::ui::Text>(AddText(*object, "Multiplier", {0.0f, -size * 0.9f}, size * 0.6f,
                                                      {0.55f, 0.95f, 1.0f, 1.0f}));
  object->SetActive(false);
  return p;
}

// Reuses an inactive pop-up, else grows the pool up to four, else takes over the one with the
// greatest age. The reference points into scores_, so it holds only until the next call that adds
// a pop-up: push_back may move the elements.
ScorePopups::Popup& ScorePopups::FreePopup() {
  for (Popup& p : scores_) {
    engine::GameObject* o = p.object.get();
    if (o && !o->activeSelf()) return p;
  }
  // Every one is up: the oldest makes way.
  if (scores_.size() >= 4) {
    return *std::max_element(scores_.begin(), scores_.end(),
                             [](const Popup& a, const Popup& b) { return a.age < b.age; });
  }
  scores_.push_back(MakePopup("ScorePopup", fontSize));
  return scores_.back();
}

// Converts pixels to canvas units measured from the canvas centre. On a canvas 640 wide, a point
// three quarters across the screen gives (0.75 - 0.5) * 640 = 160. Without a camera the screen's
// middle is used, which gives (0, 0).
glm::vec2 ScorePopups::CanvasPointOf(const glm::vec3& world) const {
  const auto* rect = GetComponent<engine::ui::RectTransform>();
  const glm::vec2 canvas = rect ? glm::vec2(rect->rect().width, rect->rect().height) : glm::vec2(640.0f, 960.0f);
  engine::Camera* camera = camera_.get();
  const float w = static_cast<float>(std::max(1, engine::Screen::width()));
  // At least 1, so the divisions below never meet a zero screen size.
  const float h = static_cast<float>(std::max(1, engine::Screen::height()));
  const glm::vec3 screen = camera ? camera->WorldToScreenPoint(world) : glm::vec3(w * 0.5f, h * 0.5f, 1.0f);
  return {(screen.x / w - 0.5f) * canvas.x, (screen.y / h - 0.5f) * canvas.y};
}

void ScorePopups::Place(Popup& popup, glm::vec2 at, float alpha) {
  if (engine::GameObject* o = popup.object.get()) o->transform().SetLocalPosition(glm::vec3(at, 0.0f));
  for (auto* text : {popup.text.get(), popup.shadow.get(), popup.multiplier.get()}) {
    if (!text) continue;
    // The shadow keeps its 0.7 share of the fade: at alpha 0.5 it gets 0.35. Only the alpha is
    // written, so the colour set by ShowScore stays.
    const float base = text == popup.shadow.get() ? 0.7f : 1.0f;
    text->color.a = base * alpha;
  }
}

void ScorePopups::ShowScore(const Hole& hole, int added) {
  if (added <= 0) return;
  Popup& p = FreePopup();
  const int multiplier = ScoreManager::GetMultiplier();
  const std::string label = "+" + std::to_string(added);
  if (engine::ui::Text* t = p.text.get()) {
    t->text = label;
    // Coloured by the hole's own points, not by the amount added.
    t->color = ColourFor(hole.points);
  }
  if (engine::ui::Text* t = p.shadow.get()) t->text = label;
  // Emptied at a multiplier of 1, since a reused pop-up may still carry an older "x3".
  if (engine::ui::Text* t = p.multiplier.get()) t->text = multiplier > 1 ? "x" + std::to_string(multiplier) : "";
  p.from = CanvasPointOf(hole.transform().position());
  p.age = 0.0f;
  p.life = duration;
  if (engine::GameObject* o = p.object.get()) {
    o->SetActive(true);
    // Last among its siblings, so the newest score draws over the older ones.
    o->transform().SetAsLastSibling();
  }
  // Placed at once, so a reused pop-up does not show at its old spot or faded alpha before the
  // next Update.
  Place(p, p.from, 1.0f);
  spdlog::debug("Score pop-up {} in frame {}", label, engine::Time::frameCount());
}

void ScorePopups::ShowReturned() {
  const auto* rect = GetComponent<engine::ui::RectTransform>();
  const glm::vec2 canvas = rect ? glm::vec2(rect->rect().width, rect->rect().height) : glm::vec2(640.0f, 960.0f);
  // From a screen fraction to units from the centre: (0.5, 0.17) on the 640 by 960 fallback is (0,
  // -316.8). There is a single sign, so a second returned ball restarts it.
  returned_.from = (returnedAt - glm::vec2(0.5f)) * canvas;
  returned_.age = 0.0f;
  returned_.life = returnedDuration;
  if (engine::GameObject* o = returned_.object.get()) o->SetActive(true);
  Place(returned_, returned_.from, 1.0f);
  spdlog::debug("Ball returned sign in frame {}", engine::Time::frameCount());
}

void ScorePopups::Update() {
  // Unscaled time, so slow motion does not stretch the pop-ups.
  const float dt = engine::Time::unscaledDeltaTime();
  auto step = [&](Popup& p, float climb) {
    engine::GameObject* o = p.object.get();
    if (!o || !o->activeSelf()) return;
    p.age += dt;
    // A life of zero or less counts as finished, which avoids the division and hides the pop-up at
    // once.
    const float t = p.life > 0.0f ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
    if (t >= 1.0f) {
      o->SetActive(false);
      return;
    }
    // Up quickly, then drifting; gone in the last third.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    const float alpha = t < 0.66f ? 1.0f : 1.0f - (t - 0.66f) / 0.34f;
    Place(p, p.from + glm::vec2(0.0f, climb * eased), alpha);
  };
  for (Popup& p : scores_) step(p, rise);
  step(returned_, rise * 0.25f);
}

}  // namespace rolvex
