#include "platform/sandbox/sandbox_android_plugin.h"

#include <spdlog/spdlog.h>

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
    dialogs_.push_back({method, args});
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

bool SandboxAndroidPlugin::PressDialogButton() {
  if (dialogs_.empty()) return false;
  Dialog dialog = dialogs_.front();
  dialogs_.erase(dialogs_.begin());
  const auto& a = dialog.args;
  if (dialog.method == "_ShowAlertWithCallback" && a.size() >= 5) {
    if (deliver_) deliver_(a[2], a[3], a[4]);
  } else if (dialog.method == "_ShowCustomDialog2Button" && a.size() >= 6) {
    if (deliver_) deliver_(a[2], a[4], a[5]);
  }
  return true;
}

bool SandboxAndroidPlugin::CancelDialog() {
  if (dialogs_.empty()) return false;
  dialogs_.erase(dialogs_.begin());
  return true;
}

}  // namespace platform
