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

namespace {
// The devices the game runs as, one row each: the desktop, and the phones it emulates (a tall
// Android phone with a camera cut-out at the top; an iPhone with a notch at the top and a home
// indicator at the bottom, hence its safe area).
const DeviceProfile kProfiles[] = {
    {"desktop", RuntimePlatform::LinuxPlayer, "Desktop", "desktop", 640, 960, {0, 0, 640, 960}, 96.0f},
    {"android", RuntimePlatform::Android, "Emulated Android Phone", "android-emulated", 1080, 2340,
     {0, 0, 1080, 2250}, 420.0f},
    {"iphone", RuntimePlatform::IPhonePlayer, "Emulated iPhone", "iphone-emulated", 1170, 2532,
     {0, 102, 1170, 2289}, 460.0f},
};
}  // namespace

std::optional<DeviceProfile> ProfileByName(const std::string& name) {
  for (const DeviceProfile& profile : kProfiles)
    if (profile.name == name) return profile;
  return std::nullopt;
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
