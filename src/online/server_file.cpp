#include "online/server_file.h"

#include <chrono>
#include <exception>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/json_text.h"
#include "state/edition.h"
#include "persistence/md5.h"
#include "persistence/save_load_manager.h"
#include "platform/build_settings.h"
#include "platform/platform.h"
#include "platform/web_client.h"

namespace rolvex {

namespace {
std::optional<std::string>& UrlOverride() {
  static std::optional<std::string> url;
  return url;
}

// Ticks from 0001-01-01 to the Unix epoch.
constexpr std::int64_t kEpochTicks = 621'355'968'000'000'000;
}  // namespace

const std::string& SettingsServerUrl() {
  // An override that is set wins even when it holds an empty text, which makes FetchServerFile
  // fail without a download. The returned reference then points into the override, so a later
  // OverrideSettingsServerUrl call can invalidate it.
  if (UrlOverride()) return *UrlOverride();
  return platform::BuildSettings::Get().settingsUrl;
}

void OverrideSettingsServerUrl(std::optional<std::string> url) { UrlOverride() = std::move(url); }

std::int64_t UtcTicksNow() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  // A tick is 100 ns, hence the division; one second after the Unix epoch gives
  // 621355968010000000.
  return kEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
}

std::string ServerFileUrl(std::string_view baseUrl, std::string_view fileName, std::int64_t ticks) {
  // A base given with a trailing slash must not turn into an empty path segment.
  while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.remove_suffix(1);
  std::string url(baseUrl);
  url += "/android";
  url += Edition::isClassic ? "/rolvex" : "/rolvexae";
  url += "/" + Edition::settingsVersion + "/";
  url += fileName;
  url += "?t=" + std::to_string(ticks);
  return url;
}

VerifiedFile VerifyServerFile(std::string_view body, std::string_view secret) {
  VerifiedFile file;
  const std::size_t firstBreak = body.find('\n');
  if (firstBreak == std::string_view::npos) {
    file.error = "fewer than two lines";
    return file;
  }
  const std::string_view cipherLine = body.substr(0, firstBreak);
  std::string_view digestLine = body.substr(firstBreak + 1);
  // Without a second line feed, find gives npos and substr keeps the whole rest, so the closing
  // line break is optional.
  digestLine = digestLine.substr(0, digestLine.find('\n'));

  std::optional<std::string> json = SaveLoadManager::Decrypt(std::string(cipherLine));
  if (!json) {
    file.error = "line 1 is not Base64 of cipher text under the build's key";
    return file;
  }
  try {
    if (MD5::Md5Sum(*json + std::string(secret)) != digestLine) {
      file.error = "digest mismatch";
      return file;
    }
  } catch (const std::exception& e) {
    file.error = std::string("no digest: ") + e.what();
    return file;
  }
  nlohmann::json document = engine::ParseJson(*json);
  if (!document.is_object()) {
    file.error = "not a JSON object";
    return file;
  }
  // Set only after every check has passed, so a rejected file carries just its error. The parse
  // above must come before the JSON text is moved out here.
  file.ok = true;
  file.json = std::move(*json);
  file.document = std::move(document);
  return file;
}

std::string EncodeServerFile(const std::string& json, std::string_view secret) {
  const std::string cipherText = SaveLoadManager::Encrypt(json);
  if (cipherText.empty()) return {};
  return cipherText + "\n" + MD5::Md5Sum(json + std::string(secret)) + "\n";
}

std::shared_ptr<VerifiedFileRequest> FetchServerFile(const std::string& fileName) {
  auto result = std::make_shared<VerifiedFileRequest>();
  const std::string& base = SettingsServerUrl();
  if (base.empty()) {
    result->result.error = "no settings server configured";
    // The caller receives a request that is already complete, with its error filled in beforehand.
    result->Complete();
    return result;
  }
  std::shared_ptr<platform::WebRequest> request =
      platform::Platform::web().Get(ServerFileUrl(base, fileName, UtcTicksNow()));
  // The client holds the request until it completes it; the callback is the request's own, so a
  // plain pointer to it is valid whenever the callback runs (a shared one would keep both alive
  // forever when the client drops a request it never completed).
  platform::WebRequest* web = request.get();
  request->OnCompleted([result, web, fileName] {
    if (web->succeeded) {
      result->result = VerifyServerFile(web->body, Edition::secretKey());
    } else {
      result->result.error = web->error.empty() ? "request failed" : web->error;
    }
    if (!result->result.ok) spdlog::info("Server file {} not used: {}", fileName, result->result.error);
    result->Complete();
  });
  return result;
}

}  // namespace rolvex
