#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Transform;

// Object templates made by code from a data resource: `Instantiate("Balls/Ball", ...)` loads the
// tuning data "Balls/Ball" (a JSON resource) and runs the builder registered under that path on a
// fresh object, which then wakes as any object created at run time.
class Prefabs {
 public:
  using Builder = std::function<void(GameObject& root, const nlohmann::json& data)>;
  static void Register(const std::string& path, Builder builder);
  // Null when no builder is registered (logged).
  static GameObject* Instantiate(const std::string& path, const glm::vec3& position, const glm::quat& rotation,
                                 Transform* parent = nullptr);
};

}  // namespace engine
