#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "persistence/game_data_vo.h"

namespace pugi {
class xml_document;
}

namespace rolvex {

// Keeps the player's record and its file "data.txt": the XML document of the record, AES-256-ECB
// enciphered under the build's cipher key, written as one Base64 line after a UTF-8 byte-order mark.
// The default data document (resource "GameData/data") is the template of every written document
// and what is read when no usable file exists.
//
// Saving replaces the file atomically (engine::files): the new text goes to a fresh temporary file in the
// same folder, which is synced and renamed over data.txt, so a crash or a full disk mid-save leaves the
// previous save intact.
class SaveLoadManager : public engine::Component {
 public:
  // The single manager. On first access, or after the previous one was destroyed with its scene, a new
  // object "SaveLoadManager" carrying a fresh manager (empty record) is created in the current scene.
  // Throws std::logic_error when no engine runs or no scene is loaded to hold it.
  static SaveLoadManager& instance();

  void Awake() override;

  GameDataVO& gameData() { return gameData_; }
  const GameDataVO& gameData() const { return gameData_; }
  void SetGameData(GameDataVO gameData) { gameData_ = std::move(gameData); }

  // Reads the save file into the record, or the default data document when the file is missing,
  // unreadable or not a valid save; returns the XML text used. A file that is there but is no usable save
  // is first renamed to "data.txt.damaged-<UTC time>", so its bytes survive; one that could not be read for
  // a passing reason (an I/O error, too many open files) stays in place and this run never saves over it. Items the text does not list keep their
  // state. Returns "" and leaves the record as it was only when the default document is unusable too.
  std::string LoadData();

  // SaveEncryptedData(GetEncryptedData(xmlstring)); returns the Base64 text written, or "" (and nothing is
  // written) when no text could be built.
  std::string SaveData(const std::string& xmlstring = "");

  // Encrypt of the record's XML text built on the default data document, or of `xmlstring` when that is
  // not empty. "" when the template or the cipher is unusable.
  std::string GetEncryptedData(const std::string& xmlstring = "");

  // Writes `data` as the save file (removing the old external copy on Android) and returns `data`.
  // Whether the write landed is in lastSaveSucceeded(); a failed write leaves the old file as it was.
  std::string SaveEncryptedData(const std::string& data);

  // Outcome of the last SaveData / SaveEncryptedData call; true before any save. False while the save
  // read at start is protected (see LoadData).
  bool lastSaveSucceeded() const { return lastSaveSucceeded_; }
  // Saves requested from this manager (each SaveData or SaveEncryptedData call, landed or not).
  int saveCount() const { return saveCount_; }

  // Fills `gameData` from a save document: account fields, statistics (always replaced) and every listed
  // item (unlisted items keep their state). The document is checked first; one that does not fit the save
  // schema (no /Data/Stats or statistic, a statistic that is not a 32-bit decimal, a CreationDate that is
  // not a 64-bit decimal, an Item without id or with a text other than true/false in any letter case)
  // leaves the record untouched and returns false.
  static bool FillGameData(const pugi::xml_document& doc, GameDataVO& gameData);

  // The bytes of a save file (optional byte-order mark, Base64, cipher, XML document) into `gameData`;
  // the XML text on success, nullopt (and the record untouched) for anything that is not a save of this game.
  static std::optional<std::string> ReadSaveFile(std::string_view bytes, GameDataVO& gameData);
  // The decrypted XML text of a save into `gameData`, as ReadSaveFile does after deciphering.
  static bool ReadSaveDocument(const std::string& text, GameDataVO& gameData);

  // UTF-8 text -> AES-256-ECB (PKCS #7) under the build's cipher key -> Base64. "" if the key is unusable.
  static std::string Encrypt(const std::string& toEncrypt);
  // Base64 -> AES-256-ECB -> text; nullopt for text that is not strict Base64, a ciphertext of bad size,
  // or bad padding (such as a different key gives).
  static std::optional<std::string> Decrypt(const std::string& toDecrypt);

  // Where LoadData reads and SaveEncryptedData writes.
  static std::filesystem::path ReadPath();
  static std::filesystem::path WritePath();

 private:
  GameDataVO gameData_;
  bool lastSaveSucceeded_ = true;
  int saveCount_ = 0;
  // A save file that was there but could not be read for a passing reason (or moved aside): no save of
  // this run may replace it.
  std::filesystem::path protectedSave_;
  bool protectedSaveReported_ = false;
};

}  // namespace rolvex
