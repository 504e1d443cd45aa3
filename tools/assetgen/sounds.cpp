#include "sounds.h"

namespace assetgen {

int WriteSounds(const std::filesystem::path& resourceRoot, const std::filesystem::path& outRoot) { return 0; }

}  // namespace assetgen
