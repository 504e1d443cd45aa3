#include "persistence/save_load_manager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <pugixml.hpp>
#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "platform/build_settings.h"
#include "platform/crypto.h"
#include "platform/platform.h"
#include "platform/android_native_helper.h"

namespace rolvex {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "data.txt";
constexpr const char* kDefaultDocument = "GameData/data";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

engine::Ref<SaveLoadManager>& Current() {
  static engine::Ref<SaveLoadManager> current;
  return current;
}

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// ---- document text ----

std::string_view TrimXmlSpace(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n";
  const auto first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// A whole decimal number that fits Int; surrounding whitespace is allowed since a hand-formatted document
// may carry it.
template <class Int>
std::optional<Int> ParseDecimal(std::string_view text) {
  text = TrimXmlSpace(text);
  if (text.empty()) return std::nullopt;
  Int value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<bool> ParseItemState(std::string_view text) {
  text = TrimXmlSpace(text);
  if (EqualsIgnoreCase(text, "true")) return true;
  if (EqualsIgnoreCase(text, "false")) return false;
  return std::nullopt;
}

// The text is already decoded, so a declaration's encoding attribute must not re-interpret it.
bool ParseDocument(const std::string& text, pugi::xml_document& doc) {
  const pugi::xml_parse_result result =
      doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) spdlog::debug("Save document does not parse: {} at offset {}", result.description(), result.offset);
  return static_cast<bool>(result);
}

std::optional<std::string> DefaultDocumentText() {
  auto asset = engine::Resources::Load<engine::TextAsset>(kDefaultDocument);
  if (!asset) {
    spdlog::error("Default data document '{}' is missing", kDefaultDocument);
    return std::nullopt;
  }
  return asset->text;
}

pugi::xml_node ChildOrAppend(pugi::xml_node parent, const char* name) {
  pugi::xml_node child = parent.child(name);
  return child ? child : parent.append_child(name);
}

// The record's document: the default data document with the record's values filled in. Only the items the
// template lists are written.
std::optional<std::string> BuildDocumentText(const GameDataVO& gameData) {
  const auto templateText = DefaultDocumentText();
  if (!templateText) return std::nullopt;
  pugi::xml_document doc;
  if (!ParseDocument(*templateText, doc) || !doc.child("Data")) {
    spdlog::error("Default data document '{}' is not a save document", kDefaultDocument);
    return std::nullopt;
  }
  pugi::xml_node data = doc.child("Data");
  // A template missing a path still yields a document the reader accepts.
  ChildOrAppend(data, "PrimaryAccount").text().set(gameData.primaryAccount.c_str());
  ChildOrAppend(data, "CreationDate").text().set(std::to_string(gameData.accountCreationDate).c_str());
  pugi::xml_node stats = ChildOrAppend(data, "Stats");
  ChildOrAppend(stats, "Tickets").text().set(std::to_string(gameData.stats.tickets).c_str());
  ChildOrAppend(stats, "GamesPlayed").text().set(std::to_string(gameData.stats.gamesplayed).c_str());
  ChildOrAppend(stats, "HighScore").text().set(std::to_string(gameData.stats.highscore).c_str());
  for (pugi::xml_node item : data.child("Items").children("Item")) {
    item.text().set(gameData.GetItemState(item.attribute("id").value()) ? "True" : "False");
  }

  struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* bytes, std::size_t size) override { text.append(static_cast<const char*>(bytes), size); }
  } writer;
  doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return std::move(writer.text);
}

// ---- files ----

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  // The stream buffer throws on a failed read (for example a folder in the file's place).
  try {
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Makes a completed rename durable. Failing here does not undo the save, so it is only logged.
void SyncDirectory(const fs::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    spdlog::warn("Could not open {} to sync it: {}", directory.string(), ErrnoText(errno));
    return;
  }
  if (::fsync(fd) != 0) spdlog::warn("Could not sync {}: {}", directory.string(), ErrnoText(errno));
  ::close(fd);
}

// Replaces `target` with `bytes` so that at every moment the path holds either the old or the new content.
bool ReplaceFileAtomically(const fs::path& target, std::string_view bytes) {
  const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code ec;
  fs::create_directories(directory, ec);
  if (ec) {
    spdlog::error("Could not create save folder {}: {}", directory.string(), ec.message());
    return false;
  }
  const fs::path temp = directory / (target.filename().string() + ".tmp");
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    spdlog::error("Could not create {}: {}", temp.string(), ErrnoText(errno));
    return false;
  }
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int err = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    spdlog::error("Could not write save file {}: {}", target.string(), ErrnoText(err));
    ::unlink(temp.c_str());
    return false;
  }
  SyncDirectory(directory);
  return true;
}

fs::path PersistentFile() { return platform::Platform::persistentDataPath() / kFileName; }

// Android's directories come from the app's plugin; empty when it cannot give one.
std::string AndroidDirectory(const char* function) { return AndroidNativeHelper::AndroidCallString(function); }

}  // namespace

// ---- instance ----

SaveLoadManager& SaveLoadManager::instance() {
  if (SaveLoadManager* current = Current().get()) return *current;
  engine::GameObject* object = engine::GameObject::Create("SaveLoadManager");
  if (!object) throw std::logic_error("SaveLoadManager needs a loaded scene to live in");
  SaveLoadManager* manager = object->AddComponent<SaveLoadManager>();
  Current() = manager;
  return *manager;
}

void SaveLoadManager::Awake() {
  // A manager placed in a scene by hand serves as the instance unless one is already live.
  if (!Current()) Current() = this;
}

// ---- paths ----

