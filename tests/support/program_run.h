#pragma once

#include <sqlite3.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace testing_support {

struct ProgramRun {
  int exitCode;
  std::string output;
};

// Runs a shell command line and collects what it prints (append " 2>&1" to include the errors).
inline ProgramRun RunProgram(const std::string& command) {
  ProgramRun run{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
  int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// How many times `what` occurs in a run's output (a log line per event, say).
inline std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The game binary with these arguments, errors included in the output.
inline ProgramRun RunGame(const std::string& args) {
  return RunProgram(std::string(ROLVEX_BINARY) + " " + args + " 2>&1");
}

// An integer preference as the game's preference database holds it; -1 when absent.
inline int StoredInt(const std::filesystem::path& db, const std::string& key) {
  sqlite3* handle = nullptr;
  int value = -1;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(handle, 2000);  // a running game may be writing the store
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT int_value FROM prefs WHERE key = ?", -1, &stmt, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(handle);
  return value;
}

}  // namespace testing_support
