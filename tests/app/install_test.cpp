// The game as a player's machine gets it: installed into a prefix, started from another folder,
// found in the menu with its icon, described for the software centre, documented.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "flow/game_flow.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramRun;
using testing_support::RunProgram;

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

bool Have(const std::string& tool) { return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0; }

// One install for the whole group: copying the build is the slow part.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new testing_support::TempDir;
    const ProgramRun run = RunProgram(std::string(ROLVEX_CMAKE) + " --install " + Quote(ROLVEX_BUILD_DIR) +
                                      " --prefix " + Quote(prefix_->path()) + " 2>&1");
    installLog_ = new std::string(run.output);
    installed_ = run.exitCode == 0;
  }
  static void TearDownTestSuite() {
    delete prefix_;
    delete installLog_;
  }
  void SetUp() override { ASSERT_TRUE(installed_) << *installLog_; }

  static fs::path Prefix() { return prefix_->path(); }
  static fs::path Data() { return Prefix() / "share" / "rolvex"; }

  // The installed game started from a folder that is neither the build's nor the install's.
  ProgramRun RunInstalled(const std::string& args) {
    return RunProgram("cd " + Quote(elsewhere_.path()) + " && " + Quote(Prefix() / "bin" / "rolvex") + " " + args +
                      " --data-dir " + Quote(elsewhere_.path() / "data") + " 2>&1");
  }

  testing_support::TempDir elsewhere_;

 private:
  static inline testing_support::TempDir* prefix_ = nullptr;
  static inline std::string* installLog_ = nullptr;
  static inline bool installed_ = false;
};

// The width and height a PNG file's header declares; (0, 0) when it is no PNG.
std::pair<int, int> PngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[1] != 'P' || header[2] != 'N') return {0, 0};
  auto be32 = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
  return {be32(16), be32(20)};
}

TEST_F(Installed, TheGameStartsFromAnotherFolderOnItsInstalledData) {
  const ProgramRun run = RunInstalled("--headless --frames 30");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Resources from " + Data().string()), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Game state LOAD -> FE"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
}

