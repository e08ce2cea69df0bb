#pragma once
// Runs the built kvcalc as a subprocess with the engine taken from the build, and collects what it wrote.

#include "services/temp_dir.hpp"

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kv::kvcalc::testing {

struct ToolRun {
  int status = -1;  // the exit status, or -1 when the tool did not exit normally
  std::string out;
  std::string err;
};

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct RunOptions {
  std::string input = {};                    // standard input
  std::filesystem::path directory = {};      // the working directory; the test's own when empty
  std::filesystem::path modules = {};        // KORVALD_MODULE_PATH; the build's bin directory when empty
  std::optional<rlim_t> fileSizeLimit = {};  // the tool's limit on the size of the files it writes
  // settings for the tool alone, each set to its value or, when that is empty, unset
  std::vector<std::pair<std::string, std::string>> environment = {};
};

inline ToolRun runKvcalc(const std::vector<std::string>& args, const RunOptions& options = {}) {
  const services::testing::TempDir scratch;
  const auto inPath = scratch.path() / "in", outPath = scratch.path() / "out", errPath = scratch.path() / "err";
  std::ofstream(inPath, std::ios::binary) << options.input;
  const std::string tool = std::string(KV_BIN_DIR) + "/kvcalc";
  std::vector<std::string> argv{tool};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargs;
  for (std::string& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(inPath.c_str(), O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(127);
    setenv("KORVALD_MODULE_PATH", options.modules.empty() ? KV_BIN_DIR : options.modules.c_str(), 1);
    for (const auto& [name, value] : options.environment) {
      if (value.empty()) unsetenv(name.c_str());
      else setenv(name.c_str(), value.c_str(), 1);
    }
    if (options.fileSizeLimit) {
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = *options.fileSizeLimit;
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    execv(tool.c_str(), cargs.data());
    _exit(127);
  }
  ToolRun run;
  int wstatus = 0;
  if (pid > 0 && waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  run.out = slurp(outPath);
  run.err = slurp(errPath);
  return run;
}

/// The lines of a text, without their line ends.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace kv::kvcalc::testing
