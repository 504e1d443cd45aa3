// The settings and mediation files from the server: the raw body, or (first byte odd) a JSON text
// that is first enciphered and signed as the server would, so the verified path and the JSON reader
// behind it are reached too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "online/server_file.h"
#include "state/edition.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string secret = rolvex::Edition::secretKey();
  const std::string body = (data[0] & 1) ? rolvex::EncodeServerFile(rest, secret) : rest;
  const rolvex::VerifiedFile file = rolvex::VerifyServerFile(body, secret);
  if (file.ok) {
    // What the storing steps read: every value converted as they convert it.
    for (const auto& [key, value] : file.document.items()) {
      if (value.is_number()) (void)value.get<double>();
      if (value.is_string()) (void)value.get<std::string>();
    }
  }
  return 0;
}