TEST_F(Installed, AnIncompleteOrMissingResourceFolderStopsTheStartNamingIt) {
  // A copy of the installed data with one picture gone, as a half-finished copy would leave it.
  const fs::path partial = elsewhere_.path() / "partial";
  // Linked, not copied: only the folder's entries matter here.
  std::error_code linked;
  fs::copy(Data(), partial, fs::copy_options::recursive | fs::copy_options::create_hard_links, linked);
  if (linked) fs::copy(Data(), partial, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::remove(partial / "AppIcon" / "rolvex-64.png");
  const fs::path noManifest = elsewhere_.path() / "plain";
  fs::create_directories(noManifest / "Scenes");
  struct Case {
    fs::path folder;
    std::string says;
  } cases[] = {
      {partial, "incomplete: 1 of"},
      {noManifest, "resources.manifest"},
      {elsewhere_.path() / "nowhere", "does not exist"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = RunInstalled("--headless --frames 30 --resources " + Quote(c.folder));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(c.folder.string()), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Game state"), std::string::npos) << "started anyway: " << run.output;
  }
  // The missing file is named, so the player or the packager can tell what broke.
  EXPECT_NE(RunInstalled("--headless --resources " + Quote(partial)).output.find("AppIcon/rolvex-64.png"),
            std::string::npos);
}

TEST_F(Installed, AProgramWithoutDataBesideItRefusesToStart) {
  // The program copied away from its share folder, as a stray copy in a home folder would be.
  const fs::path stray = elsewhere_.path() / "bin" / "rolvex";
  fs::create_directories(stray.parent_path());
  std::error_code linked;
  fs::create_hard_link(Prefix() / "bin" / "rolvex", stray, linked);
  if (linked) fs::copy_file(Prefix() / "bin" / "rolvex", stray);
  const ProgramRun run = RunProgram(Quote(stray) + " --headless --frames 5 --data-dir " +
                                    Quote(elsewhere_.path() / "data") + " 2>&1");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find((elsewhere_.path() / "share" / "rolvex").string()), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("--resources"), std::string::npos) << run.output;
}

TEST_F(Installed, MenuEntryIconsSoftwareCentreDataAndManualsAreInTheirPlaces) {
  const std::string id = ROLVEX_APP_ID;
  const fs::path desktop = Prefix() / "share" / "applications" / (id + ".desktop");
  const fs::path metainfo = Prefix() / "share" / "metainfo" / (id + ".metainfo.xml");
  for (const fs::path& file : {desktop, metainfo, Prefix() / "bin" / "rolvex-settings",
                               Prefix() / "share" / "man" / "man6" / "rolvex.6.gz",
                               Prefix() / "share" / "man" / "man1" / "rolvex-settings.1.gz"})
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
  // An icon theme takes an icon only at the size its folder names.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string square = std::to_string(size) + "x" + std::to_string(size);
    const auto [w, h] = PngSize(Prefix() / "share" / "icons" / "hicolor" / square / "apps" / (id + ".png"));
    EXPECT_EQ(w, size) << square;
    EXPECT_EQ(h, size) << square;
  }
  std::ifstream in(desktop);
  const std::string entry((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(entry.find("Categories=Game;ArcadeGame;"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Icon=" + id + "\n"), std::string::npos) << entry;
  // The screenshots named are the ones the project keeps.
  std::ifstream xml(metainfo);
  const std::string meta((std::istreambuf_iterator<char>(xml)), {});
  std::size_t shots = 0;
  for (const auto& file : fs::directory_iterator(fs::path(ROLVEX_SOURCE_DIR) / "docs" / "screenshots")) {
    if (file.path().extension() != ".png") continue;
    ++shots;
    EXPECT_NE(meta.find("/" + file.path().filename().string() + "</image>"), std::string::npos) << file.path();
  }
  EXPECT_GT(shots, 0u);
}

TEST_F(Installed, TheValidatorsAcceptTheMenuEntryAndTheSoftwareCentreData) {
  const std::string id = ROLVEX_APP_ID;
  if (!Have("desktop-file-validate") || !Have("appstreamcli"))
    GTEST_SKIP() << "desktop-file-validate or appstreamcli is not installed (scripts/install-deps installs them)";
  const ProgramRun desktop =
      RunProgram("desktop-file-validate " + Quote(Prefix() / "share" / "applications" / (id + ".desktop")) + " 2>&1");
  EXPECT_EQ(desktop.exitCode, 0) << desktop.output;
  EXPECT_EQ(desktop.output, "") << "hints are kept at none";
  const ProgramRun meta = RunProgram("appstreamcli validate --no-net --explain " +
                                     Quote(Prefix() / "share" / "metainfo" / (id + ".metainfo.xml")) + " 2>&1");
  EXPECT_EQ(meta.exitCode, 0) << meta.output;
}

TEST_F(Installed, VersionIsTheGamesOwnAndThePackagesToo) {
  const ProgramRun run = RunInstalled("--version");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output, "Rolvex Anniversary " + rolvex::GameFlow::appVersion + "\n");
  // The package is versioned by the build; the two must not drift apart.
  EXPECT_EQ(rolvex::GameFlow::appVersion, std::string("v. ") + ROLVEX_PROJECT_VERSION);
}

TEST_F(Installed, TheManualDescribesEveryOption) {
  const ProgramRun help = RunInstalled("--help");
  ASSERT_EQ(help.exitCode, 0) << help.output;
  const ProgramRun manual = RunProgram("gzip -dc " + Quote(Prefix() / "share" / "man" / "man6" / "rolvex.6.gz"));
  ASSERT_EQ(manual.exitCode, 0);
  // The options the page heads an entry with; roff writes a minus in one as \-.
  const std::regex option(R"(--[a-z][a-z-]*)");
  std::set<std::string> documented, offered;
  std::istringstream lines(std::regex_replace(manual.output, std::regex(R"(\\-)"), "-"));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(".B", 0) == 0)
      for (std::sregex_iterator it(line.begin(), line.end(), option), end; it != end; ++it) documented.insert(it->str());
  for (std::sregex_iterator it(help.output.begin(), help.output.end(), option), end; it != end; ++it)
    offered.insert(it->str());
  EXPECT_GT(offered.size(), 10u) << help.output;
  for (const auto& name : offered) EXPECT_TRUE(documented.count(name)) << name << " is not in rolvex(6)";
}

}  // namespace
