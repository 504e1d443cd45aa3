// Writes every picture and sound the game names by resource path into the build tree, and on
// request a contact sheet of all pictures for review. Deterministic: the same sources give the
// same files.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "assets.h"
#include "sounds.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: assetgen --resources DIR --out DIR [--stamp FILE] [--contact-sheet FILE.png]\n"
               "       assetgen --resources DIR --contact-sheet FILE.png\n");
}

// One labelled thumbnail per picture, grouped in sections, on a dark checker so alpha shows.
assetgen::Image ContactSheet(const assetgen::AssetList& list, const std::vector<assetgen::Image>& images) {
  constexpr int kCell = 128, kLabel = 18, kColumns = 12, kHeader = 30, kPad = 6;
  std::map<std::string, std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < list.size(); ++i) groups[list[i].group].push_back(i);
  // Rows are rounded up: 25 pictures need (25 + 11) / 12 = 3 rows. The painting below must advance
  // by the same amounts, because sheet.at does no bounds check.
  int height = kPad;
  for (const auto& [group, items] : groups)
    height += kHeader + static_cast<int>((items.size() + kColumns - 1) / kColumns) * (kCell + kLabel + kPad);
  const int width = kPad + kColumns * (kCell + kPad);
  assetgen::Image sheet(width, height, assetgen::Rgb(0x1b1b22));
  int y = kPad;
  for (const auto& [group, items] : groups) {
    assetgen::DrawText(sheet, group + " (" + std::to_string(items.size()) + ")", {kPad, y + kHeader * 0.5f}, 20,
                       assetgen::Rgb(0xffd966), assetgen::Font::Bold, 0.0f);
    y += kHeader;
    for (std::size_t k = 0; k < items.size(); ++k) {
      const int col = static_cast<int>(k % kColumns), row = static_cast<int>(k / kColumns);
      const int x0 = kPad + col * (kCell + kPad), y0 = y + row * (kCell + kLabel + kPad);
      for (int j = 0; j < kCell; ++j)
        for (int i = 0; i < kCell; ++i)
          sheet.at(x0 + i, y0 + j) = ((i / 16 + j / 16) % 2) ? assetgen::Rgb(0x3a3a44) : assetgen::Rgb(0x2c2c34);
      const assetgen::Image& img = images[items[k]];
      // Fits the longer side to the cell and keeps the proportions: 256 by 64 becomes 128 by 32,
      // centred 48 pixels down. The floors of 1 keep out a division by zero and a vanishing side.
      const float aspect = static_cast<float>(img.width()) / std::max(1, img.height());
      const int w = aspect >= 1 ? kCell : std::max(1, static_cast<int>(kCell * aspect));
      const int h = aspect >= 1 ? std::max(1, static_cast<int>(kCell / aspect)) : kCell;
      sheet.Draw(img, x0 + (kCell - w) / 2, y0 + (kCell - h) / 2, w, h);
      std::string name = std::filesystem::path(list[items[k]].path).filename().string();
      if (name.size() > 22) name = name.substr(0, 21) + "~";
      assetgen::DrawText(sheet, name, {x0 + kCell * 0.5f, y0 + kCell + kLabel * 0.5f}, 11, assetgen::Rgb(0xdddddd),
                         assetgen::Font::Regular, 0.5f);
    }
    y += static_cast<int>((items.size() + kColumns - 1) / kColumns) * (kCell + kLabel + kPad);
  }
  return sheet;
}

}  // namespace

// Returns 2 for bad arguments and 1 when a later step fails. The Add calls gather entries into one
// list, and the workers then run each entry's make function.
int main(int argc, char** argv) {
  std::filesystem::path resources, out, stamp, sheet;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Captures i by reference, so taking the value also moves the loop past it. A missing value,
    // like an unknown option, leaves ok false and ends in the usage text.
    auto value = [&](std::filesystem::path& target) {
      if (i + 1 >= argc) return false;
      target = argv[++i];
      return true;
    };
    bool ok = false;
    if (arg == "--resources") ok = value(resources);
    else if (arg == "--out") ok = value(out);
    else if (arg == "--stamp") ok = value(stamp);
    else if (arg == "--contact-sheet") ok = value(sheet);
    if (!ok) {
      Usage();
      return 2;
    }
  }
  // Without --out the pictures are made only for the contact sheet, and no sounds are written.
  if (resources.empty() || (out.empty() && sheet.empty())) {
    Usage();
    return 2;
  }

  assetgen::AssetList list;
  assetgen::AddThemeAssets(list, resources);
  assetgen::AddEffectAssets(list, resources);
  assetgen::AddBoardMarkAssets(list, resources);
  assetgen::AddThemeRoomAssets(list, resources);
  assetgen::AddBallAssets(list, resources);
  assetgen::AddIconAssets(list, resources);
  assetgen::AddUiAssets(list, resources);
  assetgen::AddHubPanelAssets(list, resources);
  assetgen::AddHouseAdAssets(list, resources);
  assetgen::AddPrizeRoomAssets(list, resources);
  assetgen::AddAppIconAssets(list);
  std::set<std::string> seen;
  // Checked before any thread starts, since two entries with one path could write the same file,
  // and the same temporary one, at once.
  for (const auto& asset : list)
    if (!seen.insert(asset.path).second) {
      std::fprintf(stderr, "assetgen: %s is made twice\n", asset.path.c_str());
      return 1;
    }

  // Pictures are independent, so they are made on every core.
  std::vector<assetgen::Image> images(list.size());
  std::atomic<std::size_t> next{0};
  std::atomic<int> failures{0};
  std::mutex logMutex;
  auto work = [&] {
    // The atomic counter hands each index to exactly one worker, and a worker stops when it draws
    // a number past the end of the list.
    for (std::size_t i; (i = next++) < list.size();) {
      images[i] = list[i].make();
      // A failed write is counted and the rest go on, so one run reports every picture that could
      // not be stored.
      if (!out.empty() && !images[i].WritePng(out / (list[i].path + ".png"))) {
        std::lock_guard lock(logMutex);
        std::fprintf(stderr, "assetgen: cannot write %s\n", list[i].path.c_str());
        ++failures;
      }
    }
  };
  std::vector<std::thread> workers;
  // hardware_concurrency may return 0, which still gives one worker; the upper limit is 16.
  const unsigned count = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
  for (unsigned t = 0; t < count; ++t) workers.emplace_back(work);
  for (auto& t : workers) t.join();
  if (failures) return 1;

  int sounds = 0;
  if (!out.empty()) sounds = assetgen::WriteSounds(resources, out);
  if (sounds < 0) return 1;

  if (!sheet.empty() && !ContactSheet(list, images).WritePng(sheet)) {
    std::fprintf(stderr, "assetgen: cannot write the contact sheet %s\n", sheet.string().c_str());
    return 1;
  }
  // Comes last, so the stamp is only written when the steps before it have succeeded.
  if (!stamp.empty()) {
    std::ofstream s(stamp, std::ios::trunc);
    s << list.size() << " pictures, " << sounds << " sounds\n";
  }
  std::printf("assetgen: %zu pictures, %d sounds\n", list.size(), sounds);
  return 0;
}
