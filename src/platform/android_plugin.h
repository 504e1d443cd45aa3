#pragma once

#include <string>
#include <vector>

namespace platform {

// The app's Android plugin (its main activity): methods called by name with text arguments.
// Callbacks come back as named messages to scene objects on the main thread.
class AndroidPlugin {
 public:
  virtual ~AndroidPlugin() = default;
  virtual void Call(const std::string& method, const std::vector<std::string>& args) = 0;
  virtual bool CallBool(const std::string& method, const std::vector<std::string>& args) = 0;
  virtual std::string CallString(const std::string& method, const std::vector<std::string>& args) = 0;
};

}  // namespace platform
