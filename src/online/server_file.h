#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/async_operation.h"

namespace rolvex {

// The small configuration files the game downloads from its settings server ("settings.txt",
// "mediation.txt"). Each is two lines split at line feeds: line 1 the Base64 of the JSON text
// enciphered with the save file's cipher, line 2 the MD5 hex of the JSON text followed by the
// shared secret. Only a file that deciphers, matches its digest and holds a JSON object is used;
// anything else is rejected as a whole.

struct VerifiedFile {
  bool ok = false;
  std::string json;         // the deciphered JSON text, when ok
  nlohmann::json document;  // the JSON object, when ok
  std::string error;        // why it was rejected, for the log
};

// Completes on the main thread with the verified file or the reason it is unusable.
class VerifiedFileRequest : public engine::AsyncOperation {
 public:
  VerifiedFile result;
};

// The settings server's base address: the build setting, or the override of this run.
const std::string& SettingsServerUrl();
// Replaces the build setting for the rest of the run; nullopt goes back to the build setting.
void OverrideSettingsServerUrl(std::optional<std::string> url);

// Current UTC time in 100-nanosecond ticks since 0001-01-01, the cache breaker of every address.
std::int64_t UtcTicksNow();

// baseUrl + "/android/<edition>/<settings version>/" + fileName + "?t=" + ticks.
std::string ServerFileUrl(std::string_view baseUrl, std::string_view fileName, std::int64_t ticks);

// Checks a downloaded body against the wire format and the shared secret.
VerifiedFile VerifyServerFile(std::string_view body, std::string_view secret);

// The two-line text the server publishes for a JSON text; "" when the cipher key is unusable.
std::string EncodeServerFile(const std::string& json, std::string_view secret);

// Downloads fileName from the settings server and verifies it against the build's secret. Without a
// server address the request fails at once, before any network use.
std::shared_ptr<VerifiedFileRequest> FetchServerFile(const std::string& fileName);

}  // namespace rolvex
