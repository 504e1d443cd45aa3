#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace testing_support {

struct ProgramRun {
  int exitCode;
  std::string output;  // standard output and error together
};

// Runs a shell command line and collects what it prints.
inline ProgramRun RunProgram(const std::string& commandLine) {
  const std::string command = commandLine + " 2>&1";
  ProgramRun run{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The game binary with these arguments.
inline ProgramRun RunGame(const std::string& args) { return RunProgram(std::string(ROLVEX_BINARY) + " " + args); }

}  // namespace testing_support
