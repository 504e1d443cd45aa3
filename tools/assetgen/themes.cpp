#include "assets.h"

namespace assetgen {

void AddThemeAssets(AssetList& list, const std::filesystem::path& resourceRoot) {}

}  // namespace assetgen
