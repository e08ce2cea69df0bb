/*
 * Moves one loan file between disk and memory. Reading takes the bytes into a buffer of bounded
 * size, closes the descriptor and only then has parseLoanFile judge them, so the caller's loan
 * changes only after the checks have passed. Saving turns the loan into bytes and leaves the
 * exchange on disk to replaceFile.
 */
#include "loan_file_io.hpp"

#include "file_replace.hpp"
#include "services/file_access.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace kv::worksheet {

namespace {

using Record = std::array<unsigned char, kLoanFileSize>;

}  // namespace

LoanFileRead readLoanFile(const std::filesystem::path& path, LoanFile& file, LoanFileFault* fault) {
  const int fd = services::openRegularFile(path);
  if (fd < 0) {
    // Kept because the look at the file's kind may change errno. ENOENT alone does not tell a
    // missing name from something there that is not a regular file, hence that second look.
    const int why = errno;
    if (why != ENOENT) return LoanFileRead::Unreadable;
    const services::FileKind kind = services::fileKindOf(path);
    errno = why;
    return kind == services::FileKind::Missing || kind == services::FileKind::Regular ? LoanFileRead::NotFound
                                                                                      : LoanFileRead::NotRegular;
  }
  // one byte more than the largest file tells a longer file from one
  std::vector<unsigned char> buffer(kLoanFileSize + 1);
  std::size_t got = 0;
  int failed = 0;
  while (got < kMaxLoanFileSize + 1) {
    // Grows from 484 to 1936, 7744 and so on, up to the limit plus one, so a short file needs only
    // a small buffer.
    if (got == buffer.size()) buffer.resize(std::min(buffer.size() * 4, kMaxLoanFileSize + 1));
    const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = errno;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (failed != 0) {
    // Put back because close may have set errno itself.
    errno = failed;
    return LoanFileRead::Unreadable;
  }
  LoanFile read;
  const LoanFileFault found = parseLoanFile(std::span(buffer.data(), got), &read);
  if (found.kind != LoanFileFault::Kind::None) {
    if (fault != nullptr) *fault = found;
    return LoanFileRead::InvalidData;
  }
  file = std::move(read);
  return LoanFileRead::Ok;
}

LoanFileRead readLoanFile(const std::filesystem::path& path, Record& record, LoanFileFault* fault) {
  LoanFile file;
  const LoanFileRead result = readLoanFile(path, file, fault);
  if (result == LoanFileRead::Ok) record = file.record;
  return result;
}

bool loanFileExists(const std::filesystem::path& path) {
  std::error_code ec;
  // Looks at the link itself, so a link that points nowhere counts as present; its kind below is
  // then Missing, which is accepted.
  const auto type = std::filesystem::symlink_status(path, ec).type();
  if (type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::none) return false;
  const services::FileKind kind = services::fileKindOf(path);
  return kind == services::FileKind::Missing || kind == services::FileKind::Regular;
}

bool saveLoanFile(const std::filesystem::path& path, const LoanFile& file) {
  return replaceFile(path, loanFileBytes(file));
}

bool saveLoanFile(const std::filesystem::path& path, const Record& record) {
  return saveLoanFile(path, LoanFile{record, {}});
}

}  // namespace kv::worksheet
