#pragma once
/// Loading our modules by name: only from known directories, never through the system's search path.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kv::loader {

/// The C entry every module exports: one record, passed by reference.
using Entry = void (*)(unsigned char*);

/// Whether a module leaves the process when its last Module closes, or stays mapped until the process ends.
enum class Residency { UnloadedWhenClosed, KeptForProcess };

/// The absolute path of `<dir>/<name>.so` in the first of `dirs` that holds it as a regular file; empty when none.
std::filesystem::path findModule(std::string_view name, const std::vector<std::filesystem::path>& dirs);

/// A loaded module with its resolved entry; closed when it goes out of scope.
class Module {
 public:
  Module() = default;
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  Module(Module&& other) noexcept;
  Module& operator=(Module&& other) noexcept;
  ~Module();

  /// Loads `<dir>/<name>.so` from the first directory that holds it and resolves the symbol `name`.
  /// On failure the module stays empty and `error()` names the module and the reason.
  static Module load(std::string_view name, const std::vector<std::filesystem::path>& dirs,
                     Residency residency = Residency::UnloadedWhenClosed);

  explicit operator bool() const { return entry_ != nullptr; }
  void call(unsigned char* record) const { entry_(record); }
  /// Another symbol the module exports, or null when it has none by that name.
  void* symbol(const char* name) const;
  const std::string& error() const { return error_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  void* handle_ = nullptr;
  Entry entry_ = nullptr;
  std::filesystem::path path_;
  std::string error_;
};

/// KORVALD_MODULE_PATH when set, then the directory of the running program.
std::vector<std::filesystem::path> programModuleDirs();

/// The directory of the file that holds `address` (the shared object or the executable).
std::filesystem::path directoryOf(const void* address);

/// The directory of the running executable.
std::filesystem::path executableDirectory();

}  // namespace kv::loader
