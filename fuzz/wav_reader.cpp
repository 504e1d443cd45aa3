// A sound file: the strict RIFF/WAVE reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string why;
  // The length is computed only for a file that decoded; a refused file is a normal outcome here.
  if (auto pcm = engine::DecodeWav(std::string_view(reinterpret_cast<const char*>(data), size), &why)) {
    (void)pcm->seconds();
  }
  return 0;
}
