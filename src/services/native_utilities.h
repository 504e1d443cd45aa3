#pragma once

#include <string>

namespace rolvex {

// Native dialogs and platform services used by the screens. Act only on Android; elsewhere
// they return at once with false or nothing.
class NativeUtilities {
 public:
  static void ShowAlertDialog(const std::string& title, const std::string& body);
  static void ShowAlertDialog(const std::string& title, const std::string& body, const std::string& callbackClassName,
                              const std::string& buttonCallback, const std::string& buttonCallbackParameter);
  static void ShowCustomDialog2Button(const std::string& title, const std::string& message,
                                      const std::string& callbackClassName, const std::string& button1Text,
                                      const std::string& button1Callback, const std::string& button1CallbackParameter,
                                      const std::string& cancelButtonText);
  static bool CheckPackageAppIsPresent(const std::string& package);
  // Opens `url` when the social app is installed, else `defaultUrl`.
  static void OpenUrl(const std::string& url, const std::string& defaultUrl);
  // The phone's rating prompt (on the iPhone, through its in-app review service).
  static void RateGame();
  static bool CanRequestIDFA();
  static bool IsATTNotDetermined();
  static bool IsATTAuthorized();
  static bool IsATTDenied();
  static void RequestIDFA(const std::string& classNameCallback, const std::string& methodCallback,
                          const std::string& parameterCallback);
  static void OpenSettings();
  static void SetAdvertiserTrackingEnabled(bool advertiserTrackingEnabled);
};

// Opens the game's social page.
class FacebookHandler {
 public:
  static void VisitFanpage(const std::string& facebookApp, const std::string& defaultUrl);
};

}  // namespace rolvex
