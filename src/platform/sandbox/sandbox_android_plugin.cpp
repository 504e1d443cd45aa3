/*
 * Logs and stores each call the game makes to its Android plugin, and turns three alert methods
 * into open dialogs. A dialog waits in dialogs_ and, if a presenter exists, also on screen, with
 * presented_ linking the two ids. It is answered either on screen through Answer or from code
 * through PressDialogButton and CancelDialog. Each route removes it from the list first, so its
 * callback goes out at most once.
 */
#include "platform/sandbox/sandbox_android_plugin.h"

#include <spdlog/spdlog.h>

#include "platform/dialogs.h"
#include "platform/platform.h"

namespace platform {

namespace {
std::string Joined(const std::vector<std::string>& args) {
  std::string out;
  for (const auto& a : args) {
    if (!out.empty()) out += " | ";
    out += a;
  }
  return out;
}

// A failure is only logged; the path is returned either way, so the caller may get a folder that
// does not exist.
std::string EnsureFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) spdlog::warn("Android sandbox: cannot create {}: {}", dir.string(), ec.message());
  return dir.string();
}
}  // namespace

SandboxAndroidPlugin::SandboxAndroidPlugin(std::filesystem::path dataDirectory, Deliver deliver)
    : dataDirectory_(std::move(dataDirectory)), deliver_(std::move(deliver)) {}

void SandboxAndroidPlugin::Record(const std::string& method, const std::vector<std::string>& args) {
  calls_.push_back({method, args});
  spdlog::info("[android plugin] {}({})", method, Joined(args));
}

void SandboxAndroidPlugin::Call(const std::string& method, const std::vector<std::string>& args) {
  Record(method, args);
  if (method == "_ShowAlert" || method == "_ShowAlertWithCallback" || method == "_ShowCustomDialog2Button") {
    // The local copy is what gets presented, so the reference stays valid even if dialogs_ changes
    // meanwhile.
    Dialog dialog{method, args, nextDialogId_++};
    dialogs_.push_back(dialog);
    Present(dialog);
  }
}

bool SandboxAndroidPlugin::CallBool(const std::string& method, const std::vector<std::string>& args) {
  Record(method, args);
  if (method == "_CheckPackageAppIsPresent") return !args.empty() && installed_.count(args[0]) != 0;
  return false;
}

std::string SandboxAndroidPlugin::CallString(const std::string& method, const std::vector<std::string>& args) {
  Record(method, args);
  if (method == "GetFilesDir") return EnsureFolder(filesDir());
  if (method == "GetExternalFilesDir") return EnsureFolder(externalFilesDir());
  return {};
}

void SandboxAndroidPlugin::Present(const Dialog& dialog) {
  // The phone shows the plugin's dialogs over the app; here the game's own dialog stands in.
  DialogPresenter* presenter = Platform::dialogs();
  if (!presenter) return;
  const auto& a = dialog.args;
  DialogRequest request;
  request.title = a.size() > 0 ? a[0] : "";
  request.message = a.size() > 1 ? a[1] : "";
  request.buttons = {"OK"};
  // With arguments {T, M, Obj, Yes, OnYes, x, No} the buttons are Yes and No, and Yes delivers
  // (Obj, OnYes, x).
  if (dialog.method == "_ShowCustomDialog2Button" && a.size() >= 7) request.buttons = {a[3], a[6]};
  const int id = dialog.id;
  const bool twoButtons = request.buttons.size() > 1;
  // A lone button counts as the first whatever index arrives. The lambda holds this, so the plugin
  // must outlive the dialog.
  request.answered = [this, id, twoButtons](int button) { Answer(id, !twoButtons || button == 0); };
  presented_[id] = presenter->Present(std::move(request));
}

bool SandboxAndroidPlugin::Answer(int id, bool firstButton) {
  for (auto it = dialogs_.begin(); it != dialogs_.end(); ++it) {
    if (it->id != id) continue;
    // Copied before the erase destroys the element, because SendCallback still needs its
    // arguments.
    Dialog dialog = *it;
    dialogs_.erase(it);
    presented_.erase(id);
    if (firstButton) SendCallback(dialog);
    return true;
  }
  return false;
}

// Does nothing for a dialog that was never presented.
void SandboxAndroidPlugin::Withdraw(int id) {
  auto it = presented_.find(id);
  if (it == presented_.end()) return;
  if (DialogPresenter* presenter = Platform::dialogs()) presenter->Dismiss(it->second);
  presented_.erase(it);
}

bool SandboxAndroidPlugin::PressDialogButton() {
  if (dialogs_.empty()) return false;
  Dialog dialog = dialogs_.front();
  dialogs_.erase(dialogs_.begin());
  Withdraw(dialog.id);
  SendCallback(dialog);
  return true;
}

// Too few arguments, or an empty deliver_, means no callback; "_ShowAlert" has none.
void SandboxAndroidPlugin::SendCallback(const Dialog& dialog) {
  const auto& a = dialog.args;
  if (dialog.method == "_ShowAlertWithCallback" && a.size() >= 5) {
    if (deliver_) deliver_(a[2], a[3], a[4]);
  } else if (dialog.method == "_ShowCustomDialog2Button" && a.size() >= 6) {
    if (deliver_) deliver_(a[2], a[4], a[5]);
  }
}

bool SandboxAndroidPlugin::CancelDialog() {
  if (dialogs_.empty()) return false;
  const int id = dialogs_.front().id;
  dialogs_.erase(dialogs_.begin());
  Withdraw(id);
  return true;
}

}  // namespace platform
