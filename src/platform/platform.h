#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class PreferenceStore;
class AndroidPlugin;
class WebClient;
class AnalyticsService;
class GameServices;
class AdsSdk;
class DialogPresenter;
class InAppReview;

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

struct SafeArea {
  float x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom-left
};

// The device the game runs on (or emulates): identity, screen and safe area.
struct DeviceProfile {
  std::string name;  // "desktop", "android", "iphone"
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  std::string model;
  std::string deviceId;
  int screenWidth = 640;
  int screenHeight = 960;
  SafeArea safeArea{0, 0, 640, 960};
  float dpi = 160.0f;
};

// The emulated device profiles; nullopt for an unknown name.
std::optional<DeviceProfile> ProfileByName(const std::string& name);

// The backends the application chose at start-up. Game code reaches the device and its
// services only through here; which implementation stands behind is decided in src/app.
class Platform {
 public:
  struct Backends {
    DeviceProfile device;
    std::shared_ptr<PreferenceStore> prefs;
    std::shared_ptr<AndroidPlugin> androidPlugin;  // null: no plugin (desktop)
    std::filesystem::path dataDirectory;
    // Opens a link with the platform's handler; null: links are only logged.
    std::function<void(const std::string&)> openUrl;
    std::shared_ptr<WebClient> web;  // null: every request fails at once
    std::shared_ptr<AnalyticsService> analytics;  // null: no analytics SDK on this device
    std::shared_ptr<GameServices> gameServices;  // null: no game services (sign-in fails)
    std::shared_ptr<AdsSdk> ads;     // null: no ads SDK (desktop)
    std::shared_ptr<DialogPresenter> dialogs;  // null: dialogs are only logged
    std::shared_ptr<InAppReview> review;       // null: no in-app review (desktop)
  };

  static void Install(Backends backends);
  // Back to a desktop device with an in-memory store and no plugin (tests).
  static void Reset();

  static const DeviceProfile& device();
  static RuntimePlatform platform();
  static bool IsAndroid();
  static bool IsIPhone();
  static bool IsMobile();  // Android or iPhone
  static PreferenceStore& prefs();
  static AndroidPlugin* androidPlugin();
  static void OpenURL(const std::string& url);
  static WebClient& web();
  // Null when the device has no analytics SDK.
  static AnalyticsService* analytics();
  // The device's game services; null when there are none.
  static GameServices* gameServices();
  static AdsSdk* ads();
  // Null when nothing can show dialogs (they are then only logged).
  static DialogPresenter* dialogs();
  // Null when the device has no in-app review.
  static InAppReview* review();
  // The app's persistent data directory.
  static const std::filesystem::path& persistentDataPath();
};

}  // namespace platform
