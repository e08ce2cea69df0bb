#pragma once
// A FIFO that no one writes to, and a watch that tells whether the code under test waited on it: after a
// grace period the watch keeps opening it for writing, which lets any open blocked on it return (end-of-file
// follows), and records that it had to, so that code that waits fails its test instead of hanging it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace kv::testing {

class FifoGuard {
 public:
  explicit FifoGuard(std::filesystem::path path, std::chrono::seconds grace = std::chrono::seconds(3))
      : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    if (!made_) return;
    watch_ = std::thread([this, grace] {
      std::unique_lock lock(mutex_);
      if (stop_.wait_for(lock, grace, [this] { return stopped_; })) return;
      do {
        // a reader blocked in open() lets a non-blocking writer in; with no reader this open fails at once
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          hadToUnblock_ = true;
          ::close(fd);
        }
      } while (!stop_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopped_; }));
    });
  }
  FifoGuard(const FifoGuard&) = delete;
  FifoGuard& operator=(const FifoGuard&) = delete;
  ~FifoGuard() { finish(); }

  bool made() const { return made_; }
  /// Stops the watch; true when something was left waiting on the FIFO and had to be let go.
  bool hadToUnblock() {
    finish();
    return hadToUnblock_;
  }

 private:
  void finish() {
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    stop_.notify_all();
    if (watch_.joinable()) watch_.join();
  }

  std::filesystem::path path_;
  bool made_ = false;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopped_ = false;
  std::atomic<bool> hadToUnblock_{false};
  std::thread watch_;
};

}  // namespace kv::testing
