#pragma once
// A fuzz target's scratch folder: one for the whole run, removed when the run ends, and a way to work in it for
// one input while the fuzzer's own paths (its corpus, relative to where it was started) keep their meaning.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace kv::fuzzing {

/// The run's folder, made on first use: `name` and the process id under the system's temporary folder.
inline const std::filesystem::path& scratchFolder(const char* name) {
  struct Folder {
    std::filesystem::path path;
    explicit Folder(const char* n)
        : path(std::filesystem::temp_directory_path() / (std::string(n) + "-" + std::to_string(::getpid()))) {
      std::filesystem::create_directories(path);
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder dir(name);
  return dir.path;
}

/// The current directory moved to `dir` for one input, and back afterwards.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& dir) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InFolder() { std::filesystem::current_path(previous_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace kv::fuzzing
