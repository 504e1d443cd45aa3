/*
 * Fetches the mediation table and accepts it only after it passes its checks. FetchMediationFile()
 * builds a time-stamped address, waits for the download and passes the body to
 * DecodeMediationFile(), which deciphers, compares the digest and parses, in that order. Failures
 * are logged and end with no table in the result, provided the caller passed it in empty.
 */
#include "ads/mediation_file.h"

#include <chrono>

#include <spdlog/spdlog.h>

#include "ads/ad_interstitial.h"
#include "flow/game_flow.h"
#include "persistence/md5.h"
#include "persistence/save_load_manager.h"
#include "platform/platform.h"
#include "platform/web_client.h"

namespace rolvex {

namespace {
// Ticks between 0001-01-01 and the Unix epoch.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
}  // namespace

// One second is 10,000,000 ticks, so a second after the Unix epoch gives 621355968010000000.
std::int64_t UtcTicksNow() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
}

std::string MediationFileUrl(const std::string& base, std::int64_t ticks) {
  if (base.empty()) return {};
  const char* edition = GameFlow::isClassic ? "/rolvex" : "/rolvexae";
  return base + "/android" + edition + "/" + GameFlow::settingsVersion + "/" + AdInterstitial::mediationFile +
         "?t=" + std::to_string(ticks);
}

std::optional<nlohmann::json> DecodeMediationFile(const std::string& body) {
  // Lines end at line feeds only: a carriage return stays part of its line and fails the digest.
  const auto firstBreak = body.find('\n');
  if (firstBreak == std::string::npos) return std::nullopt;
  const std::string cipherLine = body.substr(0, firstBreak);
  const auto secondBreak = body.find('\n', firstBreak + 1);
  // The digest runs to the second line feed or the end of the body, and later lines are ignored.
  // In "AB\nCD\nEF" the breaks are at 2 and 5, so two characters from index 3 give "CD".
  const std::string digestLine =
      body.substr(firstBreak + 1, secondBreak == std::string::npos ? std::string::npos : secondBreak - firstBreak - 1);

  const auto text = SaveLoadManager::Decrypt(cipherLine);
  if (!text) return std::nullopt;
  // The digest covers the deciphered text, so deciphering has to come first. The comparison is
  // exact, including letter case.
  if (MD5::Md5Sum(*text + GameFlow::secretKey()) != digestLine) return std::nullopt;
  // The false argument turns off exceptions: malformed text yields a discarded value, which the
  // next line rejects.
  nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  return json;
}

// The shared pointer is taken by value, so the coroutine keeps the result alive while it is
// suspended. The early exits leave it untouched; a finished download overwrites it, with nullopt
// if decoding fails.
engine::Routine FetchMediationFile(std::shared_ptr<std::optional<nlohmann::json>> result) {
  const std::string url = MediationFileUrl(GameFlow::settingsUrl(), UtcTicksNow());
  if (url.empty()) {
    spdlog::info("Mediation file: no settings server configured; keeping the stored table");
    co_return;
  }
  std::shared_ptr<platform::WebRequest> request = platform::Platform::web().Get(url);
  co_await engine::WaitFor(request);
  if (!request->succeeded) {
    spdlog::info("Mediation file not fetched ({}); keeping the stored table", request->error);
    co_return;
  }
  *result = DecodeMediationFile(request->body);
  if (!*result) spdlog::warn("Mediation file failed verification; keeping the stored table");
}

}  // namespace rolvex
