#include "core/db/TrackLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "core/base/Numbers.h"
#include "core/base/Text.h"

namespace korvane {

namespace {

constexpr auto kPoll = std::chrono::milliseconds(50);

bool tryLock(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return false;
    throw std::system_error(errno, std::generic_category(), "lock");
  }
  return true;
}

int openLockFile(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A lock file this process may not write still locks; the holder's name then goes unsaid.
  if (fd < 0 && (errno == EACCES || errno == EROFS))
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    throw std::filesystem::filesystem_error("open lock file", file,
                                            std::error_code(errno, std::generic_category()));
  return fd;
}

void writeHolder(int fd, std::string_view program) {
  const std::string text = std::string(program) + "\n" + std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0) return;
  // The lock does not depend on this note: a failed write only leaves the holder unnamed.
  [[maybe_unused]] const auto written = ::pwrite(fd, text.data(), text.size(), 0);
}

bool alive(long processId) {
  return processId > 0 && (::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM);
}

// The holder's note, read again for a moment while it is still being written (the holder writes
// it just after taking the lock) or still names a holder that has gone.
LockHolder currentHolder(const std::filesystem::path& file) {
  LockHolder holder;
  for (int attempt = 0; attempt < 10; ++attempt) {
    holder = TrackLock::readHolder(file);
    if (!holder.program.empty() && alive(holder.processId)) return holder;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return alive(holder.processId) ? holder : LockHolder{};
}

}  // namespace

std::string LockHolder::text() const {
  if (program.empty()) return "another program";
  if (processId <= 0) return program;
  return program + " (process " + std::to_string(processId) + ")";
}

LockHolder TrackLock::readHolder(const std::filesystem::path& file) {
  LockHolder holder;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return holder;
  char buffer[512];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  if (n <= 0) return holder;
  const auto lines = split(std::string_view(buffer, static_cast<std::size_t>(n)), "\n");
  if (lines.size() < 2) return holder;
  holder.program = std::string(trimSpaces(lines[0]));
  holder.processId = static_cast<long>(readWholeNumber(trimSpaces(lines[1])).value_or(0));
  return holder;
}

TrackLock::Attempt TrackLock::take(const std::filesystem::path& file, std::string_view program,
                                   std::chrono::milliseconds wait,
                                   const std::function<void(const LockHolder&)>& waiting) {
  const int fd = openLockFile(file);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  bool toldWaiting = false;
  try {
    while (!tryLock(fd)) {
      if (std::chrono::steady_clock::now() >= deadline) {
        ::close(fd);
        return {std::nullopt, currentHolder(file)};
      }
      if (!toldWaiting && waiting) {
        toldWaiting = true;
        waiting(currentHolder(file));
      }
      std::this_thread::sleep_for(kPoll);
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  writeHolder(fd, program);
  return {TrackLock(fd), {}};
}

TrackLock::TrackLock(TrackLock&& other) noexcept : fd_(other.fd_) {
  other.fd_ = -1;
}

TrackLock& TrackLock::operator=(TrackLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

TrackLock::~TrackLock() {
  release();
}

void TrackLock::release() {
  if (fd_ < 0) return;
  // The note goes with the lock, so that nobody reads a holder that has let go.
  [[maybe_unused]] const int truncated = ::ftruncate(fd_, 0);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace korvane
