#pragma once

#include <compare>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gl {

struct GpuTexture;

// How a texture unit samples its picture, in the terms a software renderer builds a shader variant
// for: whether each side is a power of two, mip-mapped filtering (and whether there is more than one
// level to filter between), and repeat or clamp at the edges.
struct SamplerKind {
  bool used = false;
  bool potWidth = false, potHeight = false;
  bool mipmapped = false, manyLevels = false;
  bool repeat = false;

  static SamplerKind Of(const GpuTexture& texture);
  auto operator<=>(const SamplerKind&) const = default;
};

// Everything about a draw that makes the GL driver of a software renderer compile code of its own
// the first time it meets it: the program, blending, the depth test and write, the polygon offset
// blob shadows use, and how the main picture and the light map are sampled.
struct DrawState {
  enum class Program { Lit, Cutout, Sprite } program = Program::Lit;
  enum class Blend { None, Alpha, Additive } blend = Blend::None;
  enum class Depth { Off, Test, TestAndWrite } depth = Depth::TestAndWrite;
  bool offset = false;
  SamplerKind main, lightMap;

  // One line of text, e.g. "lit none test-write main=PP.mip.repeat light=PP.mip1.repeat".
  std::string ToString() const;
  static std::optional<DrawState> Parse(std::string_view text);
  auto operator<=>(const DrawState&) const = default;
};

// The draw states a renderer met, and those it was asked to meet ahead, before the scene that draws
// them shows (so that scene's first frame does not wait for the driver's compiler).
class DrawStates {
 public:
  // A draw is about to be made in `state`; a state met for the first time is logged (debug).
  void Met(const DrawState& state);
  void PrepareAhead(std::vector<DrawState> states);
  // The next state asked for ahead that no draw has met yet, taken off the list.
  std::optional<DrawState> TakeNextToPrepare();
  bool preparing() const { return !ahead_.empty(); }
  const std::set<DrawState>& met() const { return met_; }

 private:
  std::set<DrawState> met_;
  std::vector<DrawState> ahead_;  // in the order given, the next at the back
};

}  // namespace engine::gl
