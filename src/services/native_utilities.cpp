/*
 * Offers dialogs, link opening, the rating prompt and the tracking-permission queries to the rest
 * of the game. On Android a dialog goes to the native plugin as a named call; elsewhere it goes to
 * the platform's dialog presenter. In both cases the answer can come back as a named message to an
 * object, so callers use one interface and do not wait for a result.
 */
#include "services/native_utilities.h"

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "platform/dialogs.h"
#include "platform/in_app_review.h"
#include "platform/platform.h"
#include "platform/android_native_helper.h"

namespace rolvex {

namespace {
bool OnAndroid() { return platform::Platform::IsAndroid(); }
constexpr const char* kSocialAppPackage = "com.facebook.katana";

// Without the Android plugin the game draws the dialog itself, so the player is told on every
// profile; a button with a callback sends the same named message the plugin would.
void ShowOwnDialog(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                   std::string callbackObject, std::string callbackMethod, std::string callbackArgument) {
  platform::DialogPresenter* dialogs = platform::Platform::dialogs();
  // Without a presenter the text is only logged and no callback message is sent, so whatever the
  // answer would have started does not happen.
  if (!dialogs) {
    spdlog::info("Dialog not shown (nothing draws dialogs here): {} / {}", title, message);
    return;
  }
  platform::DialogRequest request{title, message, std::move(buttons), nullptr};
  // Both names are needed to address a message. A plain alert passes them empty, and `answered`
  // then stays null.
  if (!callbackObject.empty() && !callbackMethod.empty()) {
    // The closure takes the strings over, because the player may answer long after this call has
    // returned.
    request.answered = [object = std::move(callbackObject), method = std::move(callbackMethod),
                        argument = std::move(callbackArgument)](int button) {
      // Button 0 is the first in the list. For the two-button dialog that is `button1Text`; the
      // cancel button has index 1 and sends nothing.
      if (button == 0) engine::SendMessage(object, method, argument);
    };
  }
  dialogs->Present(std::move(request));
}
}  // namespace

void NativeUtilities::ShowAlertDialog(const std::string& title, const std::string& body) {
  if (!OnAndroid()) return ShowOwnDialog(title, body, {"OK"}, "", "", "");
  AndroidNativeHelper::AndroidCall("_ShowAlert", {title, body});
}

void NativeUtilities::ShowAlertDialog(const std::string& title, const std::string& body,
                                      const std::string& callbackClassName, const std::string& buttonCallback,
                                      const std::string& buttonCallbackParameter) {
  if (!OnAndroid()) return ShowOwnDialog(title, body, {"OK"}, callbackClassName, buttonCallback, buttonCallbackParameter);
  AndroidNativeHelper::AndroidCall("_ShowAlertWithCallback",
                                   {title, body, callbackClassName, buttonCallback, buttonCallbackParameter});
}

void NativeUtilities::ShowCustomDialog2Button(const std::string& title, const std::string& message,
                                              const std::string& callbackClassName, const std::string& button1Text,
                                              const std::string& button1Callback,
                                              const std::string& button1CallbackParameter,
                                              const std::string& cancelButtonText) {
  if (!OnAndroid())
    return ShowOwnDialog(title, message, {button1Text, cancelButtonText}, callbackClassName, button1Callback,
                         button1CallbackParameter);
  // The cancel text goes last in this list, after the callback details, whereas ShowOwnDialog
  // takes both button texts together. Keep the two orders apart when adding an argument.
  AndroidNativeHelper::AndroidCall("_ShowCustomDialog2Button", {title, message, callbackClassName, button1Text,
                                                                button1Callback, button1CallbackParameter,
                                                                cancelButtonText});
}

// Makes the Android call without a platform check of its own; OpenUrl tests the platform first,
// and its && keeps the call from running elsewhere.
bool NativeUtilities::CheckPackageAppIsPresent(const std::string& package) {
  return AndroidNativeHelper::AndroidCallBool("_CheckPackageAppIsPresent", {package});
}

// On Android with the app installed `url` opens; on Android without it, and on an iPhone,
// `defaultUrl` opens. Callers therefore need to give a working web address every time.
void NativeUtilities::OpenUrl(const std::string& url, const std::string& defaultUrl) {
  // Only Android can tell whether the social app that understands `url` is installed; everywhere
  // else the web address is the one that surely opens.
  platform::Platform::OpenURL(OnAndroid() && CheckPackageAppIsPresent(kSocialAppPackage) ? url : defaultUrl);
}

void NativeUtilities::RateGame() {
  // The phone's own rating prompt is its review service: a flow is requested, then launched; the
  // service decides whether anything shows.
  if (!platform::Platform::IsIPhone()) return;
  platform::InAppReview* review = platform::Platform::review();
  if (!review) return;
  // The launch depends on a successful request, so it sits inside the callback. A failed request
  // ends here without telling the player.
  review->RequestReviewFlow([review](bool ok) {
    // The completion callback is empty because nothing waits for the prompt to close.
    if (ok) review->LaunchReviewFlow([] {});
  });
}

bool NativeUtilities::CanRequestIDFA() { return false; }
bool NativeUtilities::IsATTNotDetermined() { return OnAndroid(); }
// This and the denied query answer false on every platform, so NativeHandler's tracking handlers
// log no decision and store no reply.
bool NativeUtilities::IsATTAuthorized() { return false; }
bool NativeUtilities::IsATTDenied() { return false; }
void NativeUtilities::RequestIDFA(const std::string&, const std::string&, const std::string&) {}
void NativeUtilities::OpenSettings() {}
void NativeUtilities::SetAdvertiserTrackingEnabled(bool) {}

// The app link comes first and the web address second, the order OpenUrl expects; swapped, the app
// link would open where the app is absent.
void FacebookHandler::VisitFanpage(const std::string& facebookApp, const std::string& defaultUrl) {
  NativeUtilities::OpenUrl(facebookApp, defaultUrl);
}

}  // namespace rolvex
