/*
 * Finds a module's .so file in a list of directories, opens it with dlopen and looks up the entry
 * point that bears the module's name. When a step fails, Module::load returns a Module without a
 * handle and with an error text. A loaded Module owns its handle and closes it on destruction or
 * when another is moved into it. The helpers at the end supply directories to search.
 */
#include "module_loader.hpp"

#include <dlfcn.h>

#include <cstdlib>
#include <system_error>
#include <utility>

namespace kv::loader {

namespace fs = std::filesystem;

// The source's handle is set to null, so its destructor does not close the library a second time.
Module::Module(Module&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), entry_(std::exchange(other.entry_, nullptr)),
      path_(std::move(other.path_)), error_(std::move(other.error_)) {}

Module& Module::operator=(Module&& other) noexcept {
  if (this != &other) {
    // The library held so far is released first; entry and symbol pointers taken from it must not
    // be used afterwards.
    if (handle_) dlclose(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
    entry_ = std::exchange(other.entry_, nullptr);
    path_ = std::move(other.path_);
    error_ = std::move(other.error_);
  }
  return *this;
}

Module::~Module() {
  if (handle_) dlclose(handle_);
}

void* Module::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

// The first directory that holds the file wins. One whose path cannot be resolved or examined is
// passed over, and an empty result means not found.
fs::path findModule(std::string_view name, const std::vector<fs::path>& dirs) {
  const std::string file = std::string(name) + ".so";
  for (const fs::path& dir : dirs) {
    if (dir.empty()) continue;
    std::error_code ec;
    const fs::path candidate = fs::absolute(dir / file, ec);
    if (!ec && fs::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

Module Module::load(std::string_view name, const std::vector<fs::path>& dirs, Residency residency) {
  Module m;
  const fs::path candidate = findModule(name, dirs);
  if (candidate.empty()) {
    std::string looked;
    for (const fs::path& dir : dirs) {
      if (!dir.empty()) looked += (looked.empty() ? "" : ", ") + dir.string();
    }
    m.error_ = std::string(name) + ": module not found" +
               (looked.empty() ? std::string() : " (looked in " + looked + ")");
    return m;
  }
  // an absolute path, so dlopen never consults the library search path
  const int flags = RTLD_NOW | RTLD_LOCAL | (residency == Residency::KeptForProcess ? RTLD_NODELETE : 0);
  void* handle = dlopen(candidate.c_str(), flags);
  if (!handle) {
    // Read at once, because a later dl call can replace or clear the message.
    const char* why = dlerror();
    m.error_ = std::string(name) + ": cannot be loaded (" + (why ? why : candidate.string()) + ")";
    return m;
  }
  void* symbol = dlsym(handle, std::string(name).c_str());
  if (!symbol) {
    // The handle is not yet in `m`, so its destructor would not close it.
    dlclose(handle);
    m.error_ = std::string(name) + ": entry point not found in " + candidate.string();
    return m;
  }
  m.handle_ = handle;
  m.entry_ = reinterpret_cast<Entry>(symbol);
  m.path_ = candidate;
  return m;
}

namespace {
void addSetting(std::vector<fs::path>& dirs) {
  // The whole value is taken as one directory; it is not split at colons.
  if (const char* p = std::getenv("KORVALD_MODULE_PATH"); p && *p) dirs.emplace_back(p);
}
}  // namespace

fs::path executableDirectory() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

fs::path directoryOf(const void* address) {
  Dl_info info{};
  // Falls back to the executable's directory when the address belongs to no loaded object or the
  // object has no name.
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr || *info.dli_fname == '\0') return executableDirectory();
  std::error_code ec;
  const fs::path file = fs::absolute(info.dli_fname, ec);
  return ec ? fs::path() : file.parent_path();
}

std::vector<fs::path> programModuleDirs() {
  std::vector<fs::path> dirs;
  addSetting(dirs);
  // Comes after the environment setting, so a module found there takes precedence. If the link
  // could not be read this entry is empty, and findModule skips it.
  dirs.push_back(executableDirectory());
  return dirs;
}

}  // namespace kv::loader
