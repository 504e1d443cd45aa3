#include <algorithm>
#include <memory>
#include <mutex>

#include "assets.h"

namespace assetgen {

namespace {
// The lists show their pictures in a box of 112 units, about as many pixels in a 640 x 960 window;
// a list of 76 entries at 256 pixels a side would hold 19 MB of pictures in the software renderer.
constexpr int kListIconSize = 128;

// Both files come from one painting, made once by whichever worker asks first.
struct SharedPainting {
  std::function<Image()> make;
  std::once_flag once;
  Image image;
  const Image& Get() {
    std::call_once(once, [this] { image = make(); });
    return image;
  }
};
}  // namespace

std::string CloseUpPath(const std::string& iconPath) { return iconPath + "_closeup"; }

void AddCatalogueIcon(AssetList& list, const std::string& path, const std::string& group, std::function<Image()> make) {
  auto painting = std::make_shared<SharedPainting>();
  painting->make = std::move(make);
  list.push_back({path, group, [painting] {
                    const Image& full = painting->Get();
                    const int longest = std::max(full.width(), full.height());
                    if (longest <= kListIconSize) return full;
                    return full.Resized(full.width() * kListIconSize / longest, full.height() * kListIconSize / longest);
                  }});
  list.push_back({CloseUpPath(path), group + " (close-up)", [painting] { return painting->Get(); }});
}

}  // namespace assetgen
