// The save file as it is found on the device, and the XML document inside it. The first byte picks
// which: deciphering almost never succeeds on random bytes, so the document gets its own half.
#include <cstddef>
#include <cstdint>
#include <string>

#include "persistence/save_load_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  rolvex::GameDataVO record;
  if (data[0] & 1) {
    rolvex::SaveLoadManager::ReadSaveDocument(rest, record);
  } else {
    rolvex::SaveLoadManager::ReadSaveFile(rest, record);
  }
  return 0;
}
