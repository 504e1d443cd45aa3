#pragma once

#include <string>

namespace rolvex {

// Key-value cloud hook for the encrypted save text. Android has no key-value cloud.
class ICloud {
 public:
  static void Save(const std::string& data);
};

}  // namespace rolvex
