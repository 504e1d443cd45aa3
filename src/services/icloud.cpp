#include "services/icloud.h"

namespace rolvex {

void ICloud::Save(const std::string& data) {
  // Android has no key-value cloud: its cloud copy is the game-services snapshot. No key-value store is
  // linked into this build for iOS either, so the text stays on the device there.
}

}  // namespace rolvex
