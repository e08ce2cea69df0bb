/*
 * Checks that opening by path yields only regular files, and that trouble with a file comes back
 * as an error code instead of a hang or a killed process. Each test works on real files in a
 * temporary directory of its own. The last test also lowers the process-wide file size limit,
 * which has to be restored before other code writes.
 */
#include "services/file_access.hpp"

#include "../fifo_guard.hpp"
#include "temp_dir.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace kv::services {
namespace {

namespace fs = std::filesystem;

TEST(OpenRegularFile, OpensRegularFilesThroughLinksAsBlockingDescriptors) {
  testing::TempDir dir;
  std::ofstream(dir.path() / "plain") << "x";
  fs::create_symlink("plain", dir.path() / "link");
  for (const char* name : {"plain", "link"}) {
    const int fd = openRegularFile(dir.path() / name);
    ASSERT_GE(fd, 0) << name;
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << name << ": reads must wait as they always did";
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << name;
    char c = 0;
    EXPECT_EQ(::read(fd, &c, 1), 1);
    EXPECT_EQ(c, 'x');
    ::close(fd);
  }
}

TEST(OpenRegularFile, AnythingElseIsAFileThatIsNotThere) {
  testing::TempDir dir;
  ::kv::testing::FifoGuard fifo(dir.path() / "fifo");
  ASSERT_TRUE(fifo.made());
  fs::create_directory(dir.path() / "directory");
  fs::create_symlink("absent", dir.path() / "dangling");
  for (const fs::path& path : {dir.path() / "fifo", dir.path() / "directory", fs::path("/dev/null"),
                               dir.path() / "absent", dir.path() / "dangling"}) {
    // Cleared so that an ENOENT left by the previous path cannot satisfy the check. A plain
    // read-only open of the directory or /dev/null would succeed, so the function itself must
    // supply this code.
    errno = 0;
    EXPECT_EQ(openRegularFile(path), -1) << path;
    EXPECT_EQ(errno, ENOENT) << path;
    EXPECT_FALSE(regularFileIdentity(path)) << path;
  }
  EXPECT_FALSE(fifo.hadToUnblock()) << "the open waited for a writer of the FIFO";
}

TEST(RegularFileIdentity, ChangesWithTheContentsAndNotWithAReadOrARename) {
  testing::TempDir dir;
  const fs::path file = dir.path() / "file";
  std::ofstream(file) << "one";
  const auto first = regularFileIdentity(file);
  ASSERT_TRUE(first);
  { std::ifstream(file).get(); }
  EXPECT_EQ(regularFileIdentity(file), first);
  fs::rename(file, dir.path() / "moved");
  EXPECT_EQ(regularFileIdentity(dir.path() / "moved"), first);
  // The append grows the file from 3 to 6 bytes, so the two states differ in size even if both
  // writes fall in the same clock tick.
  std::ofstream(dir.path() / "moved", std::ios::app) << "two";
  EXPECT_NE(regularFileIdentity(dir.path() / "moved"), first);
}

TEST(FileSizeLimit, AWritePastItFailsInsteadOfEndingTheProcess) {
  testing::TempDir dir;
  // SIGXFSZ ends a process by default; write can return EFBIG only once the signal is ignored.
  ignoreFileSizeSignal();
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit none = saved;
  // Only the soft limit drops, since an unprivileged process may raise it again up to an unchanged
  // hard limit.
  none.rlim_cur = 0;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
  const int fd = ::open((dir.path() / "big").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  errno = 0;
  const ssize_t written = fd >= 0 ? ::write(fd, "x", 1) : 0;
  // Saved before the calls below can overwrite errno. The limit is then restored before any
  // assertion can return early with it still in force.
  const int why = errno;
  ::setrlimit(RLIMIT_FSIZE, &saved);
  if (fd >= 0) ::close(fd);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(written, -1);
  EXPECT_EQ(why, EFBIG);
}

}  // namespace
}  // namespace kv::services
