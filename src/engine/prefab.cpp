/*
 * Pairs a builder function with JSON data under one path and makes objects by running the one on
 * the other; the data is loaded at the first Instantiate and cached in the registry.
 */
#include "engine/prefab.h"

#include <map>

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/json_text.h"

namespace engine {

namespace {
struct PrefabRegistry {
  std::map<std::string, Prefabs::Builder> builders;
  std::map<std::string, nlohmann::json> data;
};

PrefabRegistry& Registry() { return Engine::Get().Service<PrefabRegistry>(); }
}  // namespace

void Prefabs::Register(const std::string& path, Builder builder) { Registry().builders[path] = std::move(builder); }

GameObject* Prefabs::Instantiate(const std::string& path, const glm::vec3& position, const glm::quat& rotation,
                                 Transform* parent) {
  auto& registry = Registry();
  auto it = registry.builders.find(path);
  if (it == registry.builders.end()) {
    spdlog::error("No template registered for '{}'", path);
    return nullptr;
  }
  auto dataIt = registry.data.find(path);
  if (dataIt == registry.data.end()) {
    nlohmann::json data = nlohmann::json::object();
    if (auto asset = Resources::Load<TextAsset>(path)) {
      nlohmann::json parsed = ParseJson(asset->text);
      if (parsed.is_discarded()) {
        spdlog::error("Template data '{}' is not valid JSON or nests too deep", path);
      } else {
        data = std::move(parsed);
      }
    }
    // Whatever came of the load is kept: a missing or invalid file leaves an empty object here, so
    // later calls neither read it again nor repeat the error.
    dataIt = registry.data.emplace(path, std::move(data)).first;
  }
  // "Balls/Ball" gives "Ball"; without a slash, npos + 1 wraps to 0 and the whole path is the
  // name.
  std::string name = path.substr(path.find_last_of('/') + 1);
  Engine::DeferWakes wholeTemplateFirst;
  GameObject* object = GameObject::Create(name, parent);
  if (!object) return nullptr;
  object->transform().SetPosition(position);
  object->transform().SetRotation(rotation);
  // A builder may instantiate other paths meanwhile: inserting into a std::map leaves both
  // iterators valid.
  it->second(*object, dataIt->second);
  return object;
}

}  // namespace engine
