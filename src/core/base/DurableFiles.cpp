#include "core/base/DurableFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace korvane {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void failWith(const char* what, const fs::path& file, int error) {
  throw fs::filesystem_error(what, file, std::error_code(error, std::generic_category()));
}

void syncPath(const fs::path& path, int flags, const char* what) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) failWith(what, path, errno);
  const int synced = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  // A folder that cannot be synced (some file systems refuse) keeps what the system writes on
  // its own: that is no failure of the step.
  if (synced != 0 && error != EINVAL && error != EROFS) failWith(what, path, error);
}

}  // namespace

void syncFile(const fs::path& file) {
  syncPath(file, O_RDONLY, "sync");
}

void syncFolder(const fs::path& folder) {
  syncPath(folder.empty() ? fs::path(".") : folder, O_RDONLY | O_DIRECTORY, "sync folder");
}

void renameDurably(const fs::path& from, const fs::path& to) {
  fs::rename(from, to);
  syncFolder(to.parent_path());
}

fs::path temporaryBeside(const fs::path& file) {
  fs::path temporary = file;
  temporary += ".part";
  return temporary;
}

void copyThroughTemporary(const fs::path& from, const fs::path& to) {
  const fs::path temporary = temporaryBeside(to);
  try {
    fs::copy_file(from, temporary, fs::copy_options::overwrite_existing);
    syncFile(temporary);
    renameDurably(temporary, to);
  } catch (const fs::filesystem_error& e) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw fs::filesystem_error("copy", from, to, e.code());
  }
}

void appendWhole(const fs::path& file, std::string_view text) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) failWith("append", file, errno);
  const off_t before = ::lseek(fd, 0, SEEK_END);
  // One write call: appends to a file are not interleaved or cut by another writer.
  const ssize_t written = ::write(fd, text.data(), text.size());
  const int error = errno;
  // A short write (a full disk) is taken back: the file keeps no part of the text.
  if (written >= 0 && written != static_cast<ssize_t>(text.size()) && before >= 0) {
    [[maybe_unused]] const int undone = ::ftruncate(fd, before);
  }
  const bool whole = written == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  const int syncError = errno;
  ::close(fd);
  if (written < 0) failWith("append", file, error);
  if (!whole)
    failWith("append", file, written == static_cast<ssize_t>(text.size()) ? syncError : EIO);
}

}  // namespace korvane
