// Ball textures and the prize room's ball thumbnails. Which pictures exist, and where they go,
// comes from the ball-design table and the catalogue; the painters are keyed by file name.

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

#include "assets.h"
#include "ball_designs.h"

namespace assetgen {

namespace {
// A texture shared by its own asset and its thumbnail, painted once by whichever needs it first.
class SharedTexture {
 public:
  explicit SharedTexture(std::string fileName) : fileName_(std::move(fileName)) {}
  const Image& Get() {
    std::call_once(once_, [&] { image_ = MakeBallTexture(fileName_); });
    return image_;
  }

 private:
  std::string fileName_;
  std::once_flag once_;
  Image image_;
};

bool ReadJson(const std::filesystem::path& file, nlohmann::json& out) {
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "assetgen: cannot read %s\n", file.string().c_str());
    return false;
  }
  out = nlohmann::json::parse(in, nullptr, false);
  if (out.is_discarded() || !out.is_object()) {
    std::fprintf(stderr, "assetgen: %s is not a JSON object\n", file.string().c_str());
    return false;
  }
  return true;
}

std::string Text(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

struct Design {
  std::shared_ptr<SharedTexture> texture;
  bool ring = false;
};
}  // namespace

void AddBallAssets(AssetList& list, const std::filesystem::path& resourceRoot) {
  nlohmann::json designs, catalogue;
  if (!ReadJson(resourceRoot / "GameData" / "ball_designs.json", designs)) return;

  std::map<std::string, std::shared_ptr<SharedTexture>> byPath;
  auto texture = [&](const std::string& path) {
    auto& slot = byPath[path];
    if (!slot) {
      slot = std::make_shared<SharedTexture>(std::filesystem::path(path).filename().string());
      list.push_back({path, "Balls", [slot] { return slot->Get(); }});
    }
    return slot;
  };

  std::map<std::string, Design> byKey;
  if (const auto it = designs.find("designs"); it != designs.end() && it->is_array())
    for (const auto& d : *it) {
      if (!d.is_object()) continue;
      const std::string key = Text(d, "key"), path = Text(d, "texture");
      if (path.empty()) continue;
      const auto ring = d.find("ring");
      byKey[key] = {texture(path), ring != d.end() && ring->is_boolean() && ring->get<bool>()};
    }
  Design fallback;
  if (const auto it = designs.find("default"); it != designs.end() && it->is_object()) {
    const std::string path = Text(*it, "texture");
    if (!path.empty()) fallback.texture = texture(path);
  }

  // Thumbnails show the design the catalogue entry selects; an entry without a design of its own
  // (the default ball) shows the fallback ball, as the game does.
  if (!ReadJson(resourceRoot / "GameData" / "catalogue.json", catalogue)) return;
  std::map<std::string, bool> seenIcons;
  if (const auto it = catalogue.find("balls"); it != catalogue.end() && it->is_array())
    for (const auto& entry : *it) {
      if (!entry.is_object()) continue;
      const std::string icon = Text(entry, "icon");
      if (icon.empty() || seenIcons[icon]) continue;
      const auto found = byKey.find(Text(entry, "name"));
      const Design design = found != byKey.end() ? found->second : fallback;
      if (!design.texture) continue;
      seenIcons[icon] = true;
      AddCatalogueIcon(list, icon, "Ball thumbnails", [design] { return RenderBallThumbnail(design.texture->Get(), design.ring); });
    }
}

}  // namespace assetgen
