/*
 * Writes draw states as one line of text, reads them back, and tracks which states have been drawn
 * and which wait to be prepared. ToString and Parse share the three name tables, while KindText
 * and ParseKind each spell out the sampler part and have to change together. PrepareAhead fills
 * the waiting list, TakeNextToPrepare empties it, and Met records what was drawn so that the list
 * can skip it.
 */
#include "engine/backends/gl/draw_states.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/backends/gl/gl_textures.h"

namespace engine::gl {

namespace {

// n & (n - 1) clears the lowest set bit: 8 & 7 is 0, but 6 & 5 is 4. Zero would pass that test,
// hence n > 0.
bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

template <class E>
struct Names {
  std::array<std::pair<E, std::string_view>, 3> all;
  std::string_view Of(E value) const {
    for (const auto& [e, name] : all)
      if (e == value) return name;
    // Find knows no "?", so a line written from an unlisted value is refused when parsed.
    return "?";
  }
  std::optional<E> Find(std::string_view name) const {
    for (const auto& [e, n] : all)
      if (n == name) return e;
    return std::nullopt;
  }
};

constexpr Names<DrawState::Program> kPrograms{
    {{{DrawState::Program::Lit, "lit"}, {DrawState::Program::Cutout, "cutout"}, {DrawState::Program::Sprite, "sprite"}}}};
constexpr Names<DrawState::Blend> kBlends{
    {{{DrawState::Blend::None, "none"}, {DrawState::Blend::Alpha, "alpha"}, {DrawState::Blend::Additive, "additive"}}}};
constexpr Names<DrawState::Depth> kDepths{
    {{{DrawState::Depth::Off, "no-depth"}, {DrawState::Depth::Test, "test"}, {DrawState::Depth::TestAndWrite, "test-write"}}}};

// "PN.mip.repeat": power-of-two width and height (P or N each), "mip" (several levels), "mip1"
// (mip-mapped filtering of a single level) or "linear", "repeat" or "clamp".
std::string KindText(const SamplerKind& k) {
  std::string s;
  s += k.potWidth ? 'P' : 'N';
  s += k.potHeight ? 'P' : 'N';
  s += !k.mipmapped ? ".linear" : k.manyLevels ? ".mip" : ".mip1";
  s += k.repeat ? ".repeat" : ".clamp";
  return s;
}

std::optional<SamplerKind> ParseKind(std::string_view text) {
  SamplerKind k;
  k.used = true;
  if (text.size() < 2 || (text[0] != 'P' && text[0] != 'N') || (text[1] != 'P' && text[1] != 'N')) return std::nullopt;
  k.potWidth = text[0] == 'P';
  k.potHeight = text[1] == 'P';
  text.remove_prefix(2);
  // ".mip1" has to be tried before ".mip", which it also begins with; otherwise "PP.mip1.repeat"
  // would leave "1.repeat" and be refused.
  if (text.starts_with(".linear")) {
    text.remove_prefix(7);
  } else if (text.starts_with(".mip1")) {
    k.mipmapped = true;
    text.remove_prefix(5);
  } else if (text.starts_with(".mip")) {
    k.mipmapped = k.manyLevels = true;
    text.remove_prefix(4);
  } else {
    return std::nullopt;
  }
  if (text == ".repeat") k.repeat = true;
  else if (text != ".clamp") return std::nullopt;
  return k;
}

}  // namespace

SamplerKind SamplerKind::Of(const GpuTexture& texture) {
  SamplerKind k;
  k.used = true;
  k.potWidth = PowerOfTwo(texture.width);
  k.potHeight = PowerOfTwo(texture.height);
  k.mipmapped = texture.mipmapped;
  // A 1x1 picture has a single level, so it reads ".mip1" even with mip-mapped filtering; 256x1
  // still has several.
  k.manyLevels = texture.mipmapped && std::max(texture.width, texture.height) > 1;
  k.repeat = texture.repeat;
  return k;
}

std::string DrawState::ToString() const {
  std::ostringstream out;
  out << kPrograms.Of(program) << ' ' << kBlends.Of(blend) << ' ' << kDepths.Of(depth);
  if (offset) out << " offset";
  if (main.used) out << " main=" << KindText(main);
  if (lightMap.used) out << " light=" << KindText(lightMap);
  return out.str();
}

std::optional<DrawState> DrawState::Parse(std::string_view text) {
  std::vector<std::string_view> words;
  while (!text.empty()) {
    const auto space = text.find(' ');
    // A space at the very front is a leading or doubled one and adds no empty word.
    if (space != 0) words.push_back(text.substr(0, space));
    if (space == std::string_view::npos) break;
    text.remove_prefix(space + 1);
  }
  if (words.size() < 3) return std::nullopt;
  DrawState s;
  const auto program = kPrograms.Find(words[0]);
  const auto blend = kBlends.Find(words[1]);
  const auto depth = kDepths.Find(words[2]);
  if (!program || !blend || !depth) return std::nullopt;
  s.program = *program;
  s.blend = *blend;
  s.depth = *depth;
  // After the three fixed words the rest may come in any order, each at most once; a repeat falls
  // through to the refusal, as an unknown word does.
  for (std::size_t i = 3; i < words.size(); ++i) {
    const std::string_view w = words[i];
    if (w == "offset" && !s.offset) {
      s.offset = true;
    } else if (w.starts_with("main=") && !s.main.used) {
      const auto k = ParseKind(w.substr(5));
      if (!k) return std::nullopt;
      s.main = *k;
    } else if (w.starts_with("light=") && !s.lightMap.used) {
      const auto k = ParseKind(w.substr(6));
      if (!k) return std::nullopt;
      s.lightMap = *k;
    } else {
      return std::nullopt;
    }
  }
  return s;
}

void DrawStates::Met(const DrawState& state) {
  if (met_.insert(state).second) spdlog::debug("Draw state met for the first time: {}", state.ToString());
}

void DrawStates::PrepareAhead(std::vector<DrawState> states) {
  // Reversed so that pop_back hands states out in the order given: A, B, C is stored as C, B, A.
  // The new list replaces whatever was still waiting.
  std::reverse(states.begin(), states.end());
  ahead_ = std::move(states);
}

std::optional<DrawState> DrawStates::TakeNextToPrepare() {
  while (!ahead_.empty()) {
    const DrawState next = ahead_.back();
    ahead_.pop_back();
    // Checked on taking, since a draw may have met the state after the list was given. Taking a
    // state does not mark it met; only Met does.
    if (!met_.contains(next)) return next;
  }
  return std::nullopt;
}

}  // namespace engine::gl
