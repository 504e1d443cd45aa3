#pragma once

#include <string>

namespace rolvex {

// Digest routine shared by the protected preferences and the downloaded-file checks.
class MD5 {
 public:
  // MD5 of the UTF-8 bytes of `text` as 32 lowercase hexadecimal digits.
  static std::string Md5Sum(const std::string& text);
};

}  // namespace rolvex
