#include "services/native_utilities.h"

#include <spdlog/spdlog.h>

#include "platform/platform.h"
#include "platform/android_native_helper.h"

namespace rolvex {

namespace {
bool OnAndroid() { return platform::Platform::IsAndroid(); }
constexpr const char* kSocialAppPackage = "com.facebook.katana";
}  // namespace

void NativeUtilities::ShowAlertDialog(const std::string& title, const std::string& body) {
  // Only the Android plugin shows dialogs; elsewhere the developer still sees what the player was told.
  if (!OnAndroid()) spdlog::info("Alert not shown on this platform: {} / {}", title, body);
  AndroidNativeHelper::AndroidCall("_ShowAlert", {title, body});
}

void NativeUtilities::ShowAlertDialog(const std::string& title, const std::string& body,
                                      const std::string& callbackClassName, const std::string& buttonCallback,
                                      const std::string& buttonCallbackParameter) {
  AndroidNativeHelper::AndroidCall("_ShowAlertWithCallback",
                                   {title, body, callbackClassName, buttonCallback, buttonCallbackParameter});
}

void NativeUtilities::ShowCustomDialog2Button(const std::string& title, const std::string& message,
                                              const std::string& callbackClassName, const std::string& button1Text,
                                              const std::string& button1Callback,
                                              const std::string& button1CallbackParameter,
                                              const std::string& cancelButtonText) {
  AndroidNativeHelper::AndroidCall("_ShowCustomDialog2Button", {title, message, callbackClassName, button1Text,
                                                                button1Callback, button1CallbackParameter,
                                                                cancelButtonText});
}

bool NativeUtilities::CheckPackageAppIsPresent(const std::string& package) {
  return AndroidNativeHelper::AndroidCallBool("_CheckPackageAppIsPresent", {package});
}

void NativeUtilities::OpenUrl(const std::string& url, const std::string& defaultUrl) {
  if (!OnAndroid()) return;
  platform::Platform::OpenURL(CheckPackageAppIsPresent(kSocialAppPackage) ? url : defaultUrl);
}

void NativeUtilities::RateGame() {}

bool NativeUtilities::CanRequestIDFA() { return false; }
bool NativeUtilities::IsATTNotDetermined() { return OnAndroid(); }
bool NativeUtilities::IsATTAuthorized() { return false; }
bool NativeUtilities::IsATTDenied() { return false; }
void NativeUtilities::RequestIDFA(const std::string&, const std::string&, const std::string&) {}
void NativeUtilities::OpenSettings() {}
void NativeUtilities::SetAdvertiserTrackingEnabled(bool) {}

void FacebookHandler::VisitFanpage(const std::string& facebookApp, const std::string& defaultUrl) {
  NativeUtilities::OpenUrl(facebookApp, defaultUrl);
}

}  // namespace rolvex
