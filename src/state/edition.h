#pragma once

#include <string>

namespace rolvex {

// What this build of the game is: its edition, its version and the server paths named after them.
// Every folder reads these; the flow layer's GameFlow keeps its own names for them.
class Edition {
 public:
  static inline const std::string appVersion = "v. 1.24.0";
  static inline const std::string settingsVersion = "1.24.0";
  static inline const std::string settingsFile = "settings.txt";
  // False selects the Anniversary edition.
  static inline bool isClassic = false;

  // A build setting: the digest secret of the server's files.
  static const std::string& secretKey();

  // This edition has no purchase that removes the ads.
  static bool GetAdsEnabled() { return true; }
};

}  // namespace rolvex
