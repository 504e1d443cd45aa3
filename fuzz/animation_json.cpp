// A named animation's file (resources/Animations/*.json).
#include <cstddef>
#include <cstdint>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/tween.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The verdict is ignored, since turning down a malformed animation is a normal result; what
  // libFuzzer looks for is a crash or hang.
  engine::IsPlayableAnimation("Fuzz", std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
