#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Camera;
namespace ui {
class Text;
}
}  // namespace engine

namespace rolvex {

class Hole;

// What the table says about each ball: the points a hole just added rise from that hole ("+40",
// with the multiplier under it when it is above 1), and a ball that rolled back is answered with
// a short "BALL RETURNED" near the foot of the lane. It lives on the callouts' screen canvas and
// follows every hole of the table.
class ScorePopups : public engine::Component {
 public:
  float duration = 0.9f;      // seconds a score stays up (real time)
  float rise = 70.0f;         // canvas units it climbs meanwhile
  float fontSize = 46.0f;
  float returnedDuration = 1.3f;
  glm::vec2 returnedAt{0.5f, 0.17f};  // screen fraction (0 bottom) of the "ball returned" sign

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ShowScore(const Hole& hole, int added);
  void ShowReturned();

 private:
  struct Popup {
    engine::Ref<engine::GameObject> object;
    engine::Ref<engine::ui::Text> text, shadow, multiplier;
    glm::vec2 from{0.0f};
    float age = 0.0f;
    float life = 0.0f;
  };
  Popup& FreePopup();
  Popup MakePopup(const std::string& name, float size);
  glm::vec2 CanvasPointOf(const glm::vec3& world) const;
  void Place(Popup& popup, glm::vec2 at, float alpha);

  std::vector<Popup> scores_;
  Popup returned_;
  engine::Ref<engine::Camera> camera_;
  struct Watched {
    engine::Ref<Hole> hole;
    std::uint64_t counted = 0, returned = 0;
  };
  std::vector<Watched> holes_;
};

}  // namespace rolvex
