// The effect sprites and pictures of play. Particle and bonus textures are named by the game and
// ball data; the shadow, trails, ring, scoreboard and callouts live at fixed paths.

#include <set>

#include "assets.h"
#include "effect_art.h"
#include "theme_data.h"

namespace assetgen {

namespace {

struct Callout {
  const char* name;
  const char* text;
  CalloutStyle style;
};
// One per callout of the game: the three bonus callouts, the two streak levels and the three
// perfect bonuses at the end of a game.
constexpr Callout kCallouts[] = {
    {"extra_ball", "EXTRA BALL!", CalloutStyle::Bonus},      {"extra_tickets", "EXTRA TICKETS!", CalloutStyle::Tickets},
    {"score_bonus", "SCORE BONUS!", CalloutStyle::Score},    {"on_fire", "ON FIRE!", CalloutStyle::Fire},
    {"burning_up", "BURNING UP!", CalloutStyle::BlueFire},   {"perfect_50", "PERFECT 50!", CalloutStyle::Perfect},
    {"perfect_100", "PERFECT 100!", CalloutStyle::Perfect},  {"perfect_bonus", "PERFECT!", CalloutStyle::Perfect},
};

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Every "texture" named by a particle block: a member of `effects`, a hole's "stars" and "hoop",
// or the ball's "fire" and "blueFire".
void CollectParticleTextures(const nlohmann::json& node, std::set<std::string>& out) {
  if (node.is_object()) {
    if (node.contains("texture") && node["texture"].is_string() && node.contains("rate")) out.insert(node["texture"].get<std::string>());
    for (const auto& [key, value] : node.items()) CollectParticleTextures(value, out);
  } else if (node.is_array()) {
    for (const auto& value : node) CollectParticleTextures(value, out);
  }
}

BonusKind KindOfBonus(const std::string& key) {
  if (key.find("multiplier") != std::string::npos) return BonusKind::Multiplier;
  if (key.find("ticket") != std::string::npos) return BonusKind::Tickets;
  return BonusKind::Ball;
}

}  // namespace

void AddEffectAssets(AssetList& list, const std::filesystem::path& resourceRoot) {
  std::set<std::string> added;
  auto add = [&](const std::string& path, const char* group, std::function<Image()> make) {
    if (path.empty() || !added.insert(path).second) return;
    list.push_back({path, group, std::move(make)});
  };

  const nlohmann::json game = ReadDataFile(resourceRoot / "Scenes" / "Game.json");
  const nlohmann::json ball = ReadDataFile(resourceRoot / "Balls" / "Ball.json");
  std::set<std::string> particles;
  CollectParticleTextures(game, particles);
  CollectParticleTextures(ball, particles);
  for (const std::string& path : particles)
    add(path, "Particles", [name = FileName(path)] { return PaintParticle(name); });

  add("Common/Effects/shadow", "Effects", PaintShadow);
  add("Common/Effects/trail", "Effects", [] { return PaintTrail(false); });
  add("Common/Effects/trail_fruit", "Effects", [] { return PaintTrail(true); });
  add("Common/Effects/saturn_ring", "Effects", PaintSaturnRing);

  if (game.is_object() && game.contains("bonus") && game["bonus"].is_object()) {
    const nlohmann::json& bonus = game["bonus"];
    const int tickets = bonus.contains("numBonusTickets") && bonus["numBonusTickets"].is_number_integer()
                            ? bonus["numBonusTickets"].get<int>() : 10;
    if (bonus.contains("textures") && bonus["textures"].is_object())
      for (const auto& [key, value] : bonus["textures"].items())
        if (value.is_string())
          add(value.get<std::string>(), "Bonus icons", [kind = KindOfBonus(key), tickets] { return PaintBonusIcon(kind, tickets); });
  }

  for (int d = 0; d <= 9; ++d)
    add("Common/Scoreboard/digit_" + std::to_string(d), "Scoreboard", [d] { return PaintScoreDigit(d); });
  add("Common/Scoreboard/digit_blank", "Scoreboard", [] { return PaintScoreDigit(-1); });
  // An upright board: it stands beside the tower, clear of the backboard and the targets.
  add("Common/Scoreboard/panel", "Scoreboard", [] { return PaintScorePanel(190, 288); });

  for (const Callout& c : kCallouts)
    add(std::string("Common/Callouts/") + c.name, "Callouts", [c] { return PaintCallout(c.text, c.style); });
}

}  // namespace assetgen
