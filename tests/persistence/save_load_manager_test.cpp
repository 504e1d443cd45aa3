/*
 * Exercises the save manager end to end against real files: a test plants or writes data.txt,
 * calls LoadData or SaveData, and checks the in-memory record, the returned text and the bytes on
 * disk. Save files are built and taken apart here with the platform's own AES and Base64
 * functions, so both directions of the format are checked apart from the manager. The fixture
 * gives each test a temporary folder, a default document as a resource, an installed device and a
 * running engine with a loaded scene, which the manager needs in order to exist. The device is
 * process-wide state, installed before the engine starts and reset after the engine is destroyed.
 * Some tests also change process limits or file permissions and have to restore them.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "persistence/save_load_manager.h"
#include "platform/android_plugin.h"
#include "platform/build_settings.h"
#include "platform/crypto.h"
#include "platform/memory_preference_store.h"
#include "platform/platform.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace rolvex {
namespace {

namespace fs = std::filesystem;

// The three bytes of the UTF-8 byte-order mark. Code below cuts files at offset 3, so the length
// of this string and those offsets must agree.
const std::string kBom = "\xEF\xBB\xBF";

// A template that differs from an empty record everywhere, so a fallback to it is recognisable. Its
// declaration names another encoding, which the reader must ignore.
const std::string kDefaultDocument = R"(<?xml version="1.0" encoding="utf-16"?>
<Data>
  <PrimaryAccount>new-player</PrimaryAccount>
  <CreationDate>0</CreationDate>
  <Stats><Tickets>15</Tickets><GamesPlayed>2</GamesPlayed><HighScore>300</HighScore></Stats>
  <Items>
    <Item id="Ball-Classic">True</Item>
    <Item id="Table-Anniversary">True</Item>
    <Item id="Ball-NatureDirt">False</Item>
    <Item id="Prize-prizes_nature_frog_brown">False</Item>
  </Items>
</Data>
)";

// A valid save that differs from the template in every value.
const std::string kPlayerSave =
    "<Data><PrimaryAccount>player-one</PrimaryAccount><CreationDate>5249686018427387904</CreationDate>"
    "<Stats><Tickets>120</Tickets><GamesPlayed>7</GamesPlayed><HighScore>2450</HighScore></Stats>"
    "<Items><Item id=\"Ball-Classic\">False</Item><Item id=\"Table-Anniversary\">True</Item>"
    "<Item id=\"Ball-NatureDirt\">True</Item><Item id=\"Prize-prizes_nature_frog_brown\">True</Item></Items></Data>";

using testing_support::TempDir;

// Missing parent folders are created, so a path such as data.txt/keep.bin turns data.txt itself
// into a folder. The ASSERT needs a function returning void, and on failure it leaves this helper
// while the calling test goes on.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  ASSERT_TRUE(out.good()) << file;
}

// A file that cannot be opened gives nullopt, whereas an empty file gives an empty string, so a
// caller can tell the two apart.
std::optional<std::string> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file as the game writes it: byte-order mark, then Base64 of the AES ciphertext.
std::string SaveFileBytes(const std::string& xml) {
  const auto cipher = platform::AesEcbEncrypt(platform::BuildSettings::Get().cipherKey, xml);
  return kBom + platform::Base64Encode(*cipher);
}

// Decodes a written file layer by layer, independently of the code under test.
std::string DecodeSaveFile(const std::string& bytes) {
  // ASSERT macros do not compile in a function that returns a value, so failures are recorded with
  // EXPECT and an empty string is returned. Callers pass the result to ParseOrFail, which then
  // reports a second failure, because an empty text has no root element.
  EXPECT_EQ(bytes.substr(0, 3), kBom);
  const auto cipher = platform::Base64Decode(bytes.substr(3));
  EXPECT_TRUE(cipher.has_value());
  if (!cipher) return {};
  const auto plain = platform::AesEcbDecrypt(platform::BuildSettings::Get().cipherKey, *cipher);
  EXPECT_TRUE(plain.has_value());
  return plain.value_or("");
}

// The map sorts by id, so comparing two of them ignores document order. A missing Data or Items
// element gives null nodes in pugixml and therefore an empty map instead of a crash.
std::map<std::string, std::string> ItemTexts(const pugi::xml_document& doc) {
  std::map<std::string, std::string> texts;
  for (auto item : doc.child("Data").child("Items").children("Item")) texts[item.attribute("id").value()] = item.text().get();
  return texts;
}

// Stands in for the Android side: it answers string queries from a table the test fills and
// records the name of each method called, dropping the arguments. A test can thus check both what
// the manager does with an answer and whether it asked at all.
class FakeAndroidPlugin : public platform::AndroidPlugin {
 public:
  std::map<std::string, std::string> strings;
  std::vector<std::string> calls;
  void Call(const std::string& method, const std::vector<std::string>&) override { calls.push_back(method); }
  bool CallBool(const std::string& method, const std::vector<std::string>&) override {
    calls.push_back(method);
    return false;
  }
  std::string CallString(const std::string& method, const std::vector<std::string>&) override {
    calls.push_back(method);
    // A name missing from the table answers with an empty string. Erasing an entry is how a test
    // simulates a folder that the device does not report.
    auto it = strings.find(method);
    return it == strings.end() ? std::string() : it->second;
  }
};

// Common ground for the tests: resources and save data live in separate subfolders of one
// temporary folder, so no test sees another's files. Android tests build on it by installing a
// second device over the desktop one.
class SaveLoadManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The template is on disk and the device is installed before the engine starts, so whatever
    // the engine or the manager looks up finds them in place.
    WriteBytes(resources() / "GameData" / "data.xml", kDefaultDocument);
    InstallDevice("desktop", nullptr);
    StartEngine(resources());
  }
  void TearDown() override {
    // Takes things down in the reverse order of SetUp, so components destroyed with the engine
    // still have an installed platform.
    engine_.reset();
    platform::Platform::Reset();
  }

  fs::path resources() const { return temp_.path() / "resources"; }
  // Not created beforehand: the first save has to make it.
  fs::path dataDir() const { return temp_.path() / "persistent"; }
  fs::path dataFile() const { return dataDir() / "data.txt"; }

  // Replaces the whole set of backends, including a new and empty preference store. The data
  // folder stays the same for every profile, which lets Android tests tell it apart from the
  // internal and external folders.
  void InstallDevice(const std::string& profile, std::shared_ptr<platform::AndroidPlugin> plugin) {
    platform::Platform::Backends backends;
    backends.device = *platform::ProfileByName(profile);
    backends.prefs = std::make_shared<platform::MemoryPreferenceStore>();
    backends.androidPlugin = std::move(plugin);
    backends.dataDirectory = dataDir();
    platform::Platform::Install(std::move(backends));
  }
  void StartEngine(const fs::path& resourceRoot) {
    // The old engine has to go first. Plain assignment would build the new one while the old one
    // still existed, because a unique_ptr releases its old object only after the new one has been
    // constructed.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{.resourceRoots = {resourceRoot.string()}});
    // An empty scene is enough. It is needed because the manager attaches itself to an object in a
    // loaded scene, and asking for it without one throws.
    engine_->scenes().Register("Start", [](engine::Scene&) {});
    engine_->scenes().LoadScene("Start");
  }

  // Tests fetch the manager anew instead of holding a reference, because restarting the engine or
  // unloading the scene destroys it.
  static SaveLoadManager& Manager() { return SaveLoadManager::instance(); }

  // A record that deliberately does not match the template's item list: one item is unknown to the
  // template, and two template items, Table-Anniversary and Prize-prizes_nature_frog_brown, are
  // missing. Saving it therefore shows which side decides the list and which side decides the
  // states.
  static GameDataVO PlayerRecord() {
    GameDataVO record;
    record.primaryAccount = "player-one";
    // The number is 2^62, which is 4611686018427387904, plus 638000000000000000 ticks. It is
    // beyond what a double can hold exactly in general, so it belongs in a 64-bit integer all the
    // way through.
    record.accountCreationDate = 5249686018427387904;  // UTC kind bit and ticks
    record.stats = StatVO(120, 7, 2450);
    record.AddItem("Ball-NatureDirt", true);
    record.AddItem("Ball-Classic", false);
    record.AddItem("Prize-NotInCatalogue", true);
    return record;
  }

  // Checks the values of kDefaultDocument one by one instead of comparing whole records, because a
  // record may rightly hold further items that the template does not list.
  static void ExpectDefaults(const GameDataVO& record) {
    EXPECT_EQ(record.primaryAccount, "new-player");
    EXPECT_EQ(record.accountCreationDate, 0);
    EXPECT_EQ(record.stats, StatVO(15, 2, 300));
    EXPECT_TRUE(record.GetItemState("Ball-Classic"));
    EXPECT_TRUE(record.GetItemState("Table-Anniversary"));
    EXPECT_FALSE(record.GetItemState("Ball-NatureDirt"));
    EXPECT_FALSE(record.GetItemState("Prize-prizes_nature_frog_brown"));
  }

  // A parse failure is recorded but a document is still returned. Lookups in it give null nodes
  // with empty text, so later comparisons fail normally instead of crashing.
  static pugi::xml_document ParseOrFail(const std::string& xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
    return doc;
  }

  // Declared before engine_, so it is destroyed after it and the folder outlasts anything the
  // engine holds.
  TempDir temp_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(SaveLoadManagerTest, InstanceLivesOnItsOwnObjectAndIsRecreatedAfterItsSceneGoes) {
  SaveLoadManager& first = Manager();
  engine::GameObject* object = engine::GameObject::Find("SaveLoadManager");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetComponent<SaveLoadManager>(), &first);
  EXPECT_EQ(first.gameData(), GameDataVO{});
  EXPECT_EQ(&Manager(), &first);

  // Marks the first instance. Comparing addresses could not prove that the second one is new,
  // since freed memory may be reused, but an empty record after the reload does.
  first.gameData().stats.SetTickets(5);
  engine_->scenes().UnloadScene("Start");
  EXPECT_THROW(Manager(), std::logic_error);  // nowhere to put it

  engine_->scenes().LoadScene("Start");
  SaveLoadManager& second = Manager();
  EXPECT_EQ(second.gameData(), GameDataVO{});
  EXPECT_EQ(engine::GameObject::Find("SaveLoadManager")->GetComponent<SaveLoadManager>(), &second);
}

TEST_F(SaveLoadManagerTest, SaveWritesTheLayeredFormatAndReadsBack) {
  // Neither the file nor its folder exists yet, so this save also covers creating the folder.
  ASSERT_FALSE(fs::exists(dataFile()));
  Manager().SetGameData(PlayerRecord());
  // SaveData returns the Base64 text without the byte-order mark, which is why it is compared
  // below with the file from offset 3 on.
  const std::string written = Manager().SaveData("");
  EXPECT_TRUE(Manager().lastSaveSucceeded());

  const auto bytes = ReadBytes(dataFile());
  ASSERT_TRUE(bytes.has_value());
  // Stops the test on a shorter file, because substr(3) would throw out_of_range.
  ASSERT_GE(bytes->size(), 3u);
  EXPECT_EQ(bytes->substr(0, 3), kBom);
  EXPECT_EQ(bytes->substr(3), written);
  // The pattern admits no line breaks, so the Base64 must be one unbroken line with at most two
  // padding characters.
  EXPECT_TRUE(std::regex_match(written, std::regex("[A-Za-z0-9+/]+={0,2}"))) << written;

  const std::string xml = DecodeSaveFile(*bytes);
  EXPECT_EQ(xml.find('\n'), std::string::npos) << "document must be written without indentation";
  const auto doc = ParseOrFail(xml);
  const auto data = doc.child("Data");
  EXPECT_STREQ(data.child("PrimaryAccount").text().get(), "player-one");
  EXPECT_STREQ(data.child("CreationDate").text().get(), "5249686018427387904");
  EXPECT_STREQ(data.child("Stats").child("Tickets").text().get(), "120");
  EXPECT_STREQ(data.child("Stats").child("GamesPlayed").text().get(), "7");
  EXPECT_STREQ(data.child("Stats").child("HighScore").text().get(), "2450");
  // Exactly the template's items, in its order; the unlisted one is not written.
  std::vector<std::pair<std::string, std::string>> items;
  for (auto item : data.child("Items").children("Item")) items.emplace_back(item.attribute("id").value(), item.text().get());
  // The template supplies the ids and their order, the record supplies the states.
  // Table-Anniversary is True in the template but missing from the record, so it is written as
  // False: the template's own state is not a fallback when saving.
  const std::vector<std::pair<std::string, std::string>> expected = {{"Ball-Classic", "False"},
                                                                     {"Table-Anniversary", "False"},
                                                                     {"Ball-NatureDirt", "True"},
                                                                     {"Prize-prizes_nature_frog_brown", "False"}};
  EXPECT_EQ(items, expected);

  // Empties the record first, so the values checked afterwards can only have come from the file.
  Manager().SetGameData(GameDataVO{});
  const std::string used = Manager().LoadData();
  EXPECT_EQ(used, xml);
  const GameDataVO& loaded = Manager().gameData();
  EXPECT_EQ(loaded.primaryAccount, "player-one");
  EXPECT_EQ(loaded.accountCreationDate, 5249686018427387904);
  EXPECT_EQ(loaded.stats, StatVO(120, 7, 2450));
  // Prize-NotInCatalogue is gone after the round trip, because it was never written. The vector
  // comparison also fixes the order of the items.
  const GameDataVO::Items expectedItems = {{"Ball-Classic", false},
                                           {"Table-Anniversary", false},
                                           {"Ball-NatureDirt", true},
                                           {"Prize-prizes_nature_frog_brown", false}};
  EXPECT_EQ(loaded.items(), expectedItems);
}

// Walks through the layers from the outside in, from no file at all over damaged Base64 and a
// wrong key to bad XML and bad content. At whichever layer reading fails, the result must be the
// same: the template's text is returned and its values fill the record.
TEST_F(SaveLoadManagerTest, UnusableFileReadsAsTheDefaultDocument) {
  const std::string good = SaveFileBytes(kPlayerSave);
  std::string foreignChar = good;
  // The middle of the file lies well past the byte-order mark, and '*' is not in the Base64
  // alphabet, so the decoding layer has to notice it.
  foreignChar[foreignChar.size() / 2] = '*';
  // The key has the full 32 bytes, so encryption succeeds and the file is well formed on the
  // outside. The mismatch shows no earlier than decryption.
  const auto otherKeyCipher = platform::AesEcbEncrypt("an entirely different 32-byte k!", kPlayerSave);

  struct Case {
    const char* name;
    std::optional<std::string> file;  // nullopt: no file
    bool folder = false;              // a folder stands where the file belongs
  };
  const std::vector<Case> cases = {
      {"no file", std::nullopt},
      {"a folder instead of the file", std::nullopt, true},
      {"empty file", ""},
      {"byte-order mark only", kBom},
      {"not Base64", kBom + "this is not base64!"},
      {"character outside the alphabet", foreignChar},
      {"last character lost", good.substr(0, good.size() - 1)},
      {"enciphered under another key", kBom + platform::Base64Encode(*otherKeyCipher)},
      {"decrypts to plain text", SaveFileBytes("hello")},
      {"decrypts to broken XML", SaveFileBytes("<Data><Stats><Tickets>5</Tickets>")},
      {"decrypts to a document without Stats",
       SaveFileBytes("<Data><PrimaryAccount>x</PrimaryAccount><Items><Item id=\"Ball-NatureDirt\">True</Item>"
                     "</Items></Data>")},
      {"decrypts to a document with a non-numeric statistic",
       SaveFileBytes("<Data><Stats><Tickets>12a</Tickets><GamesPlayed>1</GamesPlayed><HighScore>1</HighScore>"
                     "</Stats></Data>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    // Clears whatever the previous case left, be it a file or a folder. The error code keeps a
    // problem here from throwing.
    fs::remove_all(dataFile(), ignored);
    if (c.file) WriteBytes(dataFile(), *c.file);
    if (c.folder) fs::create_directories(dataFile());

    // Starts from values that differ from the template, so a load that left the record alone would
    // be noticed.
    GameDataVO before = PlayerRecord();
    before.AddItem("Ball-NatureDirt", true);
    Manager().SetGameData(before);
    EXPECT_EQ(Manager().LoadData(), kDefaultDocument);
    ExpectDefaults(Manager().gameData());
    // Neither the file nor the template mentions this item, which shows that the fallback merges
    // into the item list instead of replacing it.
    EXPECT_TRUE(Manager().gameData().GetItemState("Prize-NotInCatalogue")) << "unlisted items keep their state";
  }
}

// Whatever stood at data.txt must still be in the data folder after the game read it and saved again.
TEST_F(SaveLoadManagerTest, ASaveThatCannotBeReadIsKeptAndNeverOverwritten) {
  // The cases plant different things at data.txt, from damaged files to a folder, a link and a
  // FIFO. Each one is loaded by a fresh manager and then saved over twice, and the planted thing
  // is searched for afterwards. A lasting problem has to move the original aside and let the save
  // succeed; a passing one has to leave the file in place and make the save fail.
  const std::string good = SaveFileBytes(kPlayerSave);
  std::string garbage(3000, '\0');
  // A fixed seed gives the same 3000 bytes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (char& c : garbage) c = static_cast<char>(random());
  // 2u << 20 is 2097152 characters. They are all in the Base64 alphabet and divisible by four, so
  // the text layer itself is well formed.
  const std::string oversized = kBom + std::string(2u << 20, 'A');

  const auto holdsBytes = [](const std::string& bytes) {
    // The type is checked first, without following links. Opening a FIFO would block and reading
    // through the link to /dev/zero would never end. The bytes are captured by value because some
    // callers pass a temporary string.
    return [bytes](const fs::path& p) { return fs::is_regular_file(fs::symlink_status(p)) && ReadBytes(p) == bytes; };
  };
  // plant puts the object at a given path, and isOriginal recognises it by type and content, not
  // by name. That separation matters because the object may have been renamed by the time it is
  // looked for. Both take a path so they can serve the fixture's folder as well as the folder of
  // the full game run.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> plant;
    std::function<bool(const fs::path&)> isOriginal;
    bool passing = false;     // the read fails for a passing reason: the file stays where it is
    bool needsNonRoot = false;
  };
  rlimit savedLimit{};
  const std::vector<Case> cases = {
      {"truncated by one byte", [&](const fs::path& f) { WriteBytes(f, good.substr(0, good.size() - 1)); },
       holdsBytes(good.substr(0, good.size() - 1))},
      {"garbage", [&](const fs::path& f) { WriteBytes(f, garbage); }, holdsBytes(garbage)},
      {"not readable", [&](const fs::path& f) { WriteBytes(f, good); fs::permissions(f, fs::perms::none); },
       holdsBytes(good), false, true},
      {"too many open files at start", [&](const fs::path& f) { WriteBytes(f, good); }, holdsBytes(good), true},
      {"a folder", [](const fs::path& f) { WriteBytes(f / "keep.bin", "keep"); },
       [](const fs::path& p) { return fs::is_directory(p) && ReadBytes(p / "keep.bin") == "keep"; }},
      {"a link to an endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
       [](const fs::path& p) { return fs::is_symlink(p) && fs::read_symlink(p) == "/dev/zero"; }},
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
       [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
      {"larger than a save can be", [&](const fs::path& f) { WriteBytes(f, oversized); }, holdsBytes(oversized)},
  };
  // The template is read before the file limit below takes effect.
  ASSERT_TRUE(engine::Resources::Load<engine::TextAsset>("GameData/data"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The permission bits do not stop root, so under root the file would simply be read and the
    // expectations would not apply.
    if (c.needsNonRoot && ::geteuid() == 0) {
      std::cout << "[ SKIPPED  ] " << c.name << ": root ignores file permissions\n";
      continue;
    }
    std::error_code ignored;
    fs::remove_all(dataDir(), ignored);
    fs::create_directories(dataDir());
    c.plant(dataFile());
    engine_.reset();  // a new run: a fresh manager
    StartEngine(resources());
    // The engine has just been rebuilt, so the template is loaded again into the new one while
    // files can still be opened.
    ASSERT_TRUE(engine::Resources::Load<engine::TextAsset>("GameData/data"));

    if (c.passing) {
      getrlimit(RLIMIT_NOFILE, &savedLimit);
      // dup returns the lowest free descriptor, and the soft limit is one above the highest number
      // allowed. If 0 to 5 are in use, dup gives 6, and a limit of 6 leaves no number for another
      // open. Descriptors already open keep working.
      const int lowestFree = ::dup(0);
      ::close(lowestFree);
      rlimit none = savedLimit;
      // Lowers just the soft limit. The hard limit stays, so the process may raise the soft one
      // again without privileges.
      none.rlim_cur = static_cast<rlim_t>(lowestFree);
      setrlimit(RLIMIT_NOFILE, &none);
    }
    const std::string used = Manager().LoadData();
    // Lifted straight after the load, so the file could be read by the time of the saves. The
    // manager must still refuse, because this run never saw the contents.
    if (c.passing) setrlimit(RLIMIT_NOFILE, &savedLimit);
    EXPECT_EQ(used, kDefaultDocument);
    ExpectDefaults(Manager().gameData());

    Manager().gameData().stats = StatVO(1, 1, 10);  // a new player's first game
    Manager().SaveData("");
    // The second save meets the file written by the first. It must neither disturb the kept
    // original nor set a good save aside as another one, hence the count of exactly one below.
    Manager().SaveData("");
    if (c.passing) {
      EXPECT_FALSE(Manager().lastSaveSucceeded()) << "this run must not save over a file it could not read";
      EXPECT_TRUE(c.isOriginal(dataFile()));
      // This case ends here, since the steps that follow expect the original to have been moved
      // and a new file written.
      continue;
    }
    EXPECT_TRUE(Manager().lastSaveSucceeded());
    int originals = 0;
    // Counts matches instead of stopping at the first, so both a lost original (0) and a
    // duplicated one (2) fail.
    for (const auto& entry : fs::directory_iterator(dataDir())) {
      if (entry.path().filename().string().starts_with("data.txt.damaged-") && c.isOriginal(entry.path())) ++originals;
    }
    EXPECT_EQ(originals, 1) << "the original is kept under a damaged- name";
    const auto written = ParseOrFail(DecodeSaveFile(ReadBytes(dataFile()).value_or("")));
    EXPECT_STREQ(written.child("Data").child("Stats").child("GamesPlayed").text().get(), "1");

    // The whole game starts on such a folder, plays a game, and the original is still there.
    TempDir run;
    c.plant(run.path() / "data.txt");
    const auto game = testing_support::RunGame("--headless --autoplay 1 --data-dir " + run.path().string());
    EXPECT_EQ(game.exitCode, 0) << game.output;
    int kept = 0;
    // The name is not checked here, just that exactly one entry in the folder is still the planted
    // object.
    for (const auto& entry : fs::directory_iterator(run.path())) kept += c.isOriginal(entry.path()) ? 1 : 0;
    EXPECT_EQ(kept, 1) << game.output;
    // symlink_status looks at the entry itself, so a leftover link at data.txt would not pass as
    // the new save.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(run.path() / "data.txt"))) << game.output;
  }
}

TEST_F(SaveLoadManagerTest, FillGameDataRejectsOffSchemaDocumentsWithoutTouchingTheRecord) {
  // Every document starts with fields that would change the record, so a half-fill shows.
  const auto doc = [](const std::string& date, const std::string& stats, const std::string& items) {
    return "<Data><PrimaryAccount>intruder</PrimaryAccount>" + date + stats + "<Items>" + items + "</Items></Data>";
  };
  // The date, like the account name and the item below, is valid and would change the record. Code
  // that assigned fields while still checking the rest would be caught by the final comparison.
  const std::string date = "<CreationDate>42</CreationDate>";
  const auto stats = [](const std::string& t, const std::string& g, const std::string& h) {
    return "<Stats><Tickets>" + t + "</Tickets><GamesPlayed>" + g + "</GamesPlayed><HighScore>" + h +
           "</HighScore></Stats>";
  };
  const std::string item = "<Item id=\"Prize-Extra\">True</Item>";

  struct Case {
    const char* name;
    std::string xml;
  };
  // The range cases sit just one step outside: 2147483648 is 2^31 and -2147483649 is -2^31 - 1,
  // both beyond 32 bits, and 9223372036854775808 is 2^63, beyond a signed 64-bit value. In the two
  // Item cases a good item comes before the bad one, so a check made item by item while filling
  // would leave a trace.
  const std::vector<Case> cases = {
      {"other root element", "<Save><Stats><Tickets>1</Tickets><GamesPlayed>1</GamesPlayed><HighScore>1</HighScore>"
                             "</Stats></Save>"},
      {"no Stats", doc(date, "", item)},
      {"no GamesPlayed", doc(date, "<Stats><Tickets>1</Tickets><HighScore>1</HighScore></Stats>", item)},
      {"non-numeric statistic", doc(date, stats("12a", "1", "1"), item)},
      {"fractional statistic", doc(date, stats("1.5", "1", "1"), item)},
      {"empty statistic", doc(date, stats("1", "", "1"), item)},
      {"statistic above 32 bits", doc(date, stats("1", "1", "2147483648"), item)},
      {"statistic below 32 bits", doc(date, stats("1", "1", "-2147483649"), item)},
      {"non-numeric CreationDate", doc("<CreationDate>yesterday</CreationDate>", stats("1", "1", "1"), item)},
      {"CreationDate above 64 bits", doc("<CreationDate>9223372036854775808</CreationDate>", stats("1", "1", "1"), item)},
      {"Item state neither true nor false", doc(date, stats("1", "1", "1"), item + "<Item id=\"Ball-X\">yes</Item>")},
      {"Item without id", doc(date, stats("1", "1", "1"), item + "<Item>True</Item>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameDataVO record = PlayerRecord();
    const GameDataVO before = record;
    const auto parsed = ParseOrFail(c.xml);
    EXPECT_FALSE(SaveLoadManager::FillGameData(parsed, record));
    EXPECT_EQ(record, before);
  }
}

// Shows what a valid document may do: spaces around a number are accepted, both ends of the 32-bit
// range fit, and a missing CreationDate leaves 0.
TEST_F(SaveLoadManagerTest, FillGameDataReplacesStatsAndKeepsUnlistedItems) {
  GameDataVO record;
  record.AddItem("Prize-Extra", true);
  record.AddItem("Ball-NatureDirt", true);
  const auto doc = ParseOrFail(
      "<Data><PrimaryAccount>p</PrimaryAccount>"
      "<Stats><Tickets> 2147483647 </Tickets><GamesPlayed>0</GamesPlayed><HighScore>-2147483648</HighScore></Stats>"
      "<Items><Item id=\"Ball-NatureDirt\">False</Item><Item id=\"Table-Nature\">True</Item></Items></Data>");
  ASSERT_TRUE(SaveLoadManager::FillGameData(doc, record));
  EXPECT_EQ(record.primaryAccount, "p");
  EXPECT_EQ(record.accountCreationDate, 0);
  EXPECT_EQ(record.stats, StatVO(2147483647, 0, -2147483648));
  // An item already in the record changes its state in place, and a new one is appended, so
  // Ball-NatureDirt stays second and Table-Nature comes last.
  const GameDataVO::Items expected = {{"Prize-Extra", true}, {"Ball-NatureDirt", false}, {"Table-Nature", true}};
  EXPECT_EQ(record.items(), expected);
}

// The date is carried as a raw signed 64-bit number from file to record and back, with no
// conversion in between that could shift it or drop its top bits. The documents here have an empty
// account name and no Items element, and both must be accepted.
TEST_F(SaveLoadManagerTest, CreationDatePassesThroughUnchanged) {
  const auto withDate = [](const std::string& element) {
    return "<Data><PrimaryAccount/>" + element +
           "<Stats><Tickets>1</Tickets><GamesPlayed>1</GamesPlayed><HighScore>1</HighScore></Stats></Data>";
  };
  struct Case {
    const char* name;
    std::string element;
    std::int64_t raw;
    const char* written;
  };
  // Both large values hold the same 638000000000000000 ticks. Adding 2^62 gives
  // 5249686018427387904; adding 2^63 and reading the bits as signed gives -8585372036854775808.
  const std::vector<Case> cases = {
      {"zero", "<CreationDate>0</CreationDate>", 0, "0"},
      {"absent", "", 0, "0"},
      {"UTC kind", "<CreationDate>5249686018427387904</CreationDate>", 5249686018427387904, "5249686018427387904"},
      // The local kind sets the top bit, so the signed value is negative.
      {"local kind", "<CreationDate>-8585372036854775808</CreationDate>", -8585372036854775807 - 1,
       "-8585372036854775808"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dataFile(), SaveFileBytes(withDate(c.element)));
    // Clears the date left by the previous case, so a load that skipped the field would show.
    Manager().SetGameData(GameDataVO{});
    Manager().LoadData();
    EXPECT_EQ(Manager().gameData().accountCreationDate, c.raw);
    Manager().SaveData("");
    const auto doc = ParseOrFail(DecodeSaveFile(ReadBytes(dataFile()).value_or("")));
    EXPECT_STREQ(doc.child("Data").child("CreationDate").text().get(), c.written);
  }
}

TEST_F(SaveLoadManagerTest, ItemStatesReadInAnyCaseAndWriteCapitalised) {
  WriteBytes(dataFile(),
             SaveFileBytes("<Data><Stats><Tickets>1</Tickets><GamesPlayed>1</GamesPlayed><HighScore>1</HighScore>"
                           "</Stats><Items><Item id=\"Ball-NatureDirt\">true</Item>"
                           "<Item id=\"Prize-prizes_nature_frog_brown\">TRUE</Item>"
                           "<Item id=\"Ball-Classic\">fALSE</Item></Items></Data>"));
  Manager().LoadData();
  EXPECT_TRUE(Manager().gameData().GetItemState("Ball-NatureDirt"));
  EXPECT_TRUE(Manager().gameData().GetItemState("Prize-prizes_nature_frog_brown"));
  EXPECT_FALSE(Manager().gameData().GetItemState("Ball-Classic"));

  Manager().SaveData("");
  const auto doc = ParseOrFail(DecodeSaveFile(ReadBytes(dataFile()).value_or("")));
  // Table-Anniversary is not in the file, so it is written as False even though the template says
  // True. The template's states count when the whole file is unusable, not for single items absent
  // from a good one.
  const std::map<std::string, std::string> expected = {{"Ball-Classic", "False"},
                                                       {"Table-Anniversary", "False"},
                                                       {"Ball-NatureDirt", "True"},
                                                       {"Prize-prizes_nature_frog_brown", "True"}};
  EXPECT_EQ(ItemTexts(doc), expected);
}

// Every file and folder under `root` with its bytes, to compare a folder before and after.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    // Folders get a marker instead of bytes, so a file replaced by a folder, or the reverse, shows
    // up as a difference.
    out[name] = entry.is_directory() ? "<dir>" : ReadBytes(entry.path()).value_or("<unreadable>");
  }
  return out;
}

TEST_F(SaveLoadManagerTest, FailedSaveKeepsThePreviousFileAndTheRecord) {
  // block makes saving impossible after a good file has been written, and unblock restores normal
  // conditions. The variables that the lambdas capture by reference stand outside the table and
  // live as long as it does.
  struct Case {
    const char* name;
    bool needsNonRoot;
    std::function<void()> block, unblock;
  };
  rlimit savedLimit{};
  void (*savedHandler)(int) = SIG_DFL;
  const fs::path dir = dataDir();
  const std::vector<Case> cases = {
      // A file-size limit binds root too and fails the write part-way, as a full disk does.
      {"storage fills up mid-write", false,
       [&] {
         getrlimit(RLIMIT_FSIZE, &savedLimit);
         // Writing past the size limit raises SIGXFSZ, which ends the process by default. With the
         // signal ignored, the write returns an error instead, so this has to happen before the
         // limit is lowered.
         savedHandler = std::signal(SIGXFSZ, SIG_IGN);
         rlimit small = savedLimit;
         // 16 bytes leave room for the byte-order mark and 13 characters of Base64, so the write
         // starts and then breaks off.
         small.rlim_cur = 16;
         setrlimit(RLIMIT_FSIZE, &small);
       },
       [&] {
         // The limit goes back up before the old signal handler returns. The other way round, a
         // write in between could end the process.
         setrlimit(RLIMIT_FSIZE, &savedLimit);
         std::signal(SIGXFSZ, savedHandler);
       }},
      {"data folder read-only", true, [&] { fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec); },
       [&] { fs::permissions(dir, fs::perms::owner_all); }},
      {"data.txt is a folder", false,
       [&] {
         // The folder appears after a successful save, with no LoadData in between, and the save
         // is expected to fail. This differs from the earlier test, where LoadData meets the
         // folder first and later saves succeed.
         fs::remove(dir / "data.txt");
         WriteBytes(dir / "data.txt" / "keep.bin", "keep");
       },
       [&] { fs::remove_all(dir / "data.txt"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsNonRoot && ::geteuid() == 0) {
      std::cout << "[ SKIPPED  ] " << c.name << ": root ignores file permissions\n";
      continue;
    }
    Manager().SetGameData(PlayerRecord());
    Manager().SaveData("");
    ASSERT_TRUE(Manager().lastSaveSucceeded());

    GameDataVO changed = PlayerRecord();
    changed.stats = StatVO(999, 99, 9999);
    Manager().SetGameData(changed);
    c.block();
    // Taken after block, so the obstacle itself does not count as a change made by the save.
    const auto before = Snapshot(dir);
    Manager().SaveData("");
    // The result is stored, and the expectations wait until after unblock. While the size limit
    // holds, test output sent to a file could fail too, and a read-only folder left behind could
    // not be cleaned up.
    const bool succeeded = Manager().lastSaveSucceeded();
    const auto after = Snapshot(dir);
    c.unblock();

    EXPECT_FALSE(succeeded);
    EXPECT_EQ(after, before) << "the old file stays and no temporary file is left behind";
    // A failed save must not roll back the record, so the player's progress stays in memory and a
    // later save can still write it.
    EXPECT_EQ(Manager().gameData(), changed);
  }
}

// Adds an Android device whose plugin reports an internal and an external folder. Since the
// persistent folder of the base fixture stays in place, a test can choose which of the three
// coincide.
class SaveLoadManagerAndroidTest : public SaveLoadManagerTest {
 protected:
  // Replaces the desktop device from SetUp, so it has to run before the first load or save of the
  // test.
  void UseAndroid(const fs::path& internal, const fs::path& external) {
    fs::create_directories(internal);
    fs::create_directories(external);
    plugin = std::make_shared<FakeAndroidPlugin>();
    plugin->strings["GetFilesDir"] = internal.string();
    plugin->strings["GetExternalFilesDir"] = external.string();
    InstallDevice("android", plugin);
  }
  fs::path internalDir() const { return temp_.path() / "internal"; }

  // Shared with the installed platform, so a test can change the answers after installation.
  std::shared_ptr<FakeAndroidPlugin> plugin;
};

TEST_F(SaveLoadManagerAndroidTest, OlderFileIsReadOnceThenSupersededByTheInternalCopy) {
  // As on the devices, the persistent data folder is the external files folder.
  UseAndroid(internalDir(), dataDir());
  WriteBytes(dataFile(), SaveFileBytes(kPlayerSave));

  Manager().LoadData();
  EXPECT_EQ(Manager().gameData().stats, StatVO(120, 7, 2450));

  // 121 differs from the 120 in the older file, so the last load of this test shows which copy was
  // read.
  Manager().gameData().stats.SetTickets(121);
  Manager().SaveData("");
  EXPECT_TRUE(Manager().lastSaveSucceeded());
  EXPECT_TRUE(fs::exists(internalDir() / "data.txt"));
  // Removing the older copy once the internal one is written leaves a single save, so a stale one
  // cannot come back later.
  EXPECT_FALSE(fs::exists(dataFile()));

  Manager().SetGameData(GameDataVO{});
  Manager().LoadData();
  EXPECT_EQ(Manager().gameData().stats, StatVO(121, 7, 2450));
}

TEST_F(SaveLoadManagerAndroidTest, FailedFirstSaveKeepsTheOlderFile) {
  UseAndroid(internalDir(), dataDir());
  const std::string older = SaveFileBytes(kPlayerSave);
  WriteBytes(dataFile(), older);
  fs::create_directories(internalDir() / "data.txt");  // the internal copy cannot be written

  Manager().LoadData();
  Manager().SaveData("");
  EXPECT_FALSE(Manager().lastSaveSucceeded());
  // Fixes the order of the move: the older file may go only after the internal copy has been
  // written.
  EXPECT_EQ(ReadBytes(dataFile()), older) << "the only readable save must survive a failed write";
}

TEST_F(SaveLoadManagerAndroidTest, InternalCopyWinsOverThePersistentOne) {
  // The external folder is a third place here, separate from the persistent folder that holds the
  // competing save.
  UseAndroid(internalDir(), temp_.path() / "external");
  WriteBytes(dataFile(), SaveFileBytes(kPlayerSave));
  Manager().SetGameData(PlayerRecord());
  Manager().gameData().stats = StatVO(1, 2, 3);
  Manager().SaveData("");

  Manager().SetGameData(GameDataVO{});
  Manager().LoadData();
  EXPECT_EQ(Manager().gameData().stats, StatVO(1, 2, 3));
}

// When both names lead to one folder, the older copy and the new file are the same file, and
// clearing away the older copy after a save would delete what was just written.
TEST_F(SaveLoadManagerAndroidTest, SameFolderForInternalAndExternalKeepsTheSave) {
  UseAndroid(internalDir(), internalDir());
  Manager().SetGameData(PlayerRecord());
  Manager().SaveData("");
  ASSERT_TRUE(fs::exists(internalDir() / "data.txt"));

  Manager().SetGameData(GameDataVO{});
  Manager().LoadData();
  EXPECT_EQ(Manager().gameData().stats, StatVO(120, 7, 2450));
}

TEST_F(SaveLoadManagerAndroidTest, WithoutAnInternalFolderThePersistentFolderIsUsed) {
  UseAndroid(internalDir(), temp_.path() / "external");
  // The plugin now answers this query with an empty string, and saving has to fall back to the
  // persistent folder instead of building a path from that answer.
  plugin->strings.erase("GetFilesDir");
  Manager().SetGameData(PlayerRecord());
  Manager().SaveData("");
  EXPECT_TRUE(fs::exists(dataFile()));
  EXPECT_FALSE(fs::exists(internalDir() / "data.txt"));
}

TEST_F(SaveLoadManagerTest, DesktopIgnoresAnInstalledPlugin) {
  auto plugin = std::make_shared<FakeAndroidPlugin>();
  plugin->strings["GetFilesDir"] = (temp_.path() / "internal").string();
  InstallDevice("desktop", plugin);
  Manager().SaveData("");
  Manager().LoadData();
  EXPECT_TRUE(fs::exists(dataFile()));
  // The recorded calls show that the plugin was not even asked, which is stronger than finding the
  // file in the right folder.
  EXPECT_TRUE(plugin->calls.empty());
}

TEST_F(SaveLoadManagerTest, ShippedDefaultDocumentLoadsAndSaves) {
  // Restarts the engine on the real resource folder instead of the template from SetUp. No
  // data.txt exists, so the load has to fall back to the document found there.
  StartEngine(ROLVEX_RESOURCE_DIR);
  const std::string used = Manager().LoadData();
  ASSERT_FALSE(used.empty()) << "resources/GameData/data.xml is missing or not a save document";
  // A copy, not a reference, because the manager's record is changed and replaced further down.
  const GameDataVO fresh = Manager().gameData();
  EXPECT_TRUE(fresh.GetItemState("Ball-Classic"));
  EXPECT_TRUE(fresh.GetItemState("Table-Anniversary"));
  EXPECT_GT(fresh.items().size(), 2u);

  Manager().gameData().stats.SetTickets(77);
  Manager().gameData().AddItem(fresh.items().back().first, true);
  Manager().SaveData("");
  ASSERT_TRUE(Manager().lastSaveSucceeded());
  Manager().SetGameData(GameDataVO{});
  Manager().LoadData();
  GameDataVO expected = fresh;
  expected.stats.SetTickets(77);
  expected.AddItem(fresh.items().back().first, true);
  // Whole records can be compared here because each item came from the template, so saving drops
  // none of them.
  EXPECT_EQ(Manager().gameData(), expected);
}

}  // namespace
}  // namespace rolvex
