/*
 * Passes a method name and its text arguments to the Android plugin. The three calls differ only
 * in their result type, and each gets the plugin through one helper whose null result turns the
 * call into a neutral default.
 */
#include "platform/android_native_helper.h"

#include "platform/android_plugin.h"
#include "platform/platform.h"

namespace rolvex {

namespace {
// The plugin's running instance, fetched on first use and kept for the life of the process.
platform::AndroidPlugin* Plugin() {
  // Looked up on every call; a null from the platform is handled like a run off Android.
  if (!platform::Platform::IsAndroid()) return nullptr;
  return platform::Platform::androidPlugin();
}
}  // namespace

void AndroidNativeHelper::AndroidCall(const std::string& functionName, const std::vector<std::string>& varArgs) {
  if (auto* plugin = Plugin()) plugin->Call(functionName, varArgs);
}

bool AndroidNativeHelper::AndroidCallBool(const std::string& functionName, const std::vector<std::string>& varArgs) {
  auto* plugin = Plugin();
  return plugin ? plugin->CallBool(functionName, varArgs) : false;
}

std::string AndroidNativeHelper::AndroidCallString(const std::string& functionName,
                                                   const std::vector<std::string>& varArgs) {
  auto* plugin = Plugin();
  return plugin ? plugin->CallString(functionName, varArgs) : std::string();
}

}  // namespace rolvex
