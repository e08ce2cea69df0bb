#include "loan_file_io.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

namespace kv::worksheet {

namespace {

using Record = std::array<unsigned char, kLoanFileSize>;

bool writeAll(int fd, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Hidden, and never of the form NAME.KV$, so a left-over one is never taken for a loan.
std::filesystem::path scratchName(const std::filesystem::path& target, int attempt) {
  return target.parent_path() /
         ("." + target.filename().string() + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp");
}

}  // namespace

LoanFileRead readLoanFile(const std::filesystem::path& path, Record& record, LoanFileFault* fault) {
  // non-blocking only so that a pipe of that name cannot hang the open
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return LoanFileRead::NotFound;
  // one byte more than a record tells a longer file from a record
  std::array<unsigned char, kLoanFileSize + 1> buffer{};
  std::size_t got = 0;
  while (got < buffer.size()) {
    const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  const LoanFileFault found = loanFileFault(std::span(buffer.data(), got));
  if (found.kind != LoanFileFault::Kind::None) {
    if (fault != nullptr) *fault = found;
    return LoanFileRead::InvalidData;
  }
  std::copy(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(kLoanFileSize), record.begin());
  return LoanFileRead::Ok;
}

bool loanFileExists(const std::filesystem::path& path) {
  std::error_code ec;
  const auto type = std::filesystem::symlink_status(path, ec).type();
  return type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none;
}

bool saveLoanFile(const std::filesystem::path& path, const Record& record) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path scratch = scratchName(path, attempt);
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    bool written = writeAll(fd, record.data(), record.size()) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (written && ::rename(scratch.c_str(), path.c_str()) == 0) return true;
    ::unlink(scratch.c_str());
    return false;
  }
  return false;
}

}  // namespace kv::worksheet