fs::path SaveLoadManager::ReadPath() {
  if (platform::Platform::IsAndroid()) {
    const std::string internal = AndroidDirectory("GetFilesDir");
    if (!internal.empty()) {
      const fs::path file = fs::path(internal) / kFileName;
      std::error_code ec;
      if (fs::is_regular_file(file, ec)) return file;
    }
  }
  return PersistentFile();
}

fs::path SaveLoadManager::WritePath() {
  if (platform::Platform::IsAndroid()) {
    const std::string internal = AndroidDirectory("GetFilesDir");
    if (!internal.empty()) return fs::path(internal) / kFileName;
  }
  return PersistentFile();
}

// ---- cipher ----

std::string SaveLoadManager::Encrypt(const std::string& toEncrypt) {
  const auto cipher = platform::AesEcbEncrypt(platform::BuildSettings::Get().cipherKey, toEncrypt);
  if (!cipher) {
    spdlog::error("Cannot encrypt: the cipher key setting is not 32 bytes");
    return {};
  }
  return platform::Base64Encode(*cipher);
}

std::optional<std::string> SaveLoadManager::Decrypt(const std::string& toDecrypt) {
  const auto cipher = platform::Base64Decode(toDecrypt);
  if (!cipher) return std::nullopt;
  return platform::AesEcbDecrypt(platform::BuildSettings::Get().cipherKey, *cipher);
}

// ---- load ----

bool SaveLoadManager::FillGameData(const pugi::xml_document& doc, GameDataVO& gameData) {
  // Everything is checked before the record changes, so a bad document never half-fills it.
  const pugi::xml_node data = doc.child("Data");
  if (!data) return false;

  std::int64_t creationDate = 0;  // the minimum date when the element is absent
  if (const pugi::xml_node date = data.child("CreationDate")) {
    const auto value = ParseDecimal<std::int64_t>(date.text().get());
    if (!value) return false;
    creationDate = *value;
  }

  const pugi::xml_node statsNode = data.child("Stats");
  const auto stat = [&](const char* name) -> std::optional<std::int32_t> {
    const pugi::xml_node node = statsNode.child(name);
    if (!node) return std::nullopt;
    return ParseDecimal<std::int32_t>(node.text().get());
  };
  const auto tickets = stat("Tickets");
  const auto gamesPlayed = stat("GamesPlayed");
  const auto highScore = stat("HighScore");
  if (!tickets || !gamesPlayed || !highScore) return false;

  std::vector<std::pair<std::string, bool>> items;
  for (const pugi::xml_node item : data.child("Items").children("Item")) {
    const pugi::xml_attribute id = item.attribute("id");
    const auto state = ParseItemState(item.text().get());
    if (!id || !state) return false;
    items.emplace_back(id.value(), *state);
  }

  gameData.primaryAccount = data.child("PrimaryAccount").text().get();
  gameData.accountCreationDate = creationDate;
  gameData.stats = StatVO(*tickets, *gamesPlayed, *highScore);
  for (const auto& [key, state] : items) gameData.AddItem(key, state);
  return true;
}

std::string SaveLoadManager::LoadData() {
  const fs::path path = ReadPath();
  std::error_code ec;
  if (fs::exists(path, ec)) {
    std::optional<std::string> text;
    if (auto bytes = ReadWholeFile(path)) {
      std::string_view content = *bytes;
      if (content.starts_with(kByteOrderMark)) content.remove_prefix(kByteOrderMark.size());
      text = Decrypt(std::string(content));
    }
    if (text) {
      pugi::xml_document doc;
      if (ParseDocument(*text, doc) && FillGameData(doc, gameData_)) return *text;
    }
    spdlog::warn("Save file {} is unreadable or not a save document; using the default data", path.string());
  } else {
    spdlog::debug("No save file at {}; using the default data", path.string());
  }

  auto defaults = DefaultDocumentText();
  if (!defaults) return {};
  pugi::xml_document doc;
  if (!ParseDocument(*defaults, doc) || !FillGameData(doc, gameData_)) {
    spdlog::error("Default data document '{}' is not a valid save document", kDefaultDocument);
    return {};
  }
  return std::move(*defaults);
}

// ---- save ----

std::string SaveLoadManager::GetEncryptedData(const std::string& xmlstring) {
  if (!xmlstring.empty()) return Encrypt(xmlstring);
  const auto text = BuildDocumentText(gameData_);
  if (!text) return {};
  return Encrypt(*text);
}

std::string SaveLoadManager::SaveData(const std::string& xmlstring) {
  const std::string data = GetEncryptedData(xmlstring);
  if (data.empty()) {
    // Writing nothing would wipe the save; keep the old file instead.
    spdlog::error("Save abandoned: no save text could be built");
    ++saveCount_;
    lastSaveSucceeded_ = false;
    return {};
  }
  return SaveEncryptedData(data);
}

std::string SaveLoadManager::SaveEncryptedData(const std::string& data) {
  ++saveCount_;
  const fs::path target = WritePath();
  std::string bytes;
  bytes.reserve(kByteOrderMark.size() + data.size());
  bytes.append(kByteOrderMark).append(data);
  lastSaveSucceeded_ = ReplaceFileAtomically(target, bytes);
  if (!lastSaveSucceeded_) return data;

  // An older build kept its file in the external files directory; once the internal copy is safely
  // written, that copy goes. Removing it only afterwards means a failed write never loses the only save.
  if (platform::Platform::IsAndroid()) {
    const std::string external = AndroidDirectory("GetExternalFilesDir");
    if (!external.empty()) {
      const fs::path old = fs::path(external) / kFileName;
      std::error_code ec;
      if (fs::exists(old, ec) && !fs::equivalent(old, target, ec) && !ec) {
        fs::remove(old, ec);
        if (ec) spdlog::warn("Could not remove the old save file {}: {}", old.string(), ec.message());
      }
    }
  }
  return data;
}

}  // namespace rolvex
