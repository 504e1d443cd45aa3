// rolvex-settings: makes the two-line files the game downloads from its settings server, checks
// them, and shows what a save file holds, using the cipher key and secret compiled into this build.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "online/server_file.h"
#include "persistence/save_load_manager.h"
#include "platform/build_settings.h"

namespace {

// Runs one of three commands: wrap a JSON object as a server file, verify such a file and print
// its JSON, or decipher a save and print its XML. `main` parses the arguments and hands the paths
// to Encode, Decode or SaveDecode. Each reads its whole input through ReadAll and passes it to the
// game's own routines. Results go to standard output or the chosen file, failures through Fail to
// standard error, and the value returned becomes the exit code.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// An empty file gives an empty string; nullopt means that opening or reading failed. Binary mode
// keeps line endings as they are.
std::optional<std::string> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

int Fail(const std::string& message) {
  std::cerr << "rolvex-settings: " << message << "\n";
  return 1;
}

const std::string& Secret() { return platform::BuildSettings::Get().settingsSecretKey; }

int Encode(const std::string& input, const std::string& output) {
  auto json = ReadAll(input);
  if (!json) return Fail("cannot read " + input);
  // Parsed only as a check: the original text is what gets encoded, so its spacing and key order
  // survive.
  const nlohmann::json document = nlohmann::json::parse(*json, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) return Fail(input + " is not valid JSON");
  if (!document.is_object()) return Fail(input + " holds JSON but not an object; the game only takes an object");
  const std::string file = rolvex::EncodeServerFile(*json, Secret());
  if (file.empty()) return Fail("the cipher key of this build is unusable (it must be 32 bytes)");
  if (output.empty()) {
    std::cout << file << std::flush;
    // The flush above makes a failed write show in the stream before it is tested.
    return std::cout ? 0 : Fail("cannot write to standard output");
  }
  // Written next to the target and renamed over it, so a served file is never seen half-written.
  const std::filesystem::path target(output);
  // Kept in the target's own directory, so the rename does not have to cross file systems.
  const std::filesystem::path temporary = target.string() + ".tmp";
  {
    // The enclosing block closes the file before the rename, and truncating discards what an
    // interrupted run left behind.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << file;
    out.flush();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return Fail("cannot write " + output);
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, target, ec);
  if (ec) {
    // The temporary file is removed on this path too, so a failed run leaves the old target as it
    // was.
    std::filesystem::remove(temporary, ec);
    return Fail("cannot write " + output);
  }
  return 0;
}

int Decode(const std::string& input) {
  auto body = ReadAll(input);
  if (!body) return Fail("cannot read " + input);
  const rolvex::VerifiedFile file = rolvex::VerifyServerFile(*body, Secret());
  if (!file.ok) return Fail(input + " is not a valid settings file for this build: " + file.error);
  std::cout << file.json;
  // Adds a line end only where the JSON lacks one.
  if (!file.json.ends_with('\n')) std::cout << '\n';
  return 0;
}

int SaveDecode(const std::string& input) {
  auto bytes = ReadAll(input);
  if (!bytes) return Fail("cannot read " + input);
  std::string_view content = *bytes;
  // The mark is not part of the enciphered text, so it has to go before Decrypt.
  if (content.starts_with(kByteOrderMark)) content.remove_prefix(kByteOrderMark.size());
  const std::optional<std::string> xml = rolvex::SaveLoadManager::Decrypt(std::string(content));
  if (!xml) return Fail(input + " is not a save file of this build: it does not decipher under the build's key");
  pugi::xml_document doc;
  // The parsed document only proves that the text is XML; the deciphered text itself is printed,
  // not reformatted.
  if (!doc.load_string(xml->c_str())) return Fail(input + " deciphers, but not to an XML document");
  std::cout << *xml;
  if (!xml->ends_with('\n')) std::cout << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Diagnostics of the shared code go to standard error; standard output carries only the result.
  spdlog::set_default_logger(spdlog::stderr_color_mt("rolvex-settings"));
  spdlog::set_level(spdlog::level::warn);

  CLI::App app{"Makes and checks the game's server files and reads its save files, with this build's key and secret",
               "rolvex-settings"};
  // Exactly one command is required, which is why the last return can assume save-decode.
  app.require_subcommand(1);

  // CLI11 writes into these through references while parsing, so they must outlive it.
  // `encodeOutput` left empty means standard output.
  std::string encodeInput, encodeOutput, decodeInput, saveInput;
  CLI::App* encode = app.add_subcommand("encode", "Write the two-line server file (settings.txt, mediation.txt) of a JSON file");
  encode->add_option("FILE.json", encodeInput, "JSON object to publish")->required();
  encode->add_option("-o,--output", encodeOutput, "Write here instead of standard output");
  CLI::App* decode = app.add_subcommand("decode", "Verify a server file and print its JSON");
  decode->add_option("FILE.txt", decodeInput, "Server file to check")->required();
  CLI::App* saveDecode = app.add_subcommand("save-decode", "Print the XML document of a save file");
  saveDecode->add_option("data.txt", saveInput, "Save file")->required();
  // The macro returns from `main` itself on a bad command line or a help request.
  CLI11_PARSE(app, argc, argv);

  if (*encode) return Encode(encodeInput, encodeOutput);
  if (*decode) return Decode(decodeInput);
  return SaveDecode(saveInput);
}
