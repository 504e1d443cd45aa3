#pragma once

#include <string>

namespace rolvex {

// The Android marketplace's page of an app, with the campaign parameters that tell the marketplace
// where the visit came from: "market://details?id=<bundleId>&referrer=" followed by the
// percent-encoded "utm_source=…&utm_medium=…&utm_content=…&utm_campaign=…".
std::string MarketLink(const std::string& bundleId, const std::string& source, const std::string& medium,
                       const std::string& content, const std::string& campaign);

// Every byte outside the unreserved set (letters, digits, "-", "_", ".", "~") as %XX.
std::string PercentEncoded(const std::string& text);

}  // namespace rolvex
