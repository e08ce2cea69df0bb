#include "recovery.hpp"

#include "file_replace.hpp"
#include "loan_file.hpp"
#include "loan_file_io.hpp"
#include "services/file_access.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kv::worksheet {

namespace {

constexpr std::string_view kBase = "RECOVER";
constexpr int kMostFiles = 1000;

// The named file is created here first, so that it is ours and no other can appear under the name between
// the look and the save, which then replaces only our own empty file.
bool reserve(const std::string& name) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool isRecoveryFileName(std::string_view name) {
  for (int n = 0; n < kMostFiles; ++n) {
    if (recoveryFileName(n) == name) return true;
  }
  return false;
}

}  // namespace

std::string recoveryFileName(int n) {
  if (n < 0 || n >= kMostFiles) return {};
  std::string name(kBase);
  if (n > 0) {
    const std::string digits = std::to_string(n);
    name.resize(8 - digits.size());
    name += digits;
  }
  return name + ".KV$";
}

std::optional<std::string> saveRecoveryLoan(const Worksheet& sheet) {
  const LoanFile file = loanFileOf(sheet);
  for (int n = 0; n < kMostFiles; ++n) {
    const std::string name = recoveryFileName(n);
    if (loanFileExists(name)) continue;
    if (!reserve(name)) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    if (!saveLoanFile(name, file)) {
      ::unlink(name.c_str());
      return std::nullopt;
    }
    (void)replaceFile(std::string(kRecoveryMarker), name + "\n");
    return name;
  }
  return std::nullopt;
}

std::string takeRecoveryNotice() {
  const std::string marker(kRecoveryMarker);
  const int fd = services::openRegularFile(marker);
  if (fd < 0) return {};
  char buffer[32] = {};
  std::size_t got = 0;
  while (got < sizeof buffer) {
    const ssize_t n = ::read(fd, buffer + got, sizeof buffer - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  ::unlink(marker.c_str());
  std::string_view name(buffer, got);
  if (const auto end = name.find('\n'); end != std::string_view::npos) name = name.substr(0, end);
  // the marker is only a hint: it must name one of our recovery files, and that file must be there
  if (!isRecoveryFileName(name) || !services::regularFileIdentity(std::string(name))) return {};
  return "UNSAVED LOAN OF THE LAST RUN KEPT IN " + std::string(name) + ": RETRIEVE IT WITH F5";
}

}  // namespace kv::worksheet
