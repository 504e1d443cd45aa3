#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/rendering.h"

namespace rolvex {

// The inclined target board with its openings, as one surface that is drawn and collided with.
//
// Its local frame: u runs across (x), v up the board from the front edge at the origin, the board
// rising along -z at `angle`. The surface is a V rounded at its crease that leads balls to the centre
// line, with a shallow bowl around each round opening so a ball crawling past its rim rolls in.
//
// On the downhill side of an opening sits a lip shaped as a wedge: a gentle outer slope that a ball
// coming up the board rides over, and a steep inner face that stops a ball rolling down from above,
// which then drops in. So a ball's score follows how far up the board it got.
//
// The board that is drawn also has a flat seat around each round opening, with the lip just beyond
// it: the painted rim lies on the seat as a true circle instead of bending over the V and the lip. The balls meet the board without
// the seats and with the lips at the rim: level seats would lead a ball passing beside an opening
// into it, and the table's scores are tuned on the V. The two differ by at most a couple of
// centimetres right around an opening's edge, where a ball is dropping in or rolling past.
class TargetBoard {
 public:
  struct Opening {
    float u = 0.0f, v = 0.0f;
    float radius = 0.0f;          // round openings; 0 for a rectangular one
    float halfWidth = 0.0f, halfLength = 0.0f;
    float lip = 0.0f;             // height of the lip's crest above the surface
    float lipRun = 0.0f;          // how far downhill the outer slope reaches
    float lipArc = 0.0f;          // radians of the rim the lip covers, centred downhill
  };

  // How the drawn board seats its openings.
  struct Seats {
    float width = 0.0f;   // level beyond the rim; 0 for no seats
    float blend = 0.0f;   // over which the seat meets the surface around it
    float lipGap = 0.0f;  // between the rim and the lip's inner face
    float cell = 0.0f;    // grid step of the drawn board, fine enough for the seat's edge; 0: the board's
  };

  static TargetBoard FromJson(const nlohmann::json& piece);

  float Height(float u, float v) const;
  glm::vec3 Surface(float u, float v) const;
  glm::vec3 Normal(float u, float v) const;
  // Height of the lips above the surface at (u, v): 0 away from every lip.
  float LipHeight(float u, float v) const;

  // The board and its lips. Round openings have their edge vertices on the circle, so the opening is
  // round rather than stepped by the grid.
  std::shared_ptr<engine::Mesh> BuildMesh() const;
  // The board as it is drawn: seated openings on a finer grid. Surface(), Normal() and RimMesh() of
  // the drawn board follow its seats.
  TargetBoard Drawn() const;
  // A painted band around an opening, from its rim out to `width`, lying `lift` over the surface and
  // the lip, in the board's local frame.
  std::shared_ptr<engine::Mesh> RimMesh(const Opening& opening, float width, float lift) const;

  const std::vector<Opening>& openings() const { return openings_; }

 private:
  float width_ = 0.5f, length_ = 0.8f, angle_ = 0.436f, cell_ = 0.01f;
  float vDepth_ = 0.0f, bowlDepth_ = 0.0f, bowlWidth_ = 0.03f;
  std::vector<Opening> openings_;
  Seats seats_;
  bool seated_ = false;  // this is the drawn board
  float Vee(float u) const;
  float Bowl(const Opening& o, float d) const;  // how deep the bowl of `o` is at distance d
  float Unseated(float u, float v) const;
  float LipInner(const Opening& o) const { return o.radius + (seated_ ? seats_.lipGap : 0.0f); }
};

}  // namespace rolvex
