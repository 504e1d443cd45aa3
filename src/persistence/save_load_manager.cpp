/*
 * Turns the player's record into an enciphered file and back. Loading strips the byte-order mark,
 * deciphers, parses and checks the XML, and only then changes the record; if that fails, the
 * default document goes through the same parse and check. Saving fills the default document with
 * the record's values, enciphers it and replaces the file in one step. The two directions share
 * protectedSave_, which LoadData sets when an existing file had to be left in place and which
 * makes SaveEncryptedData refuse to write. LoadData therefore has to run before the first save for
 * that protection to work.
 */
#include "persistence/save_load_manager.h"

#include <charconv>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <pugixml.hpp>
#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/xml_depth.h"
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

// instance() relies on this reference reading as null once the manager has been destroyed with its
// scene; that is what triggers the creation of a new one.
engine::Ref<SaveLoadManager>& Current() {
  static engine::Ref<SaveLoadManager> current;
  return current;
}

// ---- document text ----

std::string_view TrimXmlSpace(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n";
  const auto first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  // Both positions are inclusive, hence the + 1: for a blank, "42" and a line feed, first is 1 and
  // last is 2, so the length is 2.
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
  // The error code catches a value out of range, such as 2147483648 for a 32-bit Int, and the
  // pointer test catches trailing characters, as in "12a". A leading plus sign is refused too,
  // because from_chars does not accept one.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only A to Z are folded, so the result does not depend on the locale.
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
  if (!result) {
    spdlog::debug("Save document does not parse: {} at offset {}", result.description(), result.offset);
    return false;
  }
  // A text that parses is still refused when its elements nest deeper than the engine's limit.
  return engine::XmlNestingWithin(doc);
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
  // A missing child is a null node, which tests false; an existing one is reused, so no element is
  // doubled.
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
  // A template without Items gives a null node and the loop does nothing. An id the record does
  // not know is written as "False", since GetItemState returns false for it.
  for (pugi::xml_node item : data.child("Items").children("Item")) {
    item.text().set(gameData.GetItemState(item.attribute("id").value()) ? "True" : "False");
  }

  // pugixml may deliver the output in several pieces, so each call appends.
  struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* bytes, std::size_t size) override { text.append(static_cast<const char*>(bytes), size); }
  } writer;
  doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  // The text is a member of a local object, which a plain return would copy; the move avoids that.
  return std::move(writer.text);
}

// ---- files ----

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
  // Set here as well as in Awake, so the new manager is the current one whether or not Awake has
  // already run.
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
      // The error_code form makes a failed query count as no file instead of throwing. The
      // fallback below then finds a save that exists only in the persistent data folder.
      if (fs::is_regular_file(file, ec)) return file;
    }
  }
  return PersistentFile();
}

fs::path SaveLoadManager::WritePath() {
  if (platform::Platform::IsAndroid()) {
    const std::string internal = AndroidDirectory("GetFilesDir");
    // Unlike ReadPath, this does not ask whether the file exists. After a load from the fallback
    // folder, the first save creates the internal file, and later loads pick that one.
    if (!internal.empty()) return fs::path(internal) / kFileName;
  }
  return PersistentFile();
}

// ---- cipher ----

std::string SaveLoadManager::Encrypt(const std::string& toEncrypt) {
  const auto cipher = platform::AesEcbEncrypt(platform::BuildSettings::Get().cipherKey, toEncrypt);
  // An empty result is a clear failure mark for callers: PKCS #7 padding always adds at least one
  // byte, so even an empty text enciphers to 16 bytes, or 24 Base64 characters.
  if (!cipher) {
    spdlog::error("Cannot encrypt: the cipher key setting is not 32 bytes");
    return {};
  }
  return platform::Base64Encode(*cipher);
}

std::optional<std::string> SaveLoadManager::Decrypt(const std::string& toDecrypt) {
  const auto cipher = platform::Base64Decode(toDecrypt);
  if (!cipher) return std::nullopt;
  // A returned text does not prove that the key was right, since wrongly deciphered bytes can
  // happen to end in valid padding. Callers check the content afterwards, by digest or by save
  // schema.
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
    // An element that is present but empty or malformed rejects the document; only an absent one
    // means the minimum date.
    if (!value) return false;
    creationDate = *value;
  }

  // When Stats is missing this is a null node whose children are null as well, so the single test
  // of the three values below also covers that case.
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
    // One bad item rejects the whole document; the items gathered so far are only in the local
    // list.
    if (!id || !state) return false;
    items.emplace_back(id.value(), *state);
  }

  // Nothing from here on rejects the document. A missing PrimaryAccount reads as an empty text and
  // replaces the old label.
  gameData.primaryAccount = data.child("PrimaryAccount").text().get();
  gameData.accountCreationDate = creationDate;
  gameData.stats = StatVO(*tickets, *gamesPlayed, *highScore);
  // If the document lists an id twice, the later state wins and the entry keeps its first
  // position.
  for (const auto& [key, state] : items) gameData.AddItem(key, state);
  return true;
}

bool SaveLoadManager::ReadSaveDocument(const std::string& text, GameDataVO& gameData) {
  pugi::xml_document doc;
  return ParseDocument(text, doc) && FillGameData(doc, gameData);
}

