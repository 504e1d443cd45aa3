#include "assets.h"

namespace assetgen {

void AddIconAssets(AssetList& list, const std::filesystem::path& resourceRoot) {}

}  // namespace assetgen
