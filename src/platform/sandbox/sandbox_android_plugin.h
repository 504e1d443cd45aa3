#pragma once

#include <filesystem>
#include <map>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/android_plugin.h"

namespace platform {

// Stands in for the app's Android plugin on the desktop: records every call, answers the file
// directories with folders under the data directory, and keeps the dialogs it was asked to show
// until someone answers them (the window, or a test).
class SandboxAndroidPlugin final : public AndroidPlugin {
 public:
  // `deliver` sends a callback message (object, method, argument) to the game's main thread.
  using Deliver = std::function<void(const std::string&, const std::string&, const std::string&)>;

  struct Call {
    std::string method;
    std::vector<std::string> args;
  };
  struct Dialog {
    std::string method;  // "_ShowAlert", "_ShowAlertWithCallback", "_ShowCustomDialog2Button"
    std::vector<std::string> args;
    int id = 0;
  };

  SandboxAndroidPlugin(std::filesystem::path dataDirectory, Deliver deliver);

  void Call(const std::string& method, const std::vector<std::string>& args) override;
  bool CallBool(const std::string& method, const std::vector<std::string>& args) override;
  std::string CallString(const std::string& method, const std::vector<std::string>& args) override;

  const std::vector<struct Call>& calls() const { return calls_; }
  const std::vector<Dialog>& openDialogs() const { return dialogs_; }
  // Presses the first (or only) button of the oldest open dialog; sends its callback, if any.
  bool PressDialogButton();
  // Closes the oldest open dialog with its cancel button (or its only button, without callback).
  bool CancelDialog();
  void SetInstalledPackages(std::set<std::string> packages) { installed_ = std::move(packages); }

  std::filesystem::path filesDir() const { return dataDirectory_ / "android" / "files"; }
  std::filesystem::path externalFilesDir() const { return dataDirectory_ / "android" / "external"; }

 private:
  void Record(const std::string& method, const std::vector<std::string>& args);
  // Shows the dialog through the platform's dialog presenter, when there is one.
  void Present(const Dialog& dialog);
  // The player answered the dialog `id` on screen.
  bool Answer(int id, bool firstButton);
  // The dialog was answered here: take it off the screen.
  void Withdraw(int id);
  // Sends the callback of the dialog's first button, if it has one.
  void SendCallback(const Dialog& dialog);

  std::filesystem::path dataDirectory_;
  Deliver deliver_;
  std::vector<struct Call> calls_;
  std::vector<Dialog> dialogs_;
  std::map<int, int> presented_;  // dialog id -> presenter id
  int nextDialogId_ = 1;
  std::set<std::string> installed_;
};

}  // namespace platform