std::optional<std::string> SaveLoadManager::ReadSaveFile(std::string_view bytes, GameDataVO& gameData) {
  // The mark is not part of the Base64 alphabet, so the strict decoder would refuse the file if it
  // stayed.
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  auto text = Decrypt(std::string(bytes));
  if (!text || !ReadSaveDocument(*text, gameData)) return std::nullopt;
  return text;
}

std::string SaveLoadManager::LoadData() {
  const fs::path path = ReadPath();
  // One game runs per data folder, so a temporary beside the save is left over from a crash.
  engine::files::RemoveStrayTemporaries(WritePath());
  engine::files::ReadResult read = engine::files::Read(path);
  // Only a passing failure is worth another try, so the file is read at most three times.
  for (int retry = 0; retry < 2 && read.failure == engine::files::ReadFailure::Passing; ++retry) {
    read = engine::files::Read(path);
  }
  bool damaged = read.presentButUnusable();
  std::string problem = read.describe();
  if (read) {
    if (auto text = ReadSaveFile(*read.bytes, gameData_)) return std::move(*text);
    // The bytes could be read but are no valid save. ReadSaveFile has left the record untouched,
    // and the file is handled below like one that is present but unusable.
    damaged = true;
    problem = "not a save of this game";
  }
  if (read.failure == engine::files::ReadFailure::Passing) {
    // The file may be perfectly good: keep it for the next run rather than write a new player over it.
    protectedSave_ = path;
    spdlog::error("Save file {} is {}; playing on the default data, and this run will not save over it",
                  path.string(), problem);
  } else if (damaged) {
    std::error_code ec;
    const fs::path aside = engine::files::MoveAside(path, ec);
    if (ec) {
      // With the file still at its old place, a save could overwrite it, so it gets the same
      // protection as an unread one.
      protectedSave_ = path;
      spdlog::error("Save file {} is {} and could not be moved aside ({}); this run will not save over it",
                    path.string(), problem, ec.message());
    } else {
      spdlog::warn("Save file {} is {}; kept it as {} and started from the default data", path.string(), problem,
                   aside.string());
    }
  } else {
    spdlog::debug("No save file at {}; using the default data", path.string());
  }

  auto defaults = DefaultDocumentText();
  if (!defaults) return {};
  pugi::xml_document doc;
  // Items the default document does not list keep the state they had in the record before this
  // call.
  if (!ParseDocument(*defaults, doc) || !FillGameData(doc, gameData_)) {
    spdlog::error("Default data document '{}' is not a valid save document", kDefaultDocument);
    return {};
  }
  return std::move(*defaults);
}

// ---- save ----

std::string SaveLoadManager::GetEncryptedData(const std::string& xmlstring) {
  // A text given by the caller is enciphered as it stands, without a check against the save
  // schema.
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
    // This path returns before SaveEncryptedData, which does its own counting, so the request is
    // still counted exactly once.
    ++saveCount_;
    lastSaveSucceeded_ = false;
    return {};
  }
  return SaveEncryptedData(data);
}

std::string SaveLoadManager::SaveEncryptedData(const std::string& data) {
  ++saveCount_;
  if (!protectedSave_.empty()) {
    // The refusal is logged once, while every refused call still marks the save as failed.
    if (!protectedSaveReported_) {
      spdlog::error("Not saving: {} could not be read at start and may still hold the player's progress",
                    protectedSave_.string());
      protectedSaveReported_ = true;
    }
    lastSaveSucceeded_ = false;
    // The text comes back although nothing was written; callers learn the outcome from
    // lastSaveSucceeded().
    return data;
  }
  const fs::path target = WritePath();
  std::string bytes;
  bytes.reserve(kByteOrderMark.size() + data.size());
  bytes.append(kByteOrderMark).append(data);
  std::error_code ec;
  // The error code is not examined here; success is judged by the replacement below alone.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  std::string error;
  lastSaveSucceeded_ = engine::files::ReplaceAtomically(target, bytes, &error);
  if (!lastSaveSucceeded_) {
    spdlog::error("Could not write save file {}: {}", target.string(), error);
    return data;
  }

  // An older build kept its file in the external files directory; once the internal copy is safely
  // written, that copy goes. Removing it only afterwards means a failed write never loses the only save.
  if (platform::Platform::IsAndroid()) {
    const std::string external = AndroidDirectory("GetExternalFilesDir");
    if (!external.empty()) {
      const fs::path old = fs::path(external) / kFileName;
      std::error_code ec;
      // If both directories lead to the same file, removing the old one would delete the save just
      // written. equivalent also returns false when it fails, so the error code is tested after
      // it, and a failed comparison keeps the old file.
      if (fs::exists(old, ec) && !fs::equivalent(old, target, ec) && !ec) {
        fs::remove(old, ec);
        // A leftover copy does not make the save fail, because the new file is already in place
        // and ReadPath prefers the internal one.
        if (ec) spdlog::warn("Could not remove the old save file {}: {}", old.string(), ec.message());
      }
    }
  }
  return data;
}

}  // namespace rolvex
