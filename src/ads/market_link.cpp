/*
 * Builds marketplace links whose campaign data travels as one encoded parameter.
 */
#include "ads/market_link.h"

#include <cstdio>

namespace rolvex {

std::string PercentEncoded(const std::string& text) {
  std::string out;
  // Unsigned, so a byte such as 0xC3 prints as %C3; a negative char would widen to eight hex
  // digits.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string MarketLink(const std::string& bundleId, const std::string& source, const std::string& medium,
                       const std::string& content, const std::string& campaign) {
  // The whole campaign string is encoded, turning its "&" into %26 and "=" into %3D, so it stays
  // inside referrer.
  return "market://details?id=" + bundleId + "&referrer=" +
         PercentEncoded("utm_source=" + source + "&utm_medium=" + medium + "&utm_content=" + content +
                        "&utm_campaign=" + campaign);
}

}  // namespace rolvex
