/*
 * Reads the order of the source folders from the architecture notes, then walks src/ and reports
 * includes that point from a lower folder to a higher one. FolderOf maps both the path of a file
 * and the path in its include to a folder, whose place in the order is its rank, 0 being the
 * highest. One test applies this to the real tree and expects no findings. The other builds a
 * small tree in a temporary folder, with an order of its own, and expects exactly four.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(ROLVEX_RESOURCE_DIR).parent_path();

// The folder order from the architecture notes: the indented line "app > flow > ...", highest first.
std::vector<std::string> FolderOrder(const fs::path& notes) {
  // Words are split at blanks, so each ">" has to stand apart from the names. The first line that
  // fits wins, and one with only two names, such as "app > flow", is passed over.
  std::ifstream in(notes);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<std::string> order;
    std::string word;
    while (words >> word) {
      if (word != ">") order.push_back(word);
    }
    if (order.size() > 2 && order.front() == "app" && line.find(" > ") != std::string::npos) return order;
  }
  return {};
}

// The folder of the order that a path under src/ belongs to ("ui/screens/x.h" → "ui/screens",
// "platform/desktop/y.cpp" → "platform"), or "" when none.
std::string FolderOf(const std::string& relative, const std::vector<std::string>& order) {
  // The slash keeps "ui/screens" from claiming "ui/screens_old/x.h", and the longest match wins,
  // so a nested folder goes before its parent wherever the two stand in the order.
  std::string best;
  for (const std::string& folder : order) {
    if (relative.rfind(folder + "/", 0) == 0 && folder.size() > best.size()) best = folder;
  }
  return best;
}

// Every include of a folder above the including file's own, and every file outside the order's
// folders, as "file: reason" lines.
std::vector<std::string> Violations(const fs::path& src, const std::vector<std::string>& order) {
  // A folder missing from the order would rank below all others, but only non-empty results of
  // FolderOf are passed in.
  auto rank = [&](const std::string& folder) {
    return static_cast<int>(std::find(order.begin(), order.end(), folder) - order.begin());
  };
  // Matches quoted includes only, with blanks allowed around the "#"; names in angle brackets are
  // not checked.
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".in")) continue;
    const std::string relative = fs::relative(entry.path(), src).generic_string();
    const std::string own = FolderOf(relative, order);
    if (own.empty()) {
      found.push_back(relative + ": is in no folder of the order");
      continue;
    }
    std::ifstream in(entry.path());
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string target = FolderOf(m[1].str(), order);
      // An include that names no folder of the order is let through, and so is one of equal rank.
      // In the small tree below, gameplay (2) including flow (0) is reported, while gameplay
      // including engine (6) is not.
      if (!target.empty() && rank(target) < rank(own))
        found.push_back(relative + ":" + std::to_string(number) + ": " + own + " includes " + m[1].str());
    }
  }
  // Directory iteration has no fixed order; sorting makes the list comparable with the one
  // expected below.
  std::sort(found.begin(), found.end());
  return found;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

TEST(FolderOrder, NoSourceFileIncludesAFolderAboveItsOwn) {
  const std::vector<std::string> order = FolderOrder(kSourceRoot / "docs" / "architecture.md");
  // Has to stop the test here: front() and back() need a non-empty order.
  ASSERT_GE(order.size(), 10u) << "the folder order line is missing from docs/architecture.md";
  EXPECT_EQ(order.front(), "app");
  EXPECT_EQ(order.back(), "engine");
  const std::vector<std::string> found = Violations(kSourceRoot / "src", order);
  EXPECT_TRUE(found.empty()) << Lines(found);
}

TEST(FolderOrder, TheCheckFindsUpwardIncludesAndStrayFilesButAllowsDownwardOnes) {
  testing_support::TempDir dir;
  const fs::path src = dir.path() / "src";
  auto write = [&](const std::string& path, const std::string& text) {
    fs::create_directories((src / path).parent_path());
    std::ofstream(src / path) << text;
  };
  write("gameplay/ball.cpp", "#include \"gameplay/ball.h\"\n#include \"engine/time.h\"\n  # include \"flow/game_assets.h\"\n");
  write("ui/presenters/button.cpp", "#include \"ui/screens/pause.h\"\n#include \"state/edition.h\"\n");
  write("ui/screens/pause.cpp", "#include \"ui/presenters/button.h\"\n#include <ui/screens/x.h>\n");
  // Even an empty file counts as stray, because the order below has "ui/screens" and
  // "ui/presenters" but no plain "ui".
  write("ui/loose.cpp", "");
  write("platform/desktop/window.cpp", "#include \"engine/engine.h\"\n#include \"gameplay/ball.h\"\n");
  const std::vector<std::string> order = {"flow", "ui/screens", "gameplay", "ui/presenters", "state", "platform", "engine"};
  EXPECT_EQ(Violations(src, order),
            (std::vector<std::string>{"gameplay/ball.cpp:3: gameplay includes flow/game_assets.h",
                                      "platform/desktop/window.cpp:2: platform includes gameplay/ball.h",
                                      "ui/loose.cpp: is in no folder of the order",
                                      "ui/presenters/button.cpp:1: ui/presenters includes ui/screens/pause.h"}));
}

}  // namespace
