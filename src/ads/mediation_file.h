#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/routine.h"

namespace rolvex {

// The mediation file on the settings server, in the two-line format of the online settings: line 1 the
// Base64 of the AES-enciphered JSON text, line 2 the MD5 of that text followed by the shared secret.

// Current UTC time in 100-nanosecond units since 0001-01-01, the cache breaker of the address.
std::int64_t UtcTicksNow();

// `base` + "/android/rolvexae/" + version + "/mediation.txt?t=" + ticks; "" when `base` is empty.
std::string MediationFileUrl(const std::string& base, std::int64_t ticks);

// The verified JSON object of a downloaded body; nullopt when it has fewer than two lines, does not
// decipher, fails the digest or is not a JSON object.
std::optional<nlohmann::json> DecodeMediationFile(const std::string& body);

// Downloads and verifies the mediation file; `result` holds the JSON object when everything checked out.
// A missing server address counts as a failed download, at once.
engine::Routine FetchMediationFile(std::shared_ptr<std::optional<nlohmann::json>> result);

}  // namespace rolvex
