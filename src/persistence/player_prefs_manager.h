#pragma once

#include <string>

namespace rolvex {

// Preference values that detect hand editing. Beside each value under key K the digest
// MD5(value text + build secret + K) is kept under K + "XYZ"; a value whose digest does not match
// (edited value, edited or missing digest) reads as 0 or the empty text. Nothing is repaired.
class PlayerPrefsManager {
 public:
  static void SetSafeInt(const std::string& key, int value);
  static int GetSafeInt(const std::string& key);
  static void SetSafeString(const std::string& key, const std::string& value);
  static std::string GetSafeString(const std::string& key);
};

}  // namespace rolvex
