#include "platform/platform.h"

#include <spdlog/spdlog.h>

#include "platform/analytics_service.h"
#include "platform/memory_preference_store.h"
#include "platform/web_client.h"

namespace platform {

namespace {
// A desktop with an in-memory store and no plugin, until the application installs its backends.
Platform::Backends DefaultBackends() {
  Platform::Backends b;
  b.device = *ProfileByName("desktop");
  b.prefs = std::make_shared<MemoryPreferenceStore>();
  b.dataDirectory = std::filesystem::temp_directory_path() / "rolvex";
  return b;
}

Platform::Backends& State() {
  static Platform::Backends state = DefaultBackends();
  return state;
}
}  // namespace

std::optional<DeviceProfile> ProfileByName(const std::string& name) {
  DeviceProfile p;
  p.name = name;
  if (name == "desktop") {
    p.platform = RuntimePlatform::LinuxPlayer;
    p.model = "Desktop";
    p.deviceId = "desktop";
    p.screenWidth = 640;
    p.screenHeight = 960;
    p.safeArea = {0, 0, 640, 960};
    p.dpi = 96.0f;
  } else if (name == "android") {
    // A tall phone with a camera cut-out at the top.
    p.platform = RuntimePlatform::Android;
    p.model = "Emulated Android Phone";
    p.deviceId = "android-emulated";
    p.screenWidth = 1080;
    p.screenHeight = 2340;
    p.safeArea = {0, 0, 1080, 2250};
    p.dpi = 420.0f;
  } else if (name == "iphone") {
    // Notch at the top, home indicator at the bottom.
    p.platform = RuntimePlatform::IPhonePlayer;
    p.model = "Emulated iPhone";
    p.deviceId = "iphone-emulated";
    p.screenWidth = 1170;
    p.screenHeight = 2532;
    p.safeArea = {0, 102, 1170, 2289};
    p.dpi = 460.0f;
  } else {
    return std::nullopt;
  }
  return p;
}

void Platform::Install(Backends backends) {
  if (!backends.prefs) backends.prefs = std::make_shared<MemoryPreferenceStore>();
  State() = std::move(backends);
}

void Platform::Reset() { State() = DefaultBackends(); }

const DeviceProfile& Platform::device() { return State().device; }
RuntimePlatform Platform::platform() { return State().device.platform; }
bool Platform::IsAndroid() { return platform() == RuntimePlatform::Android; }
bool Platform::IsIPhone() { return platform() == RuntimePlatform::IPhonePlayer; }
bool Platform::IsMobile() { return IsAndroid() || IsIPhone(); }
PreferenceStore& Platform::prefs() { return *State().prefs; }
AndroidPlugin* Platform::androidPlugin() { return State().androidPlugin.get(); }
GameServices* Platform::gameServices() { return State().gameServices.get(); }
AdsSdk* Platform::ads() { return State().ads.get(); }
DialogPresenter* Platform::dialogs() { return State().dialogs.get(); }
InAppReview* Platform::review() { return State().review.get(); }
WebClient& Platform::web() {
  if (!State().web) State().web = std::make_shared<OfflineWebClient>();
  return *State().web;
}
AnalyticsService* Platform::analytics() { return State().analytics.get(); }
void Platform::OpenURL(const std::string& url) {
  if (State().openUrl) {
    State().openUrl(url);
  } else {
    spdlog::info("Open link: {}", url);
  }
}

const std::filesystem::path& Platform::persistentDataPath() { return State().dataDirectory; }

}  // namespace platform
