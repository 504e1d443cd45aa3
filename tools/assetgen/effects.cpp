#include "assets.h"

namespace assetgen {

void AddEffectAssets(AssetList& list, const std::filesystem::path& resourceRoot) {}

}  // namespace assetgen
