#include "assets.h"

namespace assetgen {

void AddBallAssets(AssetList& list, const std::filesystem::path& resourceRoot) {}

}  // namespace assetgen
