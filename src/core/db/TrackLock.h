#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// Who holds a track, as the holder wrote it into the lock file.
struct LockHolder {
  std::string program;  // empty when the holder has not said
  long processId = 0;

  // "korvane-cli results fill (process 4242)", or "another program" when unknown.
  std::string text() const;
};

// The exclusive lock of one process on a track's database, held while this object lives. It is
// an operating system lock on a file beside the database: the system ends it with the process
// however that process ends, so a crash never leaves the track locked.
class TrackLock {
 public:
  struct Attempt;

  // Takes the lock, waiting up to `wait` while another process holds it, then writes `program`
  // and this process's id into the file for whoever finds the track taken. Without the lock,
  // the attempt names the holder. `waiting` is called once when the lock is found taken and the
  // attempt waits. Throws std::filesystem::filesystem_error when the lock file can be neither
  // made nor opened.
  static Attempt take(const std::filesystem::path& file, std::string_view program,
                      std::chrono::milliseconds wait,
                      const std::function<void(const LockHolder&)>& waiting = {});
  // The holder named in a lock file.
  static LockHolder readHolder(const std::filesystem::path& file);

  TrackLock(TrackLock&& other) noexcept;
  TrackLock& operator=(TrackLock&& other) noexcept;
  TrackLock(const TrackLock&) = delete;
  TrackLock& operator=(const TrackLock&) = delete;
  ~TrackLock();

 private:
  explicit TrackLock(int fd) : fd_(fd) {}
  void release();

  int fd_ = -1;
};

struct TrackLock::Attempt {
  std::optional<TrackLock> lock;
  LockHolder holder;  // who has the track, when the lock was not had
};

}  // namespace korvane
