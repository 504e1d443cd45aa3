#pragma once

#include <string>
#include <vector>

namespace rolvex {

// Forwards calls to the app's Android plugin. Off Android every call returns at once
// (no call, false, empty text), so the game runs without the plugin.
class AndroidNativeHelper {
 public:
  static void AndroidCall(const std::string& functionName, const std::vector<std::string>& varArgs = {});
  static bool AndroidCallBool(const std::string& functionName, const std::vector<std::string>& varArgs = {});
  static std::string AndroidCallString(const std::string& functionName, const std::vector<std::string>& varArgs = {});
};

}  // namespace rolvex
