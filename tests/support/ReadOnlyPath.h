#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

namespace korvane::testing {

// Makes a file or folder read-only for this process while the object lives. The write bits go;
// for the superuser, whom they do not stop, the file system's immutable mark is set as well.
// effective() tells whether the path really cannot be written (a test without it skips).
class ReadOnlyPath {
 public:
  explicit ReadOnlyPath(std::filesystem::path path) : path_(std::move(path)) {
    namespace fs = std::filesystem;
    before_ = fs::status(path_).permissions();
    fs::permissions(path_,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    if (::geteuid() == 0) immutable_ = setImmutable(true);
  }
  ~ReadOnlyPath() {
    if (immutable_) setImmutable(false);
    std::error_code ignored;
    std::filesystem::permissions(path_, before_, ignored);
  }
  ReadOnlyPath(const ReadOnlyPath&) = delete;
  ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;

  bool effective() const { return ::access(path_.c_str(), W_OK) != 0; }

 private:
  bool setImmutable(bool on) {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
  }

  std::filesystem::path path_;
  std::filesystem::perms before_;
  bool immutable_ = false;
};

}  // namespace korvane::testing
