#include "loan_file_io.hpp"

#include "file_replace.hpp"
#include "services/file_access.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace kv::worksheet {

namespace {

using Record = std::array<unsigned char, kLoanFileSize>;

}  // namespace

LoanFileRead readLoanFile(const std::filesystem::path& path, Record& record, LoanFileFault* fault) {
  const int fd = services::openRegularFile(path);
  if (fd < 0) {
    const int why = errno;
    if (why != ENOENT) return LoanFileRead::Unreadable;
    const services::FileKind kind = services::fileKindOf(path);
    errno = why;
    return kind == services::FileKind::Missing || kind == services::FileKind::Regular ? LoanFileRead::NotFound
                                                                                      : LoanFileRead::NotRegular;
  }
  // one byte more than a record tells a longer file from a record
  std::array<unsigned char, kLoanFileSize + 1> buffer{};
  std::size_t got = 0;
  int failed = 0;
  while (got < buffer.size()) {
    const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = errno;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (failed != 0) {
    errno = failed;
    return LoanFileRead::Unreadable;
  }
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
  if (type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::none) return false;
  const services::FileKind kind = services::fileKindOf(path);
  return kind == services::FileKind::Missing || kind == services::FileKind::Regular;
}

bool saveLoanFile(const std::filesystem::path& path, const Record& record) {
  return replaceFile(path, std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
}

}  // namespace kv::worksheet
