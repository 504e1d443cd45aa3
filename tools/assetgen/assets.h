#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "image.h"

namespace assetgen {

// One picture the game names by resource path (without extension); written as <path>.png.
struct Asset {
  std::string path;
  std::string group;  // contact-sheet section, e.g. "Balls", "Tables", "Icons"
  std::function<Image()> make;
};

using AssetList = std::vector<Asset>;

// Each generator adds the pictures of its family. `resourceRoot` is the source resources folder,
// whose data files (table themes, ball designs, catalogue, scenes) name the paths.
void AddThemeAssets(AssetList& list, const std::filesystem::path& resourceRoot);
void AddEffectAssets(AssetList& list, const std::filesystem::path& resourceRoot);
void AddBoardMarkAssets(AssetList& list, const std::filesystem::path& resourceRoot);
// The rooms some themes bring with their decoration, by the pictures its data names.
void AddThemeRoomAssets(AssetList& list, const std::filesystem::path& resourceRoot);
void AddBallAssets(AssetList& list, const std::filesystem::path& resourceRoot);
void AddIconAssets(AssetList& list, const std::filesystem::path& resourceRoot);
void AddUiAssets(AssetList& list, const std::filesystem::path& resourceRoot);
void AddMenuAssets(AssetList& list, const std::filesystem::path& resourceRoot);
void AddHubPanelAssets(AssetList& list, const std::filesystem::path& resourceRoot);
void AddHouseAdAssets(AssetList& list, const std::filesystem::path& resourceRoot);
void AddPrizeRoomAssets(AssetList& list, const std::filesystem::path& resourceRoot);
// A catalogue entry's picture: `path` is the small one a prize list shows, CloseUpPath(path) the
// same painting at full size for the close-up.
void AddCatalogueIcon(AssetList& list, const std::string& path, const std::string& group, std::function<Image()> make);
std::string CloseUpPath(const std::string& iconPath);
// The program's icon at each size the desktop's icon theme takes, "AppIcon/rolvex-<size>".
void AddAppIconAssets(AssetList& list);
const std::vector<int>& AppIconSizes();

}  // namespace assetgen
